#pragma once
// Goals of one cover class: each goal event of the instance's kind on a cover of the class is
// one unit, and every cover of the class on the board is one remaining item (a cover spread
// over several cells counts once in each of them).

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeCover : public TaskType {
public:
    using CoverTest = bool (*)(const Cover*);

    TaskTypeCover(std::string_view id, const GoalEventType& event, CoverTest clss)
        : TaskType(id, "TaskTypeCover"), event(event), clss_(clss) {}

    int32_t getCountMask() const override { return COVER_BIT; }
    void getObservedEvents(EventList& out) const override { out.push_back(&event); }
    int32_t countGoalsCover(const Cover* cover) override { return cover && clss_(cover) ? 1 : 0; }
    int32_t onCoverGoalEvent(Field&, const GoalEventType& kind, const Cover* cover) override {
        return &kind == &event ? countGoalsCover(cover) : 0;
    }

    const GoalEventType& event;

private:
    const CoverTest clss_;
};

}  // namespace match3
