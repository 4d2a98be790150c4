#pragma once
// Goals of bonuses made (any bonus a match or effect makes, alternate set included) or used
// (a destroyed mine, line, bomb, omni or tint chip).

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeAnyBonus : public TaskType {
public:
    static constexpr int32_t MAKE = 0;
    static constexpr int32_t USE = 1;

    TaskTypeAnyBonus(std::string_view id, int32_t type)
        : TaskType(id, "TaskTypeAnyBonus"), type(type) {}

    int32_t getCountMask() const override { return CHIP_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsChip(const Chip* chip) override;
    int32_t onChipGoalEvent(Field& field, const GoalEventType& event, const Chip* chip) override;

    static bool IsBonus(const Chip* chip);

    const int32_t type;
};

}  // namespace match3
