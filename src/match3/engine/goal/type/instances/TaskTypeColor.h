#pragma once
// Goals of one colour slot: a destroyed chip of the level's colour slot is one unit, bonus
// chips of the colour included; colourless chips never count. The slot is the level's
// colour, not the colour drawn.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class Color;

class TaskTypeColor : public TaskType {
public:
    TaskTypeColor(std::string_view id, const Color& color);

    int32_t getCountMask() const override { return CHIP_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsChip(const Chip* chip) override;
    int32_t onChipGoalEvent(Field& field, const GoalEventType& type, const Chip* chip) override;

    // 0 .. 5 for the exact colours, 6 for super.
    const int32_t index;
};

}  // namespace match3
