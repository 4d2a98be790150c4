#pragma once
// Goals of fishy chips: a destroyed plain chip carrying a fish is one unit.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeFishy : public TaskType {
public:
    explicit TaskTypeFishy(std::string_view id) : TaskType(id, "TaskTypeFishy") {}

    int32_t getCountMask() const override { return CHIP_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsChip(const Chip* chip) override;
    int32_t onChipGoalEvent(Field& field, const GoalEventType& type, const Chip* chip) override;
};

}  // namespace match3
