#pragma once
// Keeps the drill tasks registered in priority order.

namespace match3 {

class Field;

class DrillManager {
public:
    explicit DrillManager(Field& field) : field_(field) {}
    DrillManager(const DrillManager&) = delete;
    DrillManager& operator=(const DrillManager&) = delete;
    void updateActives() {}
    void validate() {}
    void reset() {}
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
