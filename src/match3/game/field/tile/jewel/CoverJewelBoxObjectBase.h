#pragma once
// The field object of a jewel box's main piece, the base of the big and the small box: the box
// picture (its view), a band in the box's next colour, and one jewel and one shadow per jewel
// left, each at its slot, all hanging on the box's view so that waves and shakes of the box
// carry them. The presenter drives a box through the four operations below; the base versions
// do nothing and answer none.
//
// Held pieces are generation-checked handles: a jewel the field disposed meanwhile reads as
// none. Jewels taken out, their shadows, replaced bands and the lid keep the engine hold while
// their effects play; the box lets go of those still on the field when it leaves the field, so
// they go once their effects end.
//
// Counts from the engine become slots: a count above the kind's slots (or below 0) is clamped,
// with one warning.

#include <cstddef>
#include <cstdint>
#include <string>

#include "display/atlas/DisplayTemplate.h"
#include "match3/game/field/effect/EffectHandle.h"
#include "match3/game/field/tile/CollectorPieceObject.h"

namespace match3 {

class Color;
class CoverJewelBoxPiece;
class EffectObject;
class JewelItem;

class CoverJewelBoxObjectBase : public CollectorPieceObject {
public:
    // A slot's places relative to the box's container, field pixels, and its turn in degrees.
    struct Slot {
        double jewelX, jewelY;
        double shadowX, shadowY;
        double angle;
    };

    // Plays the box's destruction.
    virtual void runDestroy() {}
    // Takes the next jewel out.
    virtual void destroyJewel() {}
    // Switches the jewels to the level colour.
    virtual void recolor(const Color* newColor) { (void)newColor; }
    // The jewel object taken out last and not handed over yet, or none; a second call answers
    // none until another jewel is taken out.
    virtual EffectObject* extractDetachedJewel() { return nullptr; }

    CoverJewelBoxPiece* piece() const { return piece_; }
    EffectObject* band() const { return band_.get(); }
    // The jewel records in creation order.
    size_t jewelCount() const { return count_; }
    const JewelItem& jewelAt(size_t i) const {
        return const_cast<CoverJewelBoxObjectBase*>(this)->record(i);
    }

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void update(double dt) override;
    void destroy() override;
    // A box hides its view, not its container, for a wave's appearing effect.
    void hideWaveSpawn() override { FieldObject::hideWaveSpawn(); }

protected:
    CoverJewelBoxObjectBase() = default;
    ~CoverJewelBoxObjectBase() override = default;

    // What tells the kinds apart.
    virtual size_t slotCount() const = 0;
    virtual int32_t slotOf(int32_t creationIndex) const = 0;
    virtual const Slot& place(int32_t slot) const = 0;
    virtual int32_t jewelLayer(int32_t slot) const = 0;
    virtual int32_t shadowLayer(int32_t slot) const = 0;
    virtual kestrel::DisplayTemplatePtr jewelPicture(const Color* color, int32_t slot) const = 0;
    virtual kestrel::DisplayTemplatePtr shadowPicture(int32_t slot) const = 0;
    virtual kestrel::DisplayTemplatePtr bandPicture(const Color* color) const = 0;
    virtual JewelItem& record(size_t i) = 0;
    // Before the jewels: the small box's lid.
    virtual void buildLid(GameField&, size_t count) { (void)count; }
    virtual void removeLid() {}

    void initializeBox(CoverJewelBoxPiece& piece);
    // The shared steps of the operations.
    EffectObject* takeOutLast();
    void recolorJewels(const Color* newColor);
    void destroyBand();
    EffectObject* takeDetached();
    // The field's missing-object template in place of an empty one.
    kestrel::DisplayTemplatePtr orMissing(kestrel::DisplayTemplatePtr picture,
                                          const std::string& what) const;
    // An effect object around an instance of the picture, on the layer, at (x, y), hanging on
    // this box's view.
    EffectObject* hang(kestrel::DisplayObjectRef picture, int32_t layer, double x, double y);
    const Color* levelColor() const;
    const Color* levelNextColor() const;

    CoverJewelBoxPiece* piece_ = nullptr;
    EffectHandle band_;
    EffectHandle detachedJewel_;
    size_t count_ = 0;

private:
    void buildContents(GameField& field);
    void makeRecord(GameField& field, int32_t creationIndex);
    void createBand();
    void dropContents();
};

}  // namespace match3
