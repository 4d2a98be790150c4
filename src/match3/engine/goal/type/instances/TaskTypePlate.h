/*
 * Builds a goal from an event kind and a plate test: the same test counts the plates on the board
 * and filters those that events report.
 */
#pragma once
// Goals of one plate class: one unit per such plate removed.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypePlate : public TaskType {
public:
    using PlateTest = bool (*)(const Plate*);

    TaskTypePlate(std::string_view id, const GoalEventType& event, PlateTest clss)
        : TaskType(id, "TaskTypePlate"), event(event), clss_(clss) {}

    int32_t getCountMask() const override { return PLATE_BIT; }
    void getObservedEvents(EventList& out) const override { out.push_back(&event); }
    int32_t countGoalsPlate(const Plate* plate) override { return plate && clss_(plate) ? 1 : 0; }
    int32_t onPlateGoalEvent(Field&, const GoalEventType& kind, const Plate* plate) override {
        return &kind == &event ? countGoalsPlate(plate) : 0;
    }

    // Kept as a reference and compared by address, so the event object must outlive this task
    // type.
    const GoalEventType& event;

private:
    const PlateTest clss_;
};

}  // namespace match3
