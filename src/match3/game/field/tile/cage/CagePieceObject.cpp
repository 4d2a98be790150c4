/*
 * Shows a cage as an empty primary view plus up to three child effect objects, created when the
 * cage joins a field and taken off when it leaves. The object listens to each child, so that
 * onDisposed can drop the pointer when a child goes by itself. destroyLevel handles one lost bar
 * at a time and runDestroy the end of the cage; markCollected must come before runDestroy to hold
 * back the flying panda.
 */
#include "match3/game/field/tile/cage/CagePieceObject.h"

#include "error/Error.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/cage/CagePieceView.h"
#include "match3/game/field/tile/cage/CageResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CagePieceObject>& Pool() {
    return kestrel::FreeList<CagePieceObject>::Shared();
}

constexpr int32_t FlyingPandaLayer = SortLayer::Effect + 50;

}  // namespace

CagePieceObject* CagePieceObject::Make(CoverCagePiece& mainPiece) {
    CagePieceView* view = CagePieceView::Make();
    CagePieceObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->bars_ = mainPiece.level;
    object->collected_ = false;
    // The children have to wait for onAddedToField, because child makes nothing without a field.
    object->back_ = object->panda_ = object->barsPicture_ = nullptr;
    return object;
}

EffectObject* CagePieceObject::child(const kestrel::DisplayTemplatePtr& symbol) {
    GameField* f = field();
    if (!f || !symbol)
        return nullptr;
    EffectObject* effect = f->createEffect(symbol, SortLayer::CoverCage);
    effect->attachToObject(*this, EffectObject::ATTACH_TO_CONTAINER);
    effect->setOffset(0, 0);
    effect->listen(*this);
    return effect;
}

void CagePieceObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    CageResources& resources = field.resources.cageResources();
    back_ = child(resources.base);
    panda_ = child(resources.panda);
    if (bars_ > 0)
        barsPicture_ = child(resources.barsFor(bars_));
}

void CagePieceObject::removeChild(EffectObject*& child) {
    // The pointer is cleared and listening ended before the removal, so that removing the child
    // does not come back through onDisposed. The field is asked first because the child may
    // already have left it.
    EffectObject* gone = child;
    child = nullptr;
    if (!gone)
        return;
    gone->unlisten(*this);
    if (field() && field()->hasObject(*gone))
        field()->removeObject(*gone);
}

void CagePieceObject::onDisposed(FieldObject& object) {
    // Only the pointer that matches is cleared, and the event stops here; an object that is none
    // of the three is left to the base.
    for (EffectObject** child : {&back_, &panda_, &barsPicture_})
        if (&object == *child) {
            *child = nullptr;
            return;
        }
    CellLayerObject::onDisposed(object);
}

void CagePieceObject::onRemovedFromField() {
    // removeChild needs field() to take a child off, so the children go before the base handles
    // the leaving.
    removeChild(back_);
    removeChild(panda_);
    removeChild(barsPicture_);
    CellLayerObject::onRemovedFromField();
}

void CagePieceObject::placeAtCellPosition(int32_t row, int32_t column) {
    const double cell = field() ? field()->constants.CellSize : GameConstants::DefaultCellSize;
    // Column gives x and row gives y: row 2, column 3 lands at x of 3.5 cells and y of 2.5 cells.
    // Off a field the default cell size is used.
    placeAtPosition((column + 0.5) * cell, (row + 0.5) * cell);
}

void CagePieceObject::destroyLevel() {
    // The effect needs the count before the loss. From 3 bars the new picture is barsFor(2) and
    // the effect gets 3; from 1 bar no new picture is made and the back and the panda are
    // destroyed.
    const int32_t old = bars_;
    --bars_;
    if (barsPicture_)
        barsPicture_->stopImmediate();
    removeChild(barsPicture_);
    if (bars_ > 0 && field())
        barsPicture_ = child(field()->resources.cageResources().barsFor(bars_));
    runFXWithContainerAndNumber("Cage_level_destroy", old);
    if (bars_ > 0) {
        runFXWithContainer("Cage_shake");
    } else {
        // Either child may already be gone, so each is tested before it gets its own dead effect.
        if (back_)
            back_->setDeadFX(back_->runFXWithContainer("Cage_back_destroy"));
        if (panda_)
            panda_->setDeadFX(panda_->runFXWithContainer("Cage_panda_destroy"));
    }
}

void CagePieceObject::runDestroy() {
    GameField* f = field();
    if (!collected_ && f) {
        if (const kestrel::DisplayTemplatePtr& flying = f->resources.cageResources().flyingPanda) {
            // The pickup is placed at the cage's position but neither attached, stored nor
            // listened to, so it does not depend on the cage staying on the field.
            EffectObject* pickup = f->createEffect(flying, FlyingPandaLayer);
            pickup->bringToBackground();
            pickup->placeAt(x(), y());
            pickup->setDeadFX(pickup->runFXWithContainer("CagePickupDestroy"));
        }
    }
    setDeadFX(runFXWithContainer("Cage_destroy"));
}

kestrel::FXWrap* CagePieceObject::spawn() {
    return runFXWithContainer("CageWaveSpawn");
}

void CagePieceObject::hideWaveSpawn() {
    if (kestrel::PropTransform2D* container = containerTransform())
        container->alpha.setBase(0);
}

void CagePieceObject::destroy() {
    // Off a field the children were never made or already went with onRemovedFromField.
    back_ = panda_ = barsPicture_ = nullptr;
    CellLayerObject::destroy();
}

void CagePieceObject::dispose() {
    if (!kestrel::FreeList<CagePieceObject>::isLive(this))
        throw kestrel::Error("double free");
    // All clearing has to be done before Give, because from then on Make may hand the object out
    // again.
    destroy();
    Pool().Give(this);
}

}  // namespace match3
