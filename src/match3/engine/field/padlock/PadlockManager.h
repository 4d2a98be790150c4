#pragma once
// The padlocks of the board and their tasks.

namespace match3 {

class Field;

class PadlockManager {
public:
    explicit PadlockManager(Field& field) : field_(field) {}
    PadlockManager(const PadlockManager&) = delete;
    PadlockManager& operator=(const PadlockManager&) = delete;
    // Recomputes which padlocks are active.
    void updateActives() {}
    void reset() {}
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
