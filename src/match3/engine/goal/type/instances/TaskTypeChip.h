#pragma once
// Goals of one chip class: each goal event of the instance's kind on a chip of the class is
// one unit, and every chip of the class on the board is one remaining item (unless the
// instance does not count, as the goals of making one bonus kind).

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeChip : public TaskType {
public:
    using ChipTest = bool (*)(const Chip*);

    TaskTypeChip(std::string_view id, const GoalEventType& event, ChipTest clss,
                 bool counts = true)
        : TaskType(id, "TaskTypeChip"), event_(event), clss_(clss), counts_(counts) {}

    int32_t getCountMask() const override { return counts_ ? CHIP_BIT : 0; }
    void getObservedEvents(EventList& out) const override { out.push_back(&event_); }
    int32_t countGoalsChip(const Chip* chip) override { return chip && clss_(chip) ? 1 : 0; }
    int32_t onChipGoalEvent(Field&, const GoalEventType& type, const Chip* chip) override {
        return &type == &event_ ? countGoalsChip(chip) : 0;
    }

private:
    const GoalEventType& event_;
    const ChipTest clss_;
    const bool counts_;
};

}  // namespace match3
