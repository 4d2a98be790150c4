/*
 * Ties an aquarium cover of the engine to its picture, its level label and its effects on the
 * field. Make prepares a pooled object without a label; joining the field creates the label for a
 * finite aquarium and registers the object with the manager, and leaving the field undoes both.
 * Hits copy the cover's level into the object, the view and the label, so the three show one
 * number.
 */
#include "match3/game/field/cover/AquariumObject.h"

#include <string>

#include "display/text/Text.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cover/AquariumView.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<AquariumObject>& Pool() {
    return kestrel::FreeList<AquariumObject>::Shared();
}

}  // namespace

AquariumObject* AquariumObject::Make(CoverBound& cover) {
    if (cover.type != CoverBound::TYPE_AQUARIUM)
        throw kestrel::Error("an aquarium object made for cover bound type " +
                             std::to_string(cover.type));
    AquariumView* view = AquariumView::Make(cover.level, cover.infiniteFish, false);
    AquariumObject* object = Pool().Take();
    // A pooled object keeps the values of its last use, so each field is set again here.
    object->initializeTile(*view, 0);
    object->cover_ = &cover;
    object->level_ = cover.level;
    object->infinite_ = cover.infiniteFish;
    object->added_ = false;
    object->shouldShowFish = false;
    object->label_ = nullptr;
    object->labelText_ = nullptr;
    return object;
}

AquariumView* AquariumObject::aquariumView() const {
    return static_cast<AquariumView*>(view());
}

void AquariumObject::createLabel(GameField& field) {
    kestrel::DisplayObjectRef circle = field.resources.aquariumCircle
                                           ? field.resources.aquariumCircle->createInstance()
                                           : kestrel::DisplayObjectRef();
    // Checked before the text is made, as the text needs the circle as its parent and the effect
    // object is built around it.
    if (!circle)
        throw kestrel::KestrelError("empty_effect",
                                    "the aquarium label has no \"Aquarium_circle\"");
    auto text = kestrel::DisplayObject::Make<kestrel::Text>(field.resources.aquariumLevelText,
                                                            LabelTextWidth, LabelTextHeight);
    circle->appendChild(text.get());
    // A plain pointer into the circle's tree. It is valid only while the label lives, so
    // removeLabel clears both pointers together.
    labelText_ = text.get();
    showLevel();
    label_ = EffectObject::Make(std::move(circle));
    label_->setLayer(SortLayer::AquariumLabel);
    label_->placeAt(LabelX, LabelY);
    field.addObject(*label_);
    label_->attachToObject(*this, EffectObject::ATTACH_TO_CONTAINER);
}

void AquariumObject::showLevel() {
    if (labelText_ == nullptr)
        return;
    labelText_->setText(std::to_string(level_));
    // Centres the text on the circle's origin with a nudge of one unit right and one up: a width
    // of 50 and a height of 60 give (-24, -31). Done after setText, since the size may depend on
    // the digits.
    labelText_->transform().setPosition(-labelText_->width() / 2 + 1,
                                        -labelText_->height() / 2 - 1);
}

void AquariumObject::removeLabel() {
    EffectObject* label = label_;
    // Both pointers are cleared before the release, so a second call, such as dispose after
    // leaving the field, finds nothing to do.
    label_ = nullptr;
    labelText_ = nullptr;
    if (label == nullptr)
        return;
    if (GameField* f = label->field())
        f->removeObject(*label);
    else
        label->dispose();
}

void AquariumObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    if (!infinite_)
        createLabel(field);
    field.aquariumManager.registerAquarium(*this);
    // Called while added_ is still false: an endless aquarium that joins a level without the goal
    // takes the empty picture at once, without the effect of turning empty.
    setHasTask(field.aquariumManager.hasTask());
    added_ = true;
}

void AquariumObject::onRemovedFromField() {
    added_ = false;
    // The field is needed for the manager and the label, so both are dealt with before the base
    // class's part of the removal.
    if (GameField* f = field())
        f->aquariumManager.unregisterAquarium(*this);
    removeLabel();
    CellLayerObject::onRemovedFromField();
}

void AquariumObject::setHasTask(bool hasTask) {
    AquariumView* shown = aquariumView();
    if (shown == nullptr)
        return;
    const bool empty = infinite_ && !hasTask;
    // True only on the step from full to empty. A repeated false from the manager finds the view
    // already empty and plays nothing, and a finite aquarium never counts as empty.
    const bool turnsEmpty = empty && !shown->empty();
    shown->setEmpty(empty);
    if (turnsEmpty && added_)
        runFX("CoverAquariumEmpty");
}

void AquariumObject::onHit() {
    changeSide();
    runFX("CoverAquariumShake");
    // The level is read from the cover, not counted down here, so the shown number follows the
    // engine even if it changed by more than one.
    if (cover_ != nullptr)
        level_ = cover_->level;
    if (AquariumView* shown = aquariumView())
        shown->setLevel(level_);
    if (label_ != nullptr) {
        label_->runFX("CoverAquariumLabelShake");
        showLevel();
    }
    shouldShowFish = true;
}

void AquariumObject::showFishFlyOut() {
    shouldShowFish = false;
    runFX("CoverAquariumFishFliesOut");
}

void AquariumObject::playDestroy() {
    // The object's own effect is set as its dead effect; the label's runs beside it and is not
    // waited for through this call.
    setDeadFX(runFX("CoverAquariumDestroy"));
    if (label_ != nullptr)
        label_->runFX("CoverAquariumLabelDestroy");
}

void AquariumObject::hideWaveSpawn() {
    if (label_ != nullptr)
        label_->hideWaveSpawn();
    CellLayerObject::hideWaveSpawn();
}

void AquariumObject::notifyTag(const std::string& tag, const std::string& action) {
    // Tags for the label end here and do not reach the base class, even when there is no label or
    // the action is neither spawn nor destroy.
    if (tag != "#label") {
        CellLayerObject::notifyTag(tag, action);
        return;
    }
    if (label_ == nullptr)
        return;
    if (action == "spawn")
        label_->runFX("CoverAquariumLabelSpawn");
    else if (action == "destroy")
        label_->runFX("CoverAquariumLabelDestroy");
}

void AquariumObject::dispose() {
    if (!kestrel::FreeList<AquariumObject>::isLive(this))
        throw kestrel::Error("double free");
    // The label is a separate object, which the field may still hold, so it is released while this
    // one is still whole.
    removeLabel();
    destroy();
    cover_ = nullptr;
    Pool().Give(this);
}

}  // namespace match3
