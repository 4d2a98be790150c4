#pragma once
// Goals of dug-out fossils: one unit per fossil collected, or the fossil type's number of
// cells per fossil collected.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeFossil : public TaskType {
public:
    static constexpr int32_t COUNT_INSTANCES = 0;
    static constexpr int32_t COUNT_CELLS = 1;

    TaskTypeFossil(std::string_view id, int32_t type)
        : TaskType(id, "TaskTypeFossil"), type(type) {}

    int32_t getCountMask() const override { return FOSSIL_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsFossil(const Fossil* fossil) override;
    int32_t onFossilGoalEvent(Field& field, const GoalEventType& kind,
                              const Fossil* fossil) override;

    const int32_t type;
};

}  // namespace match3
