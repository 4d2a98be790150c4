#pragma once
// Goals of jam flowing into cells ("jam"): each jam tile spread into a cell that had none is one
// unit, and every cell without jam on the jam layer is one remaining item.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeJamFlow : public TaskType {
public:
    explicit TaskTypeJamFlow(std::string_view id) : TaskType(id, "TaskTypeJamFlow") {}

    int32_t getCountMask() const override { return CELL_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsInCell(const EngineCell& cell) override;
    int32_t onTileGoalEvent(Field& field, const GoalEventType& type, const Tile* tile) override;
};

}  // namespace match3
