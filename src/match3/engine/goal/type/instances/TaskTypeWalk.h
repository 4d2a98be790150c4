#pragma once
// The road walk goal: every step a walking character takes is one unit (its walk back to the
// cell it was swapped out of raises none), and the food still on the board is what is left
// to walk.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeWalk : public TaskType {
public:
    explicit TaskTypeWalk(std::string_view id) : TaskType(id, "TaskTypeWalk") {}
    int32_t getCountMask() const override { return CHIP_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsChip(const Chip* chip) override;
    int32_t onChipGoalEvent(Field& field, const GoalEventType& kind, const Chip* chip) override;
};

}  // namespace match3
