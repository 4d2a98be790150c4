#pragma once
// Captures of chips by singularities.

namespace match3 {

class Field;

class SingularityLauncher {
public:
    explicit SingularityLauncher(Field& field) : field_(field) {}
    SingularityLauncher(const SingularityLauncher&) = delete;
    SingularityLauncher& operator=(const SingularityLauncher&) = delete;
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
