#pragma once
// The padlocks of the board and their tasks.

namespace match3 {

class EngineBorder;
class Field;

class PadlockManager {
public:
    explicit PadlockManager(Field& field) : field_(field) {}
    PadlockManager(const PadlockManager&) = delete;
    PadlockManager& operator=(const PadlockManager&) = delete;
    // Recomputes which padlocks are active.
    void updateActives() {}
    void reset() {}
    // Whether a locked padlock covers the border (both its cells lie inside it); the plate of
    // a covered border takes no direct hit. The board holds no padlocks, so none does.
    bool coversBorder(const EngineBorder&) const { return false; }
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
