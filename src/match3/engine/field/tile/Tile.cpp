/*
 * Base behaviour of tiles: the bond to a cell, the tags taken and the protection that ends at a
 * timestamp. initializeTile and onTurnBegins both run onSyncToField, which drops tags and
 * protection, so protection has to be set after them. destroy ends in the kind's dispose, which
 * may hand the tile to a pool, so a caller must not touch it afterwards.
 */
#include "match3/engine/field/tile/Tile.h"

#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/field/tile/EventTile.h"
#include "match3/engine/field/tile/TileEventID.h"
#include "match3/engine/hit/HitSource.h"

namespace match3 {

const TileEventID Tile::ProtectionEndID{"protectionEnd"};

void Tile::initializeTile(Field& field) {
    cell_ = nullptr;
    next = nullptr;
    tagged = Tagged::Reset(tagged);
    protectionSpawn_ = false;
    protectionEndTimestamp_ = 0;
    // Virtual, so a kind's own turn state is cleared here too, such as gum's mark.
    onSyncToField(field);
}

void Tile::dispose() {
    cell_ = nullptr;
    tagged = Tagged::Reset(tagged);
}

void Tile::protect(Field& field, int32_t time) {
    // At timestamp 100 with time 30, protection holds through 129 and is over at 130. A later call
    // moves the end but leaves the earlier event queued.
    protectionEndTimestamp_ = field.engine().timestamp() + time;
    field.engine().queueEvent(protectionEndTimestamp_, EventTile::Make(this, ProtectionEndID));
}

void Tile::protectSpawn(Field& field, int32_t time) {
    protect(field, time);
    // Makes the protection hold even against hits that ignore protection. A later plain protect
    // does not clear the flag; the next sync does.
    protectionSpawn_ = true;
}

void Tile::applyTags(const Tagged* tags) {
    tagged = Tagged::AddFrom(tagged, tags);
}

void Tile::putInto(EngineCell& target) {
    Match3Engine::Assert(cell_ == nullptr || cell_ == &target, "must not be in cell");
    cell_ = &target;
}

void Tile::extractFromCell() {
    if (cell_)
        cell_->tiles.extract(this);
}

bool Tile::applyHit(HitQueue&, EngineCell&, HitSource&) {
    return false;
}

void Tile::onTurnBegins(Field& field) {
    // Sync goes first because it clears marks that onPreMove then sets for the coming move.
    onSyncToField(field);
    onPreMove(field);
}

void Tile::onSyncToField(Field&) {
    tagged = Tagged::Reset(tagged);
    protectionEndTimestamp_ = 0;
    protectionSpawn_ = false;
}

void Tile::destroy() {
    // Must precede dispose, which clears cell_; without it the tile could not find its stack and
    // would stay linked there.
    extractFromCell();
    dispose();
}

std::string Tile::getID() const {
    throw EngineError("tile_doesnt_have_id", "Tile doesn't have designated ID",
                      "EngineInternalError");
}

bool Tile::willAcceptHit(Field& field, const HitSource& hitSource) const {
    return !isProtectedAt(field.engine().timestamp(), hitSource);
}

std::string Tile::getDescription() const {
    throw kestrel::Error("not implemented");
}

bool Tile::isProtectedAt(int32_t timestamp, const HitSource& hitSource) const {
    return protectionEndTimestamp_ > timestamp &&
           (protectionSpawn_ || !hitSource.isIgnoreProtection());
}

}  // namespace match3
