/*
 * Creates ice, gold, jam and gum tiles, and gives gum its hit and marking rules. Each Make takes a
 * tile from its kind's pool and initializes it, and Read goes through Make. Jam and gum clear
 * their base state before returning to the pool, since the pool may hand them out again.
 */
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/generator/SpecialGeneratorType.h"

namespace match3 {

TileEngineIce* TileEngineIce::Make(Field& field, int32_t level) {
    // A negative level becomes 0 in MakeWithLevel, so a saved -1 gives ice that its first accepted
    // hit removes.
    return MakeWithLevel(field, level);
}

TileEngineIce* TileEngineIce::Read(Field& field, kestrel::IRead& archive) {
    return Make(field, LevelledTileRules::ReadLevel(archive));
}

TileEngineGold* TileEngineGold::Make(Field& field, int32_t level) {
    return MakeWithLevel(field, level);
}

TileEngineGold* TileEngineGold::Read(Field& field, kestrel::IRead& archive) {
    return Make(field, LevelledTileRules::ReadLevel(archive));
}

int32_t TileEngineGold::countForGenerator(const SpecialGeneratorType& type) const {
    // Types are compared by address, so only the GoldTile object itself matches; gold at level 2
    // counts 3.
    return &type == &SpecialGeneratorType::GoldTile ? level + 1 : 0;
}

TileEngineJam* TileEngineJam::Make(Field& field) {
    TileEngineJam* tile = Take();
    tile->initializeTile(field);
    return tile;
}

void TileEngineJam::dispose() {
    Tile::dispose();
    giveBack();
}

TileEngineGum* TileEngineGum::Make(Field& field) {
    TileEngineGum* tile = Take();
    tile->marked = false;
    // Neither initializeTile nor the sync resets this flag, so a reused tile would otherwise keep
    // true from its last use.
    tile->destroyed = false;
    tile->initializeTile(field);
    return tile;
}

TileEngineGum* TileEngineGum::Read(Field& field, kestrel::IRead&) {
    return Make(field);
}

void TileEngineGum::dispose() {
    Tile::dispose();
    giveBack();
}

bool TileEngineGum::applyHit(HitQueue& hitQueue, EngineCell&, HitSource&) {
    Field& field = hitQueue.field();
    field.goalWatcher().raiseTileEvent(GoalEventType::TileLayerDestroyed, this);
    field.goalWatcher().raiseTileEvent(GoalEventType::TileDestroyed, this);
    destroyed = true;
    field.listener().onTileDestroyed(this);
    field.stopGumGrowth();
    // Hands this tile back to its pool, so the reports come before it and no member may be used
    // after it.
    destroy();
    return true;
}

void TileEngineGum::onSyncToField(Field& field) {
    Tile::onSyncToField(field);
    marked = false;
}

void TileEngineGum::onPreMove(Field& field) {
    Tile::onPreMove(field);
    // A snapshot: a cell that turns active later does not change the mark until the next
    // onPreMove. Gum without a cell stays unmarked.
    marked = cell() != nullptr && cell()->active;
}

}  // namespace match3
