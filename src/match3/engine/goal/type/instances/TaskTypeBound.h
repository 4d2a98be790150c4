#pragma once
// Goals of one blocker type of the bound covers (chocolate, stone, honey, ...): each goal
// event of the instance's kind on such a cover is one unit; a layer goal counts layers, a
// whole-cover goal counts covers. Growth raises a layer goal for every grown layer and a
// whole-cover goal only for a new single-level blocker.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeBound : public TaskType {
public:
    TaskTypeBound(std::string_view id, const GoalEventType& event, int32_t type)
        : TaskType(id, "TaskTypeBound"), event(event), type(type) {}

    int32_t getCountMask() const override { return COVER_BIT; }
    void getObservedEvents(EventList& out) const override { out.push_back(&event); }
    int32_t countGoalsCover(const Cover* cover) override;
    int32_t onCoverGoalEvent(Field& field, const GoalEventType& kind, const Cover* cover) override;
    int32_t onGoalCoverGrows(Field& field, const Cover* cover) override;

    const GoalEventType& event;
    const int32_t type;
};

}  // namespace match3
