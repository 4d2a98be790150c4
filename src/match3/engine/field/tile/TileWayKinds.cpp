// Grass, belt and road tiles.

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Side.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

TileEngineGrass* TileEngineGrass::Make(Field& field) {
    TileEngineGrass* tile = Take();
    // Set on every Make, since Take may return a tile that was used before and given back.
    tile->marked = false;
    tile->initializeTile(field);
    return tile;
}

TileEngineGrass* TileEngineGrass::Read(Field& field, kestrel::IRead&) {
    return Make(field);
}

void TileEngineGrass::dispose() {
    Tile::dispose();
    giveBack();
}

bool TileEngineGrass::applyHit(HitQueue& hitQueue, EngineCell&, HitSource&) {
    Field& field = hitQueue.field();
    // The goal event and the listener get the tile before destroy is called on it.
    field.goalWatcher().raiseTileEvent(GoalEventType::TileLayerDestroyed, this);
    field.listener().onTileDestroyed(this);
    field.stopGrassGrowth();
    destroy();
    return true;
}

void TileEngineGrass::onSyncToField(Field& field) {
    Tile::onSyncToField(field);
    marked = false;
}

void TileEngineGrass::onPreMove(Field& field) {
    Tile::onPreMove(field);
    // Marks the grass only if it lies in an active cell; a tile outside any cell has a null cell
    // and stays unmarked.
    marked = cell() != nullptr && cell()->active;
}

BeltTile* BeltTile::Make(Field& field, int32_t dirFrom, int32_t dirTo) {
    BeltTile* tile = Take();
    tile->dir_from = dirFrom;
    tile->dir_to = dirTo;
    tile->moved = false;
    tile->will_move = false;
    tile->initializeTile(field);
    return tile;
}

BeltTile* BeltTile::Read(Field& field, kestrel::IRead& archive) {
    const int32_t from = archive.readInt("dir_from", 0);
    const int32_t to = archive.readInt("dir_to", 0);
    return Make(field, from, to);
}

void BeltTile::dispose() {
    Tile::dispose();
    // Last step, because the tile must not be touched once it is given back.
    giveBack();
}

void BeltTile::save(kestrel::IStore& store) const {
    store.storeInt("dir_from", dir_from);
    store.storeInt("dir_to", dir_to);
}

void BeltTile::onSyncToField(Field& field) {
    Tile::onSyncToField(field);
    moved = false;
    will_move = false;
}

void BeltTile::onPreMove(Field& field) {
    Tile::onPreMove(field);
    // The result of the last move is dropped here, while will_move is worked out afresh from the
    // cell.
    moved = false;
    will_move = cell() != nullptr && cell()->active;
}

RoadTile* RoadTile::Make(Field& field, int32_t mask) {
    RoadTile* tile = Take();
    tile->initializeTile(field);
    tile->mask = mask;
    tile->built = false;
    return tile;
}

RoadTile* RoadTile::Read(Field& field, kestrel::IRead& archive) {
    return Make(field, archive.readInt("mask", 0));
}

void RoadTile::dispose() {
    Tile::dispose();
    giveBack();
}

void RoadTile::save(kestrel::IStore& store) const {
    store.storeInt("mask", mask);
    // Only the unbuilt state is written: a built road saves just its mask, and read takes the
    // missing key as true.
    if (!built)
        store.storeBoolean("built", false);
}

void RoadTile::read(Match3Engine&, kestrel::IRead& archive) {
    // Must run after Make, which sets built to false: without the key the road becomes built, with
    // a stored false it stays unbuilt.
    built = archive.readBoolean("built", true);
}

namespace {
// Sides are told apart by address, so the argument must be one of the four Side constants; any
// other object gives 0, which matches no mask.
int32_t exitBit(const Side& side) {
    if (&side == &Side::Left)
        return RoadTile::MaskLeft;
    if (&side == &Side::Top)
        return RoadTile::MaskTop;
    if (&side == &Side::Right)
        return RoadTile::MaskRight;
    if (&side == &Side::Bottom)
        return RoadTile::MaskBottom;
    return 0;
}
}  // namespace

bool RoadTile::hasWalkTo(const Side& side) const {
    return (mask & exitBit(side)) != 0;
}

bool RoadTile::hasWalkFrom(const Side& side) const {
    const int32_t bit = exitBit(side);
    // Tests the exit opposite the given side: for Side::Left that is MaskRight. A side without a
    // bit is turned down before its opposite is asked for.
    return bit != 0 && (mask & exitBit(Side::Opposite(side))) != 0;
}

}  // namespace match3
