#pragma once
// Chocolate, hot lava, grass and gum growth.

namespace match3 {

class Field;

class Growables {
public:
    explicit Growables(Field& field) : field_(field) {}
    Growables(const Growables&) = delete;
    Growables& operator=(const Growables&) = delete;
    // Grows at most one kind; whether something grew.
    bool grow() { return false; }
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
