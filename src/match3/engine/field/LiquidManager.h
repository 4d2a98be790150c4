#pragma once
// The liquid levels and the water-logged cells.

namespace match3 {

class Field;

class LiquidManager {
public:
    explicit LiquidManager(Field& field) : field_(field) {}
    LiquidManager(const LiquidManager&) = delete;
    LiquidManager& operator=(const LiquidManager&) = delete;
    void initialize() {}
    // Raises the liquid one step.
    void increaseLiquidLevel() {}
    void reset() {}
    // Whether a liquid level can still rise; the board holds no liquid, so none can.
    bool canRise() const { return false; }
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
