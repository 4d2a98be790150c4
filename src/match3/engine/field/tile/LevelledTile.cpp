/*
 * Applies hits to a tile whose level count is passed by reference, reporting to goals and listener
 * as layers go. The count is saved only when it is not 0, which matches the default used on
 * reading.
 */
#include "match3/engine/field/tile/LevelledTile.h"

#include "match3/engine/field/Field.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

bool LevelledTileRules::ApplyHit(Tile& tile, int32_t& level, HitQueue& hitQueue, EngineCell& cell,
                                 HitSource& hitSource) {
    Field& field = hitQueue.field();
    // Level 2 takes three plain hits: 2 to 1, 1 to 0, then removal.
    if (level > 0 && !hitSource.isDestroy()) {
        field.goalWatcher().raiseTileEvent(GoalEventType::TileLayerDestroyed, &tile);
        --level;
        // The listener sees the level that is left.
        field.listener().onTileLevelDestroyed(&cell, &tile);
        return true;
    }
    // Only a destroying hit gets here with levels left; at level 2 it raises two layer events here
    // and one below.
    while (level > 0) {
        field.goalWatcher().raiseTileEvent(GoalEventType::TileLayerDestroyed, &tile);
        --level;
    }
    field.goalWatcher().raiseTileEvent(GoalEventType::TileLayerDestroyed, &tile);
    field.goalWatcher().raiseTileEvent(GoalEventType::TileDestroyed, &tile);
    field.listener().onTileDestroyed(&tile);
    // Comes last because it unlinks and disposes the tile the reports above refer to.
    tile.destroy();
    return true;
}

void LevelledTileRules::Save(int32_t level, kestrel::IStore& store) {
    if (level != 0)
        store.storeInt("level", level);
}

int32_t LevelledTileRules::ReadLevel(kestrel::IRead& archive) {
    return archive.readInt("level", 0);
}

}  // namespace match3
