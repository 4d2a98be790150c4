#include "match3/game/field/tile/chest/ChestObject.h"

#include "error/Error.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverChest.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/chest/ChestView.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

ChestObject* ChestObject::Make(CoverChest& cover) {
    ChestView* view = ChestView::Make();
    ChestObject* object = kestrel::FreeList<ChestObject>::Shared().Take();
    object->initializeTile(*view, 0);
    object->cover_ = &cover;
    return object;
}

void ChestObject::dispose() {
    if (!kestrel::FreeList<ChestObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    cover_ = nullptr;
    kestrel::FreeList<ChestObject>::Shared().Give(this);
}

BankObject* BankObject::Make(CoverBank& cover) {
    BankView* view = BankView::Make(cover.level);
    BankObject* object = kestrel::FreeList<BankObject>::Shared().Take();
    object->initializeTile(*view, 0);
    object->cover_ = &cover;
    object->level_ = cover.level;
    object->label_ = nullptr;
    object->labelText_ = std::to_string(cover.level);
    object->labelDestroyed_ = false;
    return object;
}

void BankObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    if (!field.resources.aquariumCircle)
        return;
    label_ = field.createEffect(field.resources.aquariumCircle, SortLayer::CoverBankLabel);
    label_->placeAt(LabelX, LabelY);
    label_->attachToObject(*this, EffectObject::ATTACH_TO_CONTAINER);
    label_->listen(*this);
}

void BankObject::onDisposed(FieldObject& object) {
    if (&object == label_)
        label_ = nullptr;
    else
        CellLayerObject::onDisposed(object);
}

void BankObject::onRemovedFromField() {
    EffectObject* gone = label_;
    label_ = nullptr;
    if (gone)
        gone->unlisten(*this);
    if (gone && field() && field()->hasObject(*gone))
        field()->removeObject(*gone);
    CellLayerObject::onRemovedFromField();
}

void BankObject::destroyLabel() {
    labelDestroyed_ = true;
    label_->setLayer(SortLayer::Effect);
    label_->bringToFront();
    label_->runFX("CoverBankLabelDestroy");
}

void BankObject::hit() {
    level_ = cover_ ? cover_->level : level_;
    if (!label_)
        return;
    label_->runFX("CoverBankLabelShake");
    labelText_ = std::to_string(level_);
    if (level_ == 0 && !labelDestroyed_)
        destroyLabel();
}

void BankObject::playDestroy() {
    setDeadFX(runFX("CoverBankDestroy"));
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
    if (!label_)
        return;
    if (action == "spawn")
        label_->runFX("CoverBankLabelSpawn");
    else if (action == "destroy")
        label_->runFX("CoverBankLabelDestroy");
}

void BankObject::destroy() {
    label_ = nullptr;
    CellLayerObject::destroy();
}

void BankObject::dispose() {
    if (!kestrel::FreeList<BankObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    cover_ = nullptr;
    kestrel::FreeList<BankObject>::Shared().Give(this);
}

}  // namespace match3
