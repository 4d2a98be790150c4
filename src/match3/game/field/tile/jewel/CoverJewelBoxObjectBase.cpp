#include "match3/game/field/tile/jewel/CoverJewelBoxObjectBase.h"

#include <algorithm>

#include "log/Logger.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/jewel/JewelItem.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"

namespace match3 {

namespace {

constexpr const char* Sender = "jewel-box";

kestrel::DisplayObjectRef Instance(const kestrel::DisplayTemplatePtr& picture) {
    return picture ? picture->createInstance() : kestrel::DisplayObject::Make();
}

// Removes the object from its field (which disposes it), or disposes one off any field.
void Drop(EffectObject* effect) {
    if (effect == nullptr)
        return;
    if (GameField* field = effect->field(); field != nullptr && field->hasObject(*effect))
        field->removeObject(*effect);
    else
        effect->dispose();
}

}  // namespace

void CoverJewelBoxObjectBase::initializeBox(CoverJewelBoxPiece& piece) {
    piece_ = &piece;
    band_.reset();
    detachedJewel_.reset();
    count_ = 0;
    held_.clear();
}

const Color* CoverJewelBoxObjectBase::levelColor() const {
    return piece_ && piece_->color ? piece_->color->visualColor : nullptr;
}

const Color* CoverJewelBoxObjectBase::levelNextColor() const {
    const EngineColor* next = piece_ ? piece_->nextColor() : nullptr;
    // A box without a next colour shows its band in its own colour.
    return next ? next->visualColor : levelColor();
}

kestrel::DisplayTemplatePtr CoverJewelBoxObjectBase::orMissing(kestrel::DisplayTemplatePtr picture,
                                                               const std::string& what) const {
    if (picture || field() == nullptr)
        return picture;
    kestrel::Log.warning(Sender,
                         "No picture for the $(what) of $(class); the missing-object "
                         "picture stands in",
                         kestrel::Record{{"what", what}, {"class", className()}});
    return field()->resources.missingTemplate;
}

EffectObject* CoverJewelBoxObjectBase::hang(kestrel::DisplayObjectRef picture, int32_t layer,
                                            double x, double y) {
    EffectObject* effect = EffectObject::Make(std::move(picture));
    effect->setLayer(layer);
    effect->placeAt(x, y);
    field()->addObject(*effect);
    effect->attachToObject(*this, EffectObject::ATTACH_TO_VIEW);
    return effect;
}

void CoverJewelBoxObjectBase::holdUntilLeaving(EffectObject* effect) {
    if (effect == nullptr)
        return;
    // Those gone meanwhile make room, so a long game keeps the list short.
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [](const EffectHandle& h) { return h.get() == nullptr; }),
                held_.end());
    held_.emplace_back(effect);
}

void CoverJewelBoxObjectBase::releaseHeld() {
    for (const EffectHandle& handle : held_)
        if (EffectObject* effect = handle.get())
            effect->onEngineDropsRef();
    held_.clear();
}

void CoverJewelBoxObjectBase::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    buildContents(field);
}

void CoverJewelBoxObjectBase::buildContents(GameField& field) {
    int32_t count = piece_ ? piece_->count : 0;
    const int32_t slots = static_cast<int32_t>(slotCount());
    if (count < 0 || count > slots) {
        kestrel::Log.warning(
            Sender, "$(class) got $(count) jewels; it shows 0 to $(slots)",
            kestrel::Record{{"class", className()}, {"count", count}, {"slots", slots}});
        count = std::clamp(count, 0, slots);
    }
    buildLid(field, static_cast<size_t>(count));
    for (int32_t i = static_cast<int32_t>(count_); i < count; ++i) {
        makeRecord(field, i);
        ++count_;
    }
    createBand();
}

void CoverJewelBoxObjectBase::makeRecord(GameField& field, int32_t creationIndex) {
    JewelItem& item = record(count_);
    item.clear();
    item.owner = this;
    item.index = slotOf(creationIndex);
    item.field = &field;
    item.piece = piece_;
    const Slot& slot = place(item.index);
    item.jewelContainer = kestrel::DisplayObject::Make();
    item.jewelCurrent = Instance(orMissing(jewelPicture(levelColor(), item.index), "jewel"));
    item.jewelContainer->appendChild(item.jewelCurrent.get());
    EffectObject* jewel =
        hang(item.jewelContainer, jewelLayer(item.index), slot.jewelX, slot.jewelY);
    item.jewel = EffectHandle(jewel);
    EffectObject* shadow = hang(Instance(orMissing(shadowPicture(item.index), "shadow")),
                                shadowLayer(item.index), slot.shadowX, slot.shadowY);
    item.shadow = EffectHandle(shadow);
    if (slot.angle != 0) {
        jewel->containerTransform()->angle.setBase(slot.angle);
        shadow->containerTransform()->angle.setBase(slot.angle);
    }
}

void CoverJewelBoxObjectBase::createBand() {
    band_ = EffectHandle(hang(Instance(orMissing(bandPicture(levelNextColor()), "band")),
                              SortLayer::CoverJewelBox, 0, 0));
}

EffectObject* CoverJewelBoxObjectBase::takeOutLast() {
    if (count_ == 0)
        return nullptr;
    JewelItem& item = record(count_ - 1);
    // A fade still running ends at once: the jewel leaves in one colour.
    if (item.jewelFading)
        item.update(JewelItem::FadeTime);
    const Color* color = levelColor();
    const std::string name = color ? std::string(color->getName()) : std::string();
    EffectObject* jewel = item.jewel.get();
    if (jewel != nullptr) {
        jewel->detach();
        jewel->setDeadFX(jewel->runFXWithString("CoverJewel_jewel_destroy", name));
        holdUntilLeaving(jewel);
    }
    if (EffectObject* shadow = item.shadow.get()) {
        shadow->detach();
        shadow->setDeadFX(shadow->runFXWithString("CoverJewel_jewel_shadow_destroy", name));
        holdUntilLeaving(shadow);
    }
    detachedJewel_ = EffectHandle(jewel);
    item.clear();
    --count_;
    return jewel;
}

void CoverJewelBoxObjectBase::recolorJewels(const Color* newColor) {
    for (size_t i = 0; i < count_; ++i) {
        JewelItem& item = record(i);
        item.fadeTo(Instance(orMissing(jewelPicture(newColor, item.index), "jewel")));
    }
    EffectObject* old = band_.get();
    if (old == nullptr || field() == nullptr)
        return;
    createBand();
    old->runFX("CoverJewel_band_replace");
    old->bringToFront();
    holdUntilLeaving(old);
}

void CoverJewelBoxObjectBase::destroyBand() {
    EffectObject* band = band_.get();
    band_.reset();
    if (band == nullptr)
        return;
    band->detach();
    band->setDeadFX(band->runFX("CoverJewel_band_destroy"));
    band->onEngineDropsRef();
}

EffectObject* CoverJewelBoxObjectBase::takeDetached() {
    EffectObject* jewel = detachedJewel_.get();
    detachedJewel_.reset();
    return jewel;
}

void CoverJewelBoxObjectBase::update(double dt) {
    CellLayerObject::update(dt);
    for (size_t i = 0; i < count_; ++i)
        record(i).update(dt);
}

void CoverJewelBoxObjectBase::onRemovedFromField() {
    removeLid();
    Drop(band_.get());
    band_.reset();
    for (size_t i = 0; i < count_; ++i) {
        JewelItem& item = record(i);
        Drop(item.jewel.get());
        Drop(item.shadow.get());
        item.clear();
    }
    count_ = 0;
    releaseHeld();
    CellLayerObject::onRemovedFromField();
}

void CoverJewelBoxObjectBase::destroy() {
    removeLid();
    Drop(band_.get());
    band_.reset();
    for (size_t i = 0; i < count_; ++i) {
        JewelItem& item = record(i);
        Drop(item.jewel.get());
        Drop(item.shadow.get());
        item.clear();
    }
    count_ = 0;
    detachedJewel_.reset();
    releaseHeld();
    CellLayerObject::destroy();
}

}  // namespace match3
