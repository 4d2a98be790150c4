/*
 * Counts bound covers, gum and tiles toward goals and turns their events into progress. The
 * handlers first match the event and then reuse the count function, so what counts on the board
 * and what moves the goal follow the same test. The bound and tile types hold their event as a
 * member, and that event also decides how much a growing cover or tile adds.
 */
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/type/instances/TaskTypeBound.h"
#include "match3/engine/goal/type/instances/TaskTypeGum.h"
#include "match3/engine/goal/type/instances/TaskTypeHoneyBee.h"
#include "match3/engine/goal/type/instances/TaskTypeTile.h"

namespace match3 {

int32_t TaskTypeBound::countGoalsCover(const Cover* cover) {
    const auto* bound = dynamic_cast<const CoverBound*>(cover);
    return bound && bound->type == type ? 1 : 0;
}

int32_t TaskTypeBound::onCoverGoalEvent(Field&, const GoalEventType& kind, const Cover* cover) {
    return &kind == &event ? countGoalsCover(cover) : 0;
}

int32_t TaskTypeBound::onGoalCoverGrows(Field& field, const Cover* cover) {
    if (!countGoalsCover(cover))
        return 0;
    // When whole covers are the goal, a thicker cover is still one cover to destroy: a cover at
    // level 1 adds 1, the same cover at level 2 adds 0. Under any other event each growth adds 1.
    if (&event == &GoalEventType::CoverDestroyed)
        return cover->getLevels(field) == 1 ? 1 : 0;
    return 1;
}

void TaskTypeHoneyBee::getObservedEvents(EventList& out) const {
    out.push_back(&GoalEventType::CoverDestroyed);
}

int32_t TaskTypeHoneyBee::countGoalsCover(const Cover* cover) {
    const auto* bound = dynamic_cast<const CoverBound*>(cover);
    // Honey without a bee counts 0, so clearing plain honey doesn't move this goal.
    return bound && bound->type == CoverBound::TYPE_HONEY && bound->bee ? 1 : 0;
}

int32_t TaskTypeHoneyBee::onCoverGoalEvent(Field&, const GoalEventType& kind,
                                           const Cover* cover) {
    return &kind == &GoalEventType::CoverDestroyed ? countGoalsCover(cover) : 0;
}

void TaskTypeGum::getObservedEvents(EventList& out) const {
    // Gum exists both as a cover and as a tile, and each form reports through its own event, so
    // both are observed.
    out.push_back(&GoalEventType::CoverLayerDestroyed);
    out.push_back(&GoalEventType::TileLayerDestroyed);
}

int32_t TaskTypeGum::countGoalsCover(const Cover* cover) {
    const auto* bound = dynamic_cast<const CoverBound*>(cover);
    return bound && bound->type == CoverBound::TYPE_GUM ? 1 : 0;
}

int32_t TaskTypeGum::countGoalsTile(const Tile* tile) {
    return dynamic_cast<const TileEngineGum*>(tile) ? 1 : 0;
}

int32_t TaskTypeGum::onCoverGoalEvent(Field&, const GoalEventType& kind, const Cover* cover) {
    return &kind == &GoalEventType::CoverLayerDestroyed ? countGoalsCover(cover) : 0;
}

int32_t TaskTypeGum::onTileGoalEvent(Field&, const GoalEventType& kind, const Tile* tile) {
    return &kind == &GoalEventType::TileLayerDestroyed ? countGoalsTile(tile) : 0;
}

int32_t TaskTypeTile::onTileGoalEvent(Field&, const GoalEventType& kind, const Tile* tile) {
    return &kind == &event ? countGoalsTile(tile) : 0;
}

int32_t TaskTypeTile::onGoalTileGrows(Field&, const Tile* tile) {
    if (!countGoalsTile(tile))
        return 0;
    // Same rule as for bound covers: growth to level 2 adds 0 to a whole tile goal but 1 under a
    // different event.
    if (&event == &GoalEventType::TileDestroyed)
        return tile->getLevels() == 1 ? 1 : 0;
    return 1;
}

}  // namespace match3
