#pragma once
// Goals of one tile class: each goal event of the instance's kind on such a tile is one
// unit. Growth raises a layer goal for every grown level and a whole-tile goal only for a
// new single-level tile.

#include "match3/engine/goal/type/TaskType.h"

namespace match3 {

class TaskTypeTile : public TaskType {
public:
    using TileTest = bool (*)(const Tile*);

    TaskTypeTile(std::string_view id, const GoalEventType& event, TileTest clss)
        : TaskType(id, "TaskTypeTile"), event(event), clss_(clss) {}

    int32_t getCountMask() const override { return TILE_BIT; }
    void getObservedEvents(EventList& out) const override { out.push_back(&event); }
    int32_t countGoalsTile(const Tile* tile) override { return tile && clss_(tile) ? 1 : 0; }
    int32_t onTileGoalEvent(Field& field, const GoalEventType& kind, const Tile* tile) override;
    int32_t onGoalTileGrows(Field& field, const Tile* tile) override;

    const GoalEventType& event;

private:
    const TileTest clss_;
};

}  // namespace match3
