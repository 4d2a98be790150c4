#pragma once
// Goals of the receivers of one type: each goal event of the instance's kind on a receiver
// of that type is one unit.

#include <cstdint>

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeReceiver : public TaskType {
public:
    TaskTypeReceiver(std::string_view id, const GoalEventType& event, int32_t type)
        : TaskType(id, "TaskTypeReceiver"), event(event), type(type) {}

    int32_t getCountMask() const override { return COVER_BIT; }
    void getObservedEvents(EventList& out) const override { out.push_back(&event); }
    int32_t countGoalsCover(const Cover* cover) override;
    int32_t onCoverGoalEvent(Field&, const GoalEventType& kind, const Cover* cover) override {
        return &kind == &event ? countGoalsCover(cover) : 0;
    }

    const GoalEventType& event;
    const int32_t type;
};

}  // namespace match3
