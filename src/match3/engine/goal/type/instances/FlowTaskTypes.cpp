/*
 * Tracks goals that spread energycubes or jam over the board. Cells are counted by what they lack,
 * 1 for a cell not yet reached and 0 for one that is, and each matching flow event gives 1.
 */
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/type/instances/TaskTypeEnergycubeFlow.h"
#include "match3/engine/goal/type/instances/TaskTypeJamFlow.h"

namespace match3 {

void TaskTypeEnergycubeFlow::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::EnergycubeFlows);
}

int32_t TaskTypeEnergycubeFlow::countGoalsInCell(const EngineCell& cell) {
    const Subchip* subchip = cell.getIncomingSubchip();
    // A cell with no incoming subchip counts 1, just like one whose subchip is something else.
    return subchip && subchip->isEnergycube() ? 0 : 1;
}

int32_t TaskTypeEnergycubeFlow::onSubchipGoalEvent(Field&, const GoalEventType& type,
                                                   const Subchip* subchip) {
    return &type == &GoalEventType::EnergycubeFlows && subchip && subchip->isEnergycube() ? 1 : 0;
}

void TaskTypeJamFlow::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::JamFlows);
}

int32_t TaskTypeJamFlow::countGoalsInCell(const EngineCell& cell) {
    const Tile* jam = cell.tiles.find(Tile::LayerJam);
    // Only the jam layer is looked at, so tiles on other layers don't affect the count.
    return jam && jam->isJamTile() ? 0 : 1;
}

int32_t TaskTypeJamFlow::onTileGoalEvent(Field&, const GoalEventType& type, const Tile* tile) {
    return &type == &GoalEventType::JamFlows && tile && tile->isJamTile() ? 1 : 0;
}

}  // namespace match3
