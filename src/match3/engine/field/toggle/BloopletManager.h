#pragma once
// Lets the blooplet boxes of the active cells grow back at the end of a turn and before a
// move made during a running turn: each cover on the blooplet layer of a cell that is not
// swap-locked is asked to sleep.

namespace match3 {

class Field;

class BloopletManager {
public:
    explicit BloopletManager(Field& field) : field_(field) {}
    BloopletManager(const BloopletManager&) = delete;
    BloopletManager& operator=(const BloopletManager&) = delete;
    void sleep();
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
