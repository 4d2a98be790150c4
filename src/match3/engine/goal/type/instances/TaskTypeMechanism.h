#pragma once
// The goals of the board's mechanisms that move and eat: sausages eaten by dogs ("sausage"),
// dogs that leave ("dog"), magnet steps along tracks ("magnet"), and the goals counted per
// cover class of the same kinds ("magnet_x", "drill"). Every piece of the kind on the board is
// one remaining item.

#include <memory>
#include <vector>

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

// One unit per goal event of the instance's kind on a cover that passes its test; every cover
// that passes it is one remaining item.
class TaskTypeCoverClass : public TaskType {
public:
    using CoverTest = bool (*)(const Cover*);

    TaskTypeCoverClass(std::string_view id, std::string_view family, const GoalEventType& event,
                       CoverTest counted, CoverTest onBoard)
        : TaskType(id, family), event_(event), counted_(counted), onBoard_(onBoard) {}

    int32_t getCountMask() const override { return COVER_BIT; }
    void getObservedEvents(EventList& out) const override { out.push_back(&event_); }
    int32_t countGoalsCover(const Cover* cover) override {
        return cover && onBoard_(cover) ? 1 : 0;
    }
    int32_t onCoverGoalEvent(Field&, const GoalEventType& type, const Cover* cover) override {
        return &type == &event_ && cover && counted_(cover) ? 1 : 0;
    }

private:
    const GoalEventType& event_;
    const CoverTest counted_;
    const CoverTest onBoard_;
};

// The types of the ids above, in the registry's order of their ids.
std::vector<std::unique_ptr<TaskType>> MakeMechanismTaskTypes();

}  // namespace match3
