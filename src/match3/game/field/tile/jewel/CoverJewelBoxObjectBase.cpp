/*
 * Builds and runs the contents of a jewel box: a band, and a jewel with its shadow for each jewel
 * the engine piece counts. Contents are made when the box joins a field, since pictures and effect
 * objects come through the field, and dropped when it leaves or is destroyed. The first count_
 * records are the live ones; building appends at that end and a hit removes from it, so the other
 * records never move. Parts that leave are detached, given a closing effect and released to finish
 * on their own.
 */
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

// An empty template gives a bare display object, so callers can append or hang the result without
// a null test.
kestrel::DisplayObjectRef Instance(const kestrel::DisplayTemplatePtr& picture) {
    return picture ? picture->createInstance() : kestrel::DisplayObject::Make();
}

}  // namespace

// Clears what a pooled box may keep from its last use. Nothing is shown yet: the contents wait for
// onAddedToField.
void CoverJewelBoxObjectBase::initializeBox(CoverJewelBoxPiece& piece) {
    initializeCollector();
    piece_ = &piece;
    band_.reset();
    detachedJewel_.reset();
    count_ = 0;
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

// The box must be on a field, as field() is used here without a test; recolorJewels checks it
// before it gets this far.
EffectObject* CoverJewelBoxObjectBase::hang(kestrel::DisplayObjectRef picture, int32_t layer,
                                            double x, double y) {
    EffectObject* effect = EffectObject::Make(std::move(picture));
    effect->setLayer(layer);
    effect->placeAt(x, y);
    field()->addObject(*effect);
    effect->attachToObject(*this, EffectObject::ATTACH_TO_VIEW);
    return effect;
}

void CoverJewelBoxObjectBase::onAddedToField(GameField& field) {
    // The base step comes first because building the contents relies on field().
    CollectorPieceObject::onAddedToField(field);
    buildContents(field);
}

void CoverJewelBoxObjectBase::buildContents(GameField& field) {
    int32_t count = piece_ ? piece_->count : 0;
    const int32_t slots = static_cast<int32_t>(slotCount());
    if (count < 0 || count > slots) {
        kestrel::Log.warning(
            Sender, "$(class) got $(count) jewels; it shows 0 to $(slots)",
            kestrel::Record{{"class", className()}, {"count", count}, {"slots", slots}});
        // With nine slots, a count of 12 shows 9 jewels and -1 shows none; unclamped, slotOf and
        // record would be asked for places that do not exist.
        count = std::clamp(count, 0, slots);
    }
    buildLid(field, static_cast<size_t>(count));
    // Starts at count_, which is 0 after initializeBox or dropContents, so record number and
    // creation index stay equal.
    for (int32_t i = static_cast<int32_t>(count_); i < count; ++i) {
        makeRecord(field, i);
        ++count_;
    }
    createBand();
}

void CoverJewelBoxObjectBase::makeRecord(GameField& field, int32_t creationIndex) {
    // The record is chosen by creation order, while item.index is the slot on screen; the two
    // usually differ.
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
    // Jewel and shadow turn together. The big box's slots all have angle 0 and skip this.
    if (slot.angle != 0) {
        jewel->containerTransform()->angle.setBase(slot.angle);
        shadow->containerTransform()->angle.setBase(slot.angle);
    }
}

// Overwrites band_ without touching the band it held, so a caller replacing a band must fetch the
// old one first.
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
    // Names made once: every hit takes a jewel out.
    static const std::string JewelLeaves = "CoverJewel_jewel_destroy";
    static const std::string ShadowLeaves = "CoverJewel_jewel_shadow_destroy";
    const Color* color = levelColor();
    const std::string name = color ? std::string(color->getName()) : std::string();
    EffectObject* jewel = item.jewel.get();
    // The field may have disposed the jewel already. The record is removed all the same, so the
    // count follows the hits and not the objects still alive.
    if (jewel != nullptr) {
        // Detached before its effect starts, so that later shakes of the box do not move the
        // leaving jewel.
        jewel->detach();
        jewel->setDeadFX(jewel->runFXWithString(JewelLeaves, name));
        holdUntilLeaving(jewel);
    }
    if (EffectObject* shadow = item.shadow.get()) {
        shadow->detach();
        shadow->setDeadFX(shadow->runFXWithString(ShadowLeaves, name));
        holdUntilLeaving(shadow);
    }
    // Replaces a jewel taken out earlier and not yet handed over. If this jewel was gone,
    // takeDetached then answers none.
    detachedJewel_ = EffectHandle(jewel);
    item.clear();
    --count_;
    return jewel;
}

// The jewels take newColor, but the new band reads its colour from the piece, so the piece must
// already be in its new state when this is called.
void CoverJewelBoxObjectBase::recolorJewels(const Color* newColor) {
    for (size_t i = 0; i < count_; ++i) {
        JewelItem& item = record(i);
        item.fadeTo(Instance(orMissing(jewelPicture(newColor, item.index), "jewel")));
    }
    // Fetched before createBand overwrites the handle. With no live band, as after destroyBand,
    // the jewels alone change.
    EffectObject* old = band_.get();
    if (old == nullptr || field() == nullptr)
        return;
    createBand();
    old->runFX("CoverJewel_band_replace");
    // The new band was added later; bringing the old one forward lets its replace effect play over
    // it.
    old->bringToFront();
    holdUntilLeaving(old);
}

void CoverJewelBoxObjectBase::destroyBand() {
    EffectObject* band = band_.get();
    // Cleared at once, so a second call finds no band and does nothing.
    band_.reset();
    if (band == nullptr)
        return;
    band->detach();
    // The closing effect is set before the hold is dropped, so the band has an effect to finish
    // on. It is released here directly and not kept among the parts held until leaving.
    band->setDeadFX(band->runFX("CoverJewel_band_destroy"));
    band->onEngineDropsRef();
}

EffectObject* CoverJewelBoxObjectBase::takeDetached() {
    EffectObject* jewel = detachedJewel_.get();
    detachedJewel_.reset();
    return jewel;
}

void CoverJewelBoxObjectBase::update(double dt) {
    CollectorPieceObject::update(dt);
    // Records from count_ up are cleared and have nothing to advance.
    for (size_t i = 0; i < count_; ++i)
        record(i).update(dt);
}

// The lid, the band and the jewels with their shadows leave; those taken out go once their
// effects end.
void CoverJewelBoxObjectBase::dropContents() {
    removeLid();
    DropPart(band_.get());
    band_.reset();
    for (size_t i = 0; i < count_; ++i) {
        JewelItem& item = record(i);
        DropPart(item.jewel.get());
        DropPart(item.shadow.get());
        item.clear();
    }
    // Back to 0, so a second pass, such as destroy after removal from the field, finds no jewels,
    // and a box added again builds from its first record.
    count_ = 0;
    releaseHeld();
}

void CoverJewelBoxObjectBase::onRemovedFromField() {
    dropContents();
    CollectorPieceObject::onRemovedFromField();
}

void CoverJewelBoxObjectBase::destroy() {
    dropContents();
    // Forgotten here but not in onRemovedFromField, so a jewel taken out can still be handed over
    // after the box has left the field.
    detachedJewel_.reset();
    CollectorPieceObject::destroy();
}

}  // namespace match3
