/*
 * Runs the field side of a ducks block: Make takes a pooled object and fixes its seat table and
 * counts, and onAddedToField creates the bath and one duck per filled seat. The ducks_ list and
 * the layout run in parallel, so entry i sits on seat i, and destroyDuck takes from the back to
 * keep them aligned. A hit leaves a collected effect that extractDetachedDuck hands over. The
 * parts are held by handles that can come back null, so they are checked before effects run on
 * them.
 */
#include "match3/game/field/tile/duck/DucksPieceObject.h"

#include <algorithm>

#include "log/Logger.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/duck/DucksPieceView.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<DucksPieceObject>& Pool() {
    return kestrel::FreeList<DucksPieceObject>::Shared();
}

}  // namespace

// A pooled object still holds the state of its last use, so each field that a block changes is set
// again here. The ducks themselves are made later, in onAddedToField, because they need the field.
DucksPieceObject* DucksPieceObject::Make(CoverDucksPiece& piece) {
    DucksPieceView* view = DucksPieceView::Make();
    DucksPieceObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->initializeCollector();
    object->piece_ = &piece;
    // Both counts are limited to 0..8 so that they can index a layout; the log keeps the raw
    // values.
    const int32_t ducks = std::clamp(piece.ducks, 0, MaxDucks);
    const int32_t most = std::clamp(piece.maxDucks, 0, MaxDucks);
    const DuckResources::Layout& byMax = DuckResources::LayoutFor(most);
    // A saved block may hold more ducks than its maximum's arrangement seats: the larger
    // count picks the arrangement.
    if (ducks != piece.ducks || most != piece.maxDucks ||
        ducks > static_cast<int32_t>(byMax.size()))
        kestrel::Log.warning(
            "ducks", "A ducks block with $(ducks) of $(max) ducks shows $(shown)",
            kestrel::Record{{"ducks", piece.ducks}, {"max", piece.maxDucks}, {"shown", ducks}});
    // With 4 ducks and a maximum of 3, Layout3 would have three seats and index 3 would run past
    // its end. The larger count, 4, picks Layout4 instead.
    object->layout_ = &DuckResources::LayoutFor(std::max(ducks, most));
    object->numDucks_ = ducks;
    // Keeps the piece's own number, not the clamped one, so maxDucks() can be larger than the
    // layout.
    object->maxDucks_ = piece.maxDucks;
    object->shaking_ = false;
    object->lastDuckFlyDirection_ = 3;
    object->bath_.reset();
    object->ducks_.clear();
    object->ducks_.reserve(MaxDucks);
    object->detachedDuck_.reset();
    return object;
}

void DucksPieceObject::onAddedToField(GameField& field) {
    CollectorPieceObject::onAddedToField(field);
    DuckBathObject* bath = DuckBathObject::Make(field);
    field.addObject(*bath);
    bath->attachToObject(*this, BaseFieldObject::ATTACH_TO_CONTAINER);
    bath_ = PooledHandle<DuckBathObject>(bath);
    // Starts at the ducks already present, so none is made twice. After a removal from the field
    // the list is empty, and adding the block again seats the numDucks_ ducks that are left.
    for (int32_t i = static_cast<int32_t>(ducks_.size()); i < numDucks_; ++i) {
        const DuckPlacement& seat = (*layout_)[static_cast<size_t>(i)];
        DuckObject* duck = DuckObject::Make(field, i, numDucks_, seat);
        field.addObject(*duck);
        duck->attachToObject(*this, BaseFieldObject::ATTACH_TO_CONTAINER);
        duck->placeAtPosition(seat.x, seat.y);
        ducks_.emplace_back(duck);
    }
}

void DucksPieceObject::dropParts() {
    DropPart(bath_.get());
    bath_.reset();
    for (const PooledHandle<DuckObject>& duck : ducks_)
        DropPart(duck.get());
    ducks_.clear();
}

void DucksPieceObject::onRemovedFromField() {
    dropParts();
    CollectorPieceObject::onRemovedFromField();
}

void DucksPieceObject::destroy() {
    // Clears the same parts as onRemovedFromField; after a removal the handles and the list are
    // already empty. The collected effect is only forgotten here, not dropped, since it runs on
    // the field by itself.
    dropParts();
    detachedDuck_.reset();
    CollectorPieceObject::destroy();
}

void DucksPieceObject::dispose() {
    DisposeInto(*this, piece_);
}

void DucksPieceObject::placeAtCellPosition(int32_t row, int32_t column) {
    placeAtBlockCentre(row, column, DuckPlacement::GlobalOffsetX, DuckPlacement::GlobalOffsetY);
}

kestrel::FXWrap* DucksPieceObject::spawn() {
    return runFXWithViewAndContainer("CoverDucks_WaveSpawn");
}

// Works from the back: with 3 ducks, index 2 is read, popped and its seat used for the fly
// direction and the effect position. A block without ducks skips all that and just shakes.
void DucksPieceObject::destroyDuck() {
    if (!ducks_.empty()) {
        const size_t i = ducks_.size() - 1;
        DuckObject* duck = ducks_.back().get();
        // Popped before its flight starts, so neither shake nor dropParts touches the duck that is
        // leaving.
        ducks_.pop_back();
        const DuckPlacement& seat = (*layout_)[i];
        lastDuckFlyDirection_ = seat.flyDirection;
        if (duck != nullptr) {
            duck->markForRemovalAfterFX();
            duck->setDeadFX(duck->runFXWithContainerAndNumber("DuckRemove", lastDuckFlyDirection_));
        }
        // Lowered before shake(), which counts from the ducks that are left.
        --numDucks_;
        if (GameField* f = field()) {
            DuckResources& pictures = f->resources.duckResources();
            if (pictures.duckCollectedShine) {
                EffectObject* shine =
                    f->createEffect(pictures.duckCollectedShine, SortLayer::DucksFlying);
                // The shine sits at the block's own position, while the collected duck below
                // starts at the seat the duck left.
                shine->placeAt(x(), y());
            }
            if (pictures.duckCollected) {
                EffectObject* collected =
                    f->createEffect(pictures.duckCollected, SortLayer::DucksFlying);
                collected->bringToBackground();
                collected->placeAt(x() + seat.x, y() + seat.y);
                // Replaces an earlier effect that was not extracted; that one still plays to its
                // discard.
                detachedDuck_ = EffectHandle(collected);
                static const std::string Discard = "DuckRemoveDiscard";
                collected->setDeadFX(
                    collected->runFXWithContainerAndNumber(Discard, lastDuckFlyDirection_));
            }
        }
    }
    shake();
}

void DucksPieceObject::shake() {
    if (shaking_)
        return;
    // Further hits do not restart the shake until notifyTag clears this flag. It is set before the
    // effects run, so an end tag sent while they start is not overwritten.
    shaking_ = true;
    if (DuckBathObject* bath = bath_.get())
        bath->shake();
    static const std::string Shake = "CoverDucks_shake";
    runFX(Shake);
    // The last duck gets 0 and each one before it 0.05 more: with 3 ducks the values are 0.10,
    // 0.05 and 0. A duck whose handle reads null is skipped, but keeps its place in the count.
    for (size_t i = 0; i < ducks_.size(); ++i)
        if (DuckObject* duck = ducks_[i].get())
            duck->shake(static_cast<double>(numDucks_ - static_cast<int32_t>(i) - 1) * ShakeStep);
}

EffectObject* DucksPieceObject::extractDetachedDuck() {
    EffectObject* collected = detachedDuck_.get();
    detachedDuck_.reset();
    return collected;
}

void DucksPieceObject::runDestroy() {
    setDeadFX(runFXWithViewAndContainer("CoverDucks_Destroy"));
    if (DuckBathObject* bath = bath_.get())
        bath->runDestroy();
}

void DucksPieceObject::notifyTag(const std::string& tag, const std::string& action) {
    // The piece keeps no tag state: only the end of a shake matters.
    if (tag == "shake" && action == "ends")
        shaking_ = false;
}

}  // namespace match3
