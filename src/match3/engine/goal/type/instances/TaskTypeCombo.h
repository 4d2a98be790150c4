#pragma once
// Goals of one bonus combination played; both swap orders make the same combination. Counts
// nothing on the board.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class Combo;

class TaskTypeCombo : public TaskType {
public:
    TaskTypeCombo(std::string_view id, const Combo& combo)
        : TaskType(id, "TaskTypeCombo"), combo(combo) {}

    int32_t getCountMask() const override { return 0; }
    void getObservedEvents(EventList& out) const override;
    int32_t onComboGoalEvent(Field& field, const GoalEventType& type,
                             const ComboInstance& instance) override;

    const Combo& combo;
};

}  // namespace match3
