#pragma once
// Puts the blooplet covers of the active cells to sleep.

namespace match3 {

class Field;

class BloopletManager {
public:
    explicit BloopletManager(Field& field) : field_(field) {}
    BloopletManager(const BloopletManager&) = delete;
    BloopletManager& operator=(const BloopletManager&) = delete;
    void sleep() {}
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
