#pragma once
// Goals of honey covers carrying a bee: one unit per such cover destroyed.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeHoneyBee : public TaskType {
public:
    explicit TaskTypeHoneyBee(std::string_view id) : TaskType(id, "TaskTypeHoneyBee") {}

    int32_t getCountMask() const override { return COVER_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsCover(const Cover* cover) override;
    int32_t onCoverGoalEvent(Field& field, const GoalEventType& kind, const Cover* cover) override;
};

}  // namespace match3
