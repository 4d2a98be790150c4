#pragma once
// Goals of energy cubes flowing into cells ("energycube"): each cube spread into a cell is
// one unit, and every cell that neither holds nor expects a cube is one remaining item.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeEnergycubeFlow : public TaskType {
public:
    explicit TaskTypeEnergycubeFlow(std::string_view id) : TaskType(id, "TaskTypeEnergycubeFlow") {}

    int32_t getCountMask() const override { return CELL_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsInCell(const EngineCell& cell) override;
    int32_t onSubchipGoalEvent(Field& field, const GoalEventType& type,
                               const Subchip* subchip) override;
};

}  // namespace match3
