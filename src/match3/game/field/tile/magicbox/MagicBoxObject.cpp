/*
 * Keeps the picture of a magic box in step with its cover through four display states: normal,
 * closing, closed and opening. Hits and activity changes come in through increaseHitCount,
 * resetHitCount and updateActive; open and close start a transition, and notifyTag ends it when
 * the effect reports. What arrives during a transition is not queued: notifyTag reads the cover
 * again at the end and, if needed, starts the opposite transition at once. The pieces are held as
 * raw pointers, so a pointer must be cleared when its piece goes.
 */
#include "match3/game/field/tile/magicbox/MagicBoxObject.h"

#include <string>

#include "display/atlas/ParticleEffectTemplate.h"
#include "error/Error.h"
#include "match3/engine/field/cover/CoverMagicBox.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/SpriteObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/magicbox/MagicBoxResources.h"
#include "match3/game/field/tile/magicbox/MagicBoxView.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<MagicBoxObject>& Pool() {
    return kestrel::FreeList<MagicBoxObject>::Shared();
}

// On the face's own transform: every frame's prerender sets the views' alpha from it.
void SetAlpha(SpriteObject* sprite, double alpha) {
    if (sprite)
        sprite->viewTransform()->alpha.setBase(alpha);
}

void Show(SpriteObject* sprite, const kestrel::DisplayObjectRef& picture) {
    if (sprite)
        sprite->setDisplayObject(picture.get());
}

}  // namespace

MagicBoxObject* MagicBoxObject::Make(CoverMagicBox& cover) {
    MagicBoxView* view = MagicBoxView::Make();
    MagicBoxObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    // A pooled object keeps its old values, so its fields are all set here; the pieces are made
    // only in onAddedToField.
    object->cover_ = &cover;
    object->backFace_ = object->frontFace_ = object->lid_ = nullptr;
    object->effectInner_ = object->effectOuter_ = nullptr;
    object->displayState_ = DisplayStateNormal;
    object->displayLayer_ = 0;
    return object;
}

// A box without a cover counts as inactive.
bool MagicBoxObject::active() const {
    return cover_ && cover_->isActive();
}

SpriteObject* MagicBoxObject::sprite(kestrel::DisplayObject* picture, int32_t layer) {
    SpriteObject* made = SpriteObject::Make(picture, layer);
    made->attachToObject(*this, BaseFieldObject::ATTACH_TO_VIEW);
    field()->addObject(*made);
    // Listening brings the call to onDisposed, which clears the pointer kept for this piece.
    made->listen(*this);
    return made;
}

EffectObject* MagicBoxObject::shine(
    const std::shared_ptr<const kestrel::ParticleEffectTemplate>& symbol, const char* name,
    int32_t layer) {
    GameField& f = *field();
    if (!symbol) {
        f.resources.magicBoxResources().shineMissing(name);
        return nullptr;
    }
    EffectObject* made = f.createEffect(symbol, layer);
    made->attachToObject(*this, BaseFieldObject::ATTACH_TO_VIEW);
    made->listen(*this);
    return made;
}

// One hit gives the first pair of shines, two or more the second, and no hits give none. The
// pointers are overwritten, so older shines must be released before this call.
void MagicBoxObject::makeShines() {
    if (!field() || !cover_ || cover_->hitCount <= 0)
        return;
    MagicBoxResources& resources = field()->resources.magicBoxResources();
    const bool first = cover_->hitCount <= 1;
    effectInner_ = first ? shine(resources.effectInner1, "MagicBox_InnerEffect_1",
                                 SortLayer::CoverMagicBoxEffectInner)
                         : shine(resources.effectInner2, "MagicBox_InnerEffect_2",
                                 SortLayer::CoverMagicBoxEffectInner);
    effectOuter_ = shine(first ? resources.effectOuter1 : resources.effectOuter2,
                         "MagicBox_OuterEffect_2", SortLayer::CoverMagicBoxEffectOuter);
}

void MagicBoxObject::releaseShines(const char* effect) {
    for (EffectObject** shine : {&effectInner_, &effectOuter_}) {
        // The pointer is cleared and the listening ended first: the shine plays its last effect on
        // its own, and its end no longer concerns the box.
        EffectObject* gone = *shine;
        *shine = nullptr;
        if (!gone)
            continue;
        gone->unlisten(*this);
        gone->runFX(effect);
        gone->detach();
    }
}

void MagicBoxObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    MagicBoxResources& resources = field.resources.magicBoxResources();
    const bool isActive = active();
    const int32_t hits = cover_ ? cover_->hitCount : 0;
    backFace_ = sprite((hits <= 0 || !isActive ? resources.box1 : resources.box2).get(),
                       SortLayer::CoverMagicBoxBack);
    frontFace_ = sprite(resources.boxFront.get(), SortLayer::CoverMagicBoxFront);
    if (isActive) {
        makeShines();
        displayState_ = DisplayStateNormal;
        displayLayer_ = hits;
    } else {
        // The closed picture stands for the whole box, so the front face is hidden.
        SetAlpha(frontFace_, 0);
        Show(backFace_, resources.boxClosed);
        displayState_ = DisplayStateClosed;
        displayLayer_ = 0;
    }
}

void MagicBoxObject::removeChild(FieldObject* child) {
    if (!child)
        return;
    // Done first, so that the removal does not call back into this box.
    child->unlisten(*this);
    if (field() && field()->hasObject(*child))
        field()->removeObject(*child);
}

void MagicBoxObject::onDisposed(FieldObject& object) {
    if (&object == backFace_)
        backFace_ = nullptr;
    else if (&object == frontFace_)
        frontFace_ = nullptr;
    else if (&object == lid_)
        lid_ = nullptr;
    else if (&object == effectInner_)
        effectInner_ = nullptr;
    else if (&object == effectOuter_)
        effectOuter_ = nullptr;
    else
        CellLayerObject::onDisposed(object);
}

void MagicBoxObject::onRemovedFromField() {
    // The pointers are copied and cleared before anything is removed. The base class comes last,
    // as removeChild still needs field().
    FieldObject* children[] = {backFace_, effectInner_, effectOuter_, frontFace_, lid_};
    backFace_ = frontFace_ = lid_ = nullptr;
    effectInner_ = effectOuter_ = nullptr;
    for (FieldObject* child : children)
        removeChild(child);
    CellLayerObject::onRemovedFromField();
}

// Swaps the back face and the shines for a hit count; the same count again changes nothing. Old
// shines go before makeShines, which would overwrite their pointers and which chooses by the
// cover's hitCount, not by the layer passed here.
void MagicBoxObject::showLayer(int32_t layer) {
    if (displayLayer_ == layer || !field())
        return;
    MagicBoxResources& resources = field()->resources.magicBoxResources();
    releaseShines("MagicBox_end_shine");
    if (layer == 0) {
        Show(backFace_, resources.box1);
    } else {
        Show(backFace_, resources.box2);
        makeShines();
    }
    Show(frontFace_, resources.boxFront);
    displayLayer_ = layer;
}

void MagicBoxObject::activate(int32_t n) {
    // With n = 2 the back face runs "MagicBox_Activate_2_giftbox_body" and the shines
    // "MagicBox_Activate_2_shine".
    const std::string step = "MagicBox_Activate_" + std::to_string(n);
    runFXWithNumber("MagicBox_activate", n);
    if (backFace_)
        backFace_->runFX(step + "_giftbox_body");
    for (EffectObject* shine : {effectInner_, effectOuter_})
        if (shine)
            shine->runFX(step + "_shine");
    if (frontFace_)
        frontFace_->runFX(step + "_giftbox_body2");
}

void MagicBoxObject::increaseHitCount(CoverMagicBox& cover) {
    if (displayState_ != DisplayStateNormal)
        return;
    // The layer goes first, so that the new shines exist when activate runs their effect.
    showLayer(cover.hitCount);
    activate(cover.hitCount);
}

void MagicBoxObject::resetHitCount(CoverMagicBox&) {
    if (displayState_ != DisplayStateNormal)
        return;
    // Here activate goes first: showLayer(0) releases the shines and clears their pointers, after
    // which the activation would no longer reach them.
    activate(3);
    showLayer(0);
}

void MagicBoxObject::open() {
    if (lid_) {
        SpriteObject* released = lid_;
        // Forgotten here, so the next close makes a new lid.
        lid_ = nullptr;
        released->unlisten(*this);
        released->onEngineDropsRef();
        released->allowRemove();
    }
    runFX("MagicBox_open");
    for (SpriteObject* face : {backFace_, frontFace_})
        if (face)
            face->runFX("MagicBox_open_giftbox");
    displayState_ = DisplayStateOpening;
    displayLayer_ = cover_ ? cover_->hitCount : 0;
}

void MagicBoxObject::close() {
    if (!field())
        return;
    MagicBoxResources& resources = field()->resources.magicBoxResources();
    if (!lid_) {
        lid_ = SpriteObject::Make(resources.boxLid.get(), SortLayer::CoverMagicBoxLid);
        lid_->placeAtPosition(0, LidOffsetY);
        lid_->attachToObject(*this, BaseFieldObject::ATTACH_TO_VIEW);
        field()->addObject(*lid_);
        lid_->listen(*this);
    }
    // The lid starts on the layer behind and changes to its own when the effect reports "up".
    lid_->setLayer(SortLayer::CoverMagicBoxLidBehind);
    releaseShines("MagicBox_close_shine");
    Show(backFace_, resources.box1);
    Show(frontFace_, resources.boxFront);
    for (SpriteObject* face : {backFace_, frontFace_})
        if (face)
            face->runFX("MagicBox_close_giftbox");
    lid_->runFX("MagicBox_close_giftbox_lid");
    runFX("MagicBox_close");
    displayState_ = DisplayStateClosing;
    displayLayer_ = 0;
}

void MagicBoxObject::updateActive(CoverMagicBox&, bool isActive) {
    // A change during a transition is dropped here; notifyTag checks active() when the transition
    // ends.
    if (displayState_ == DisplayStateOpening || displayState_ == DisplayStateClosing)
        return;
    if (isActive && displayState_ == DisplayStateClosed)
        open();
    else if (!isActive && displayState_ == DisplayStateNormal)
        close();
}

void MagicBoxObject::notifyTag(const std::string& tag, const std::string& action) {
    if (tag != "lid" || !field())
        return;
    MagicBoxResources& resources = field()->resources.magicBoxResources();
    if (action == "up") {
        if (lid_)
            lid_->setLayer(SortLayer::CoverMagicBoxLid);
    } else if (action == "close") {
        SetAlpha(lid_, 0);
        SetAlpha(frontFace_, 0);
        Show(backFace_, resources.boxClosed);
        // The state is set before open(), which moves it on to opening; the other order would
        // leave the box marked closed while it opens.
        displayState_ = DisplayStateClosed;
        if (active())
            open();
    } else if (action == "open") {
        SetAlpha(frontFace_, 1);
        Show(backFace_, resources.box1);
        // Acts only if the count differs from the one open() recorded: opened at 0 and with 2 hits
        // by now, the box gets box2 and the second pair of shines.
        showLayer(cover_ ? cover_->hitCount : 0);
        displayState_ = DisplayStateNormal;
        if (!active())
            close();
    }
}

void MagicBoxObject::destroy() {
    // Only forgets the pieces; taking them out of the field is done in onRemovedFromField.
    backFace_ = frontFace_ = lid_ = nullptr;
    effectInner_ = effectOuter_ = nullptr;
    CellLayerObject::destroy();
}

void MagicBoxObject::dispose() {
    // Checked before anything else, so that a second dispose cannot put the object in the pool
    // twice.
    if (!kestrel::FreeList<MagicBoxObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    cover_ = nullptr;
    Pool().Give(this);
}

}  // namespace match3
