/*
 * Keeps a bank's number label in step with its cover. onAddedToField puts a text into a circle,
 * wraps the circle in an effect object and attaches that to the bank; hit then copies the cover's
 * level and rewrites the text. The text belongs to the circle inside the label, so label_ and
 * labelTextField_ are always cleared together. labelDestroyed_ is shared by hit and playDestroy,
 * so that between them they start the label's destruction at most once.
 */
#include "match3/game/field/tile/chest/BankObject.h"

#include <utility>

#include "display/text/Text.h"
#include "error/Error.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/chest/ChestView.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

BankObject* BankObject::Make(CoverBank& cover) {
    BankView* view = BankView::Make(cover.level);
    BankObject* object = kestrel::FreeList<BankObject>::Shared().Take();
    object->initializeTile(*view, 0);
    // The cover is only borrowed: hit reads it later, so it must stay alive as long as this object
    // may be hit.
    object->cover_ = &cover;
    object->level_ = cover.level;
    object->label_ = nullptr;
    object->labelTextField_ = nullptr;
    object->labelText_ = std::to_string(cover.level);
    object->labelDestroyed_ = false;
    return object;
}

void BankObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    // Without the circle the bank works unlabelled, and label_ stays null.
    if (!field.resources.aquariumCircle)
        return;
    kestrel::DisplayObjectRef circle = field.resources.aquariumCircle->createInstance();
    if (!circle)
        return;
    auto text = kestrel::DisplayObject::Make<kestrel::Text>(field.resources.aquariumLevelText,
                                                            LabelTextWidth, LabelTextHeight);
    circle->appendChild(text.get());
    labelTextField_ = text.get();
    // This relies on labelTextField_ being set just above, and writes the first number before the
    // label is shown.
    showLevel();
    // The move gives the circle away, so the text must have been appended by now.
    label_ = EffectObject::Make(std::move(circle));
    label_->setLayer(SortLayer::CoverBankLabel);
    label_->placeAt(LabelX, LabelY);
    field.addObject(*label_);
    label_->attachToObject(*this, EffectObject::ATTACH_TO_CONTAINER);
    label_->listen(*this);
}

void BankObject::showLevel() {
    labelText_ = std::to_string(level_);
    if (labelTextField_ == nullptr)
        return;
    // The text is set before its size is read, because centring uses the new size. A text 20 wide
    // and 30 high goes to (-9, -16).
    labelTextField_->setText(labelText_);
    labelTextField_->transform().setPosition(-labelTextField_->width() / 2 + 1,
                                             -labelTextField_->height() / 2 - 1);
}

void BankObject::onDisposed(FieldObject& object) {
    if (&object == label_) {
        label_ = nullptr;
        labelTextField_ = nullptr;
    } else {
        CellLayerObject::onDisposed(object);
    }
}

void BankObject::onRemovedFromField() {
    // The label is kept in a local because the members are cleared and listening ends before the
    // field lets it go; onDisposed then has nothing to handle.
    EffectObject* gone = label_;
    label_ = nullptr;
    labelTextField_ = nullptr;
    if (gone)
        gone->unlisten(*this);
    if (gone && field() && field()->hasObject(*gone))
        field()->removeObject(*gone);
    CellLayerObject::onRemovedFromField();
}

// label_ is used without a test, so callers must check it first.
void BankObject::destroyLabel() {
    labelDestroyed_ = true;
    label_->setLayer(SortLayer::Effect);
    label_->bringToFront();
    label_->runFX("CoverBankLabelDestroy");
}

void BankObject::hit() {
    // Nothing is subtracted here: the cover must already hold the lowered count. From 1 to 0 the
    // label shakes, shows 0 and then starts its destruction. level_ is updated even without a
    // label.
    level_ = cover_ ? cover_->level : level_;
    if (!label_)
        return;
    label_->runFX("CoverBankLabelShake");
    showLevel();
    if (level_ == 0 && !labelDestroyed_)
        destroyLabel();
}

void BankObject::playDestroy() {
    setDeadFX(runFX("CoverBankDestroy"));
    // With 3 coins still owed the label has to be sent off here; at level 0 that is the task of
    // hit.
    if (label_ && level_ > 0 && !labelDestroyed_)
        destroyLabel();
}

void BankObject::hideWaveSpawn() {
    if (label_)
        if (ObjectView* shown = label_->primaryView())
            shown->setAlpha(0);
    CellLayerObject::hideWaveSpawn();
}

void BankObject::notifyTag(const std::string& tag, const std::string& action) {
    if (tag != "#label") {
        CellLayerObject::notifyTag(tag, action);
        return;
    }
    // A "#label" tag ends here even without a label or with another action, and does not reach the
    // base.
    if (!label_)
        return;
    if (action == "spawn")
        label_->runFX("CoverBankLabelSpawn");
    else if (action == "destroy")
        label_->runFX("CoverBankLabelDestroy");
}

void BankObject::destroy() {
    // Only the pointers are dropped; taking the label off the field is the work of
    // onRemovedFromField.
    label_ = nullptr;
    labelTextField_ = nullptr;
    CellLayerObject::destroy();
}

void BankObject::dispose() {
    if (!kestrel::FreeList<BankObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    // An object waiting in the pool must not keep pointing at a cover that may be gone.
    cover_ = nullptr;
    kestrel::FreeList<BankObject>::Shared().Give(this);
}

}  // namespace match3
