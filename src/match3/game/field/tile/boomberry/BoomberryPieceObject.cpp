/*
 * Shows a boomberry block as a plate with eight berry objects attached to it. Make records how
 * many berries are lit, onAddedToField creates them with the matching pictures, and activateNext
 * lights the next one in index order. Spawning, despawning and exploding instead visit the berries
 * in a shuffled order, each a small step after the one before. The berries are reached through
 * handles, so loops skip those that are gone, and dropBerries clears them when the piece leaves
 * the field or is destroyed.
 */
#include "match3/game/field/tile/boomberry/BoomberryPieceObject.h"

#include <algorithm>
#include <cmath>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/boomberry/BoomberryPieceView.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/SortLayer.h"
#include "platform/Platform.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// The pool that Make takes from and dispose gives back to; both must use the same one.
kestrel::FreeList<BoomberryPieceObject>& Pool() {
    return kestrel::FreeList<BoomberryPieceObject>::Shared();
}

// A null template gives a bare display object, so a berry without a picture still exists and can
// run its effects.
kestrel::DisplayObjectRef Instance(const kestrel::DisplayTemplatePtr& picture) {
    return picture ? picture->createInstance() : kestrel::DisplayObject::Make();
}

}  // namespace

// Measures from the plate's reference point and scales 228 table units to one cellSize. Berry 0 is
// (204 - 315, 908 - 1028) = (-111, -120) units, which at a cell size of 114 is (-55.5, -60).
// Throws outside 0 to 7.
BoomberryPieceObject::Point BoomberryPieceObject::BerryPosition(int32_t berry, double cellSize) {
    if (berry < 0 || berry >= Berries)
        throw kestrel::Error("a boomberry block has no berry " + std::to_string(berry));
    const Point& p = Offsets[static_cast<size_t>(berry) + 1];
    return {(p.x - Offsets[0].x) / 228 * cellSize, (p.y - Offsets[0].y) / 228 * cellSize};
}

// An odd b shares no factor with 8, so the eight results are all different: a = 5, b = 3 gives 5,
// 0, 3, 6, 1, 4, 7, 2. An even b would repeat some berries and miss others. a and b must not be
// negative, as the remainder would be too and the callers index with it.
std::array<int32_t, BoomberryPieceObject::Berries> BoomberryPieceObject::Order(int32_t a,
                                                                               int32_t b) {
    std::array<int32_t, Berries> order{};
    for (int32_t j = 0; j < Berries; ++j)
        order[static_cast<size_t>(j)] =
            static_cast<int32_t>((static_cast<int64_t>(a) + static_cast<int64_t>(j) * b) % Berries);
    return order;
}

std::array<int32_t, BoomberryPieceObject::Berries> BoomberryPieceObject::randomOrder() const {
    kestrel::platform::IRandomSource& random = kestrel::platform::Platform::random();
    const int32_t a = static_cast<int32_t>(std::floor(random.uniform() * 65535));
    // Setting the lowest bit makes b odd, as Order needs: a draw of 6 becomes 7 and 0 becomes 1.
    const int32_t b = static_cast<int32_t>(std::floor(random.uniform() * 65535)) | 1;
    return Order(a, b);
}

BoomberryPieceObject* BoomberryPieceObject::Make(CoverBoomberryPiece& piece) {
    BoomberryPieceView* view = BoomberryPieceView::Make();
    BoomberryPieceObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->piece_ = &piece;
    if (piece.numActives < 0 || piece.numActives > Berries)
        kestrel::Log.warning("boomberry",
                             "A boomberry block with $(count) active berries shows 0 to 8",
                             kestrel::Record{{"count", piece.numActives}});
    // Keeps the count within the berry array, because activateNext uses it directly as the next
    // berry's index.
    object->numActives_ = std::clamp(piece.numActives, 0, Berries);
    // Empty handles are what make onAddedToField create the berries, so none may stay from an
    // earlier use of the pooled object.
    for (EffectHandle& berry : object->boomberries_)
        berry.reset();
    return object;
}

void BoomberryPieceObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    const double cell = field.constants.CellSize;
    for (int32_t i = 0; i < Berries; ++i) {
        // A berry that is still alive is kept, so adding the piece again does not double it.
        if (boomberries_[static_cast<size_t>(i)].get() != nullptr)
            continue;
        EffectObject* berry = EffectObject::Make(Instance(
            i < numActives_ ? field.resources.boomberryActive : field.resources.boomberryInactive));
        berry->setLayer(SortLayer::CoverBoomberryItems);
        field.addObject(*berry);
        berry->attachToObject(*this, EffectObject::ATTACH_TO_CONTAINER);
        const Point at = BerryPosition(i, cell);
        berry->placeAt(at.x, at.y);
        boomberries_[static_cast<size_t>(i)] = EffectHandle(berry);
    }
}

void BoomberryPieceObject::dropBerries() {
    for (EffectHandle& handle : boomberries_) {
        if (EffectObject* berry = handle.get()) {
            // A berry still listed by its field is removed through that field, so the field does
            // not keep an entry for it; one without a field, or no longer listed there, is
            // disposed directly.
            if (GameField* f = berry->field(); f != nullptr && f->hasObject(*berry))
                f->removeObject(*berry);
            else
                berry->dispose();
        }
        handle.reset();
    }
}

void BoomberryPieceObject::onRemovedFromField() {
    // Runs before the base class lets go of the field, and again from destroy, where the emptied
    // handles leave nothing to do.
    dropBerries();
    CellLayerObject::onRemovedFromField();
}

void BoomberryPieceObject::destroy() {
    dropBerries();
    CellLayerObject::destroy();
}

void BoomberryPieceObject::dispose() {
    // Checked before anything is torn down, so a second dispose throws instead of putting the
    // object into the pool twice.
    if (!kestrel::FreeList<BoomberryPieceObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    piece_ = nullptr;
    // Giving the object back comes last, because the pool may hand it out again from then on.
    Pool().Give(this);
}

// The half cell added to each index gives the middle of the two-by-two block: row 2, column 3 at a
// cell size of 100 lands at (350, 250). Off the field the default cell size stands in.
void BoomberryPieceObject::placeAtCellPosition(int32_t row, int32_t column) {
    const double cell = field() ? field()->constants.CellSize : GameConstants::DefaultCellSize;
    placeAtPosition((column + 0.5) * cell, (row + 0.5) * cell);
}

// The berries are objects with transforms of their own, so each one's base alpha is set to 0 as
// well as the plate's.
void BoomberryPieceObject::hideWaveSpawn() {
    for (EffectHandle& handle : boomberries_)
        if (EffectObject* berry = handle.get())
            berry->viewTransform()->alpha.setBase(0);
    viewTransform()->alpha.setBase(0);
}

void BoomberryPieceObject::activateNext() {
    // With all eight lit, or off the field, the count stays as it is and no effect runs.
    if (numActives_ >= Berries || field() == nullptr)
        return;
    // k is the berry to light and the count is already one higher in the loop. From 3 lit, berry 3
    // changes its picture and transforms, berries 0 to 2 shake as active and 4 to 7 as inactive.
    const int32_t k = numActives_++;
    kestrel::platform::IRandomSource& random = kestrel::platform::Platform::random();
    for (int32_t j = 0; j < Berries; ++j) {
        EffectObject* berry = boomberries_[static_cast<size_t>(j)].get();
        if (berry == nullptr)
            continue;
        if (j == k) {
            berry->replaceEffect(Instance(field()->resources.boomberryActive));
            berry->runFX("BoomberryTransform");
        } else {
            berry->runFXWithNumber(
                j < numActives_ ? "BoomberryShakeActive" : "BoomberryShakeInactive",
                random.uniform() * 0.1);
        }
    }
    runFX("BoomberryPlateShake");
}

void BoomberryPieceObject::charge() {
    runFX("BoomberryCharge");
}

// Sends the berries off in shuffled order while the plate runs its own effect. Their handles are
// kept, so dropBerries still reaches berries in flight if the piece leaves the field.
void BoomberryPieceObject::explode() {
    const std::array<int32_t, Berries> order = randomOrder();
    for (int32_t j = 0; j < Berries; ++j) {
        EffectObject* berry =
            boomberries_[static_cast<size_t>(order[static_cast<size_t>(j)])].get();
        if (berry == nullptr)
            continue;
        // Detached first, so the berry no longer rides on the plate's container; its running
        // animation is then stopped before the explosion effect begins.
        berry->detach();
        berry->notifyTag("#animstate", "stopimmediate");
        if (ObjectView* view = berry->primaryView())
            view->setVisible(true);
        berry->setLayer(SortLayer::BoomberryFlying);
        // The number grows with the place in the shuffled order, not with the berry's index: 0 for
        // the first, 0.015 for the second and 0.105 for the eighth.
        berry->runFXWithNumber("BoomberryExplode", j * StepSeconds);
    }
    runFX("BoomberryPlateDestroy");
}

void BoomberryPieceObject::spawn() {
    const std::array<int32_t, Berries> order = randomOrder();
    for (int32_t j = 0; j < Berries; ++j)
        if (EffectObject* berry =
                boomberries_[static_cast<size_t>(order[static_cast<size_t>(j)])].get())
            berry->runFXWithNumber("BoomberrySpawn", j * StepSeconds);
    runFX("BoomberryPlateSpawn");
}

// The returned effect is the plate's; the berries' effects, started with numbers up to 0.105, are
// not part of it.
kestrel::FXWrap* BoomberryPieceObject::despawn() {
    const std::array<int32_t, Berries> order = randomOrder();
    for (int32_t j = 0; j < Berries; ++j)
        if (EffectObject* berry =
                boomberries_[static_cast<size_t>(order[static_cast<size_t>(j)])].get())
            berry->runFXWithNumber("BoomberryDespawn", j * StepSeconds);
    return runFX("BoomberryPlateDespawn");
}

}  // namespace match3
