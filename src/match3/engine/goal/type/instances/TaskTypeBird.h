#pragma once
// Goals of birds: every nest half destroyed is one unit (a broken nest gives two), and so is
// every bird chip destroyed.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeBird : public TaskType {
public:
    explicit TaskTypeBird(std::string_view id) : TaskType(id, "TaskTypeBird") {}

    int32_t getCountMask() const override { return CHIP_BIT | COVER_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsChip(const Chip* chip) override;
    int32_t countGoalsCover(const Cover* cover) override;
    int32_t onChipGoalEvent(Field& field, const GoalEventType& kind, const Chip* chip) override;
    int32_t onCoverGoalEvent(Field& field, const GoalEventType& kind, const Cover* cover) override;
};

}  // namespace match3
