// What the field shows for nests and cats baskets.

#include "match3/game/field/nest/NestReports.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/cover/CoverCatsBusket.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/game/field/GameFieldEngine.h"
#include "match3/game/field/callback/QuestEvents.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/nest/CatsBusketObject.h"
#include "match3/game/field/nest/NestPieceObject.h"

namespace match3 {

void NestReports::catsDestroyedBegin(CoverCatsBusket* cover, const std::vector<int32_t>& hitCats) {
    if (auto* basket = BasketOf(cover))
        basket->destroyCatsAtIndices(*cover, hitCats);
}

void NestReports::catDestroyedVisit(CoverCatsBusket* cover, int32_t position) {
    if (auto* basket = BasketOf(cover)) {
        // The quest event is raised inside the check, so a cover without a basket object raises
        // none.
        quests_.raise("cat_collected", 1).submit();
        basket->destroyCatVisit(*cover, position);
    }
}

void NestReports::catsDestroyedEnd(CoverCatsBusket* cover) {
    if (auto* basket = BasketOf(cover))
        basket->removeDetachedCats();
}

void NestReports::basketShakes(CoverCatsBusket* cover) {
    if (auto* basket = BasketOf(cover))
        basket->shake_cats();
}

void NestReports::nestLevelDestroyed(CoverNestPiece* piece) {
    if (auto* nest = NestOf(piece)) {
        // The nest's own hit effect starts before the bird wakes. The bird's index is taken from
        // the reported piece, not from the main one, because it tells which half was hit.
        nest->hitNest();
        nest->wakeUpBird(piece->piece);
    }
}

void NestReports::nestLevelRestored(CoverNestPiece* piece) {
    if (auto* nest = NestOf(piece))
        nest->sleepBird(piece->piece);
}

CatsBusketObject* NestReports::BasketOf(CoverCatsBusket* cover) const {
    // A null cover, an unmapped one and one mapped to another kind of object all give null, which
    // the callers take as nothing to do.
    return cover ? dynamic_cast<CatsBusketObject*>(cells_.getObjectMapping(*cover)) : nullptr;
}

NestPieceObject* NestReports::NestOf(CoverNestPiece* piece) const {
    if (!piece)
        return nullptr;
    // Either half may be reported, but the birds belong to the main piece's object, so the lookup
    // goes through the main piece. Looking up the second half directly would find its loader
    // object, and the cast would give null.
    CoverNestPiece* main = piece->getMainPiece(engine_.require().field());
    return main ? dynamic_cast<NestPieceObject*>(cells_.getObjectMapping(*main)) : nullptr;
}

}  // namespace match3
