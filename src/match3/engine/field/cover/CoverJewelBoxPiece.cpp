/*
 * Makes the pieces of a jewel box act as one cover. The level count and the announced colour that
 * matter live on the main piece, which the others find through their offsets, so hits and level
 * queries on any piece end there. doHit tags the pieces, takes a level and destroys the whole
 * block at zero. Colour is the exception: each piece holds its own copy, since matches are checked
 * against the piece itself, so toggleColor writes it to all of them and then announces the
 * following one.
 */
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/MultiPieceBlock.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Color.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

CoverJewelBoxPiece* CoverJewelBoxPiece::Make(Field& field, int32_t type, int32_t drow, int32_t dcol,
                                             int32_t count, EngineColor* color) {
    CoverJewelBoxPiece* cover = Take();
    cover->initializeCover(field);
    cover->type = type;
    cover->pieceRow = drow;
    cover->pieceCol = dcol;
    cover->count = count;
    cover->color = color;
    // Cleared because the object is pooled; a main piece that still has none when it is added to
    // the field chooses one then.
    cover->nextColor_ = nullptr;
    return cover;
}

CoverJewelBoxPiece* CoverJewelBoxPiece::Read(Field& field, kestrel::IRead& archive) {
    const int32_t type = archive.readInt("type", 0);
    const int32_t drow = archive.readInt("drow", 0);
    const int32_t dcol = archive.readInt("dcol", 0);
    const int32_t count = archive.readInt("count", 0);
    EngineColor* color = field.colorSet().atIndex(archive.readInt("color", 0));
    return Make(field, type, drow, dcol, count, color);
}

void CoverJewelBoxPiece::dispose() {
    Cover::dispose();
    giveBack();
}

void CoverJewelBoxPiece::read(Match3Engine& engine, kestrel::IRead& archive) {
    const int32_t next = archive.readInt("nextColor", -1);
    // Slot 0 is a real slot, so "none" is saved as -1 and any negative value reads back as null.
    nextColor_ = next < 0 ? nullptr : engine.field().colorSet().atIndex(next);
}

void CoverJewelBoxPiece::save(kestrel::IStore& store) const {
    store.storeInt("type", type);
    store.storeInt("drow", pieceRow);
    store.storeInt("dcol", pieceCol);
    store.storeInt("count", count);
    store.storeInt("color", color ? color->index : 0);
    store.storeInt("nextColor", nextColor_ ? nextColor_->index : -1);
}

CoverJewelBoxPiece* CoverJewelBoxPiece::mainPiece(Field& field) const {
    return dynamic_cast<CoverJewelBoxPiece*>(
        MultiPieceBlock::Main(field, *this, pieceRow, pieceCol));
}

int32_t CoverJewelBoxPiece::getLevels(Field& field) const {
    // Every piece carries a count, but hits lower only the main piece's. A piece that finds no
    // main piece reports 0.
    const CoverJewelBoxPiece* main = mainPiece(field);
    return main ? main->count : 0;
}

void CoverJewelBoxPiece::enumerate_pieces(Field& field, std::vector<Cover*>& out) {
    // Without a main piece there is no block to list, so the piece stands for itself.
    if (CoverJewelBoxPiece* main = mainPiece(field))
        MultiPieceBlock::Pieces(field, *main, main->lo(), out);
    else
        out.push_back(this);
}

bool CoverJewelBoxPiece::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    CoverJewelBoxPiece* main = mainPiece(hitQueue.field());
    return main && main->doHit(hitQueue.field(), hitSource);
}

bool CoverJewelBoxPiece::doHit(Field& field, const HitSource& hitSource) {
    if (isProtectedAt(field.engine().timestamp(), hitSource) || isDestroyed())
        return false;
    // A supercharge splash must carry the box's colour in its mask, and a box without a colour
    // ignores it. The test comes before any tagging, so a refused splash leaves no mark.
    if (hitSource.sourceId == HitSource::ID_SUPERCHARGE_SPLASH &&
        (!color || (hitSource.colorMask & color->colorMask) == 0))
        return false;
    if (hitSource.flags & HitSource::FLAG_SEPARATE_MULTIHIT) {
        // One further piece takes the tag: each level such a hit takes marks one more piece.
        std::vector<Cover*> pieces;
        MultiPieceBlock::Pieces(field, *this, lo(), pieces);
        for (Cover* piece : pieces) {
            if (piece != this && !Tagged::ContainsTag(piece->tagged, hitSource.tag)) {
                piece->tagged = Tagged::Add(piece->tagged, hitSource.tag);
                break;
            }
        }
    } else {
        // An ordinary hit marks the whole block at once, whichever piece was struck.
        MultiPieceBlock::TagAll(field, *this, lo(), hitSource.tag);
    }
    if (count <= 0)
        return false;
    // With count 2 the first hit leaves 1 and the box stands; the second leaves 0 and destroys all
    // pieces. The count drops before the listener and the goals are told, so they see the levels
    // that remain.
    --count;
    field.listener().onCoverJewelLevelDestroyed(this);
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverLayerDestroyed, this);
    if (count == 0)
        MultiPieceBlock::DestroyAll(field, *this, lo(), field.constants().JewelBoxDestroyTime);
    return true;
}

void CoverJewelBoxPiece::chooseNextColor(Field& field, const EngineColor* from) {
    if (!from)
        return;
    ColorSet& colors = field.colorSet();
    // Probing starts one slot past `from` and wraps: from slot Count - 1 the first probe is slot
    // 0. At k equal to Count the probe is `from` itself, so a colour follows itself only when no
    // other slot qualifies.
    for (int32_t k = 1; k <= EngineColor::Count; ++k) {
        EngineColor* slot = colors.atIndex((from->index + k) % EngineColor::Count);
        if (slot && slot->visualColor && slot->visualColor->is_exact() &&
            colors.generation.getWeight(*slot) != 0) {
            nextColor_ = slot;
            return;
        }
    }
}

void CoverJewelBoxPiece::onAfterAddedToField(Field& field) {
    Cover::onAfterAddedToField(field);
    // A next colour that is already set, for instance by read, is kept, so the announcement does
    // not change.
    if (isMainPiece() && !nextColor_)
        chooseNextColor(field, color);
}

void CoverJewelBoxPiece::toggleColor(Field& field) {
    if (!isMainPiece() || isDestroyed() || !nextColor_)
        return;
    // Kept in a local because chooseNextColor overwrites nextColor_, while the listener still
    // needs the colour just taken.
    EngineColor* taken = nextColor_;
    std::vector<Cover*> pieces;
    MultiPieceBlock::Pieces(field, *this, lo(), pieces);
    // The unchecked cast relies on the block holding nothing but jewel pieces.
    for (Cover* piece : pieces)
        static_cast<CoverJewelBoxPiece*>(piece)->color = taken;
    chooseNextColor(field, taken);
    // Told last, so a listener that asks for nextColor() already gets the new announcement.
    field.listener().onCoverJewelRecolor(this, taken);
}

}  // namespace match3
