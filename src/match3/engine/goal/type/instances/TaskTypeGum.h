#pragma once
// Goals of gum, as a cover and as a tile: one unit per gum layer removed on either.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeGum : public TaskType {
public:
    explicit TaskTypeGum(std::string_view id) : TaskType(id, "TaskTypeGum") {}

    int32_t getCountMask() const override { return COVER_BIT | TILE_BIT; }
    void getObservedEvents(EventList& out) const override;
    int32_t countGoalsCover(const Cover* cover) override;
    int32_t countGoalsTile(const Tile* tile) override;
    int32_t onCoverGoalEvent(Field& field, const GoalEventType& kind, const Cover* cover) override;
    int32_t onTileGoalEvent(Field& field, const GoalEventType& kind, const Tile* tile) override;
};

}  // namespace match3
