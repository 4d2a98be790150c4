#pragma once
// The field object of a cage, made for its main piece (the other three pieces are loader
// objects): a back, the panda and the picture of the bars left, each a child effect object
// that follows the cage's container. Every bar lost swaps the bars picture and shakes the
// cage; the last one plays the back's and the panda's destruction instead. A cage that goes
// without having been counted as score releases a flying panda. Pooled.

#include <cstdint>
#include <string>

#include "display/atlas/DisplayTemplate.h"
#include "match3/game/field/chip/CellLayerObject.h"

namespace kestrel {
template <class T>
class FreeList;
class FXWrap;
}  // namespace kestrel

namespace match3 {

class CoverCagePiece;
class EffectObject;

class CagePieceObject final : public CellLayerObject {
public:
    static CagePieceObject* Make(CoverCagePiece& mainPiece);

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    // The centre of the 2 x 2 block whose top-left cell is given; neither tells the view nor
    // queues a tile update.
    void placeAtCellPosition(int32_t row, int32_t column) override;
    // One bar lost: the bars picture of the new count ("Cage_level_destroy" with the old
    // count), then "Cage_shake", or with no bar left the back's and the panda's destruction.
    void destroyLevel();
    void markCollected() { collected_ = true; }
    // The flying panda ("CagePickupDestroy") unless collected, then "Cage_destroy" as the
    // cage's dead effect.
    void runDestroy();
    // "CageWaveSpawn" with the container; its animation handle.
    kestrel::FXWrap* spawn();
    void hideWaveSpawn() override;
    // A child that went on its own is forgotten.
    void onDisposed(FieldObject& object) override;
    void destroy() override;
    void dispose() override;

    int32_t bars() const { return bars_; }
    bool collected() const { return collected_; }
    EffectObject* back() const { return back_; }
    EffectObject* panda() const { return panda_; }
    EffectObject* barsPicture() const { return barsPicture_; }

    std::string className() const override { return "match3::CagePieceObject"; }

private:
    friend class kestrel::FreeList<CagePieceObject>;
    CagePieceObject() = default;
    ~CagePieceObject() override = default;

    // An effect object over a fresh instance of the template at the cage's layer, on the
    // field, following the cage; none off a field or without a template.
    EffectObject* child(const kestrel::DisplayTemplatePtr& symbol);
    void removeChild(EffectObject*& child);

    int32_t bars_ = 0;
    bool collected_ = false;
    EffectObject* back_ = nullptr;
    EffectObject* panda_ = nullptr;
    EffectObject* barsPicture_ = nullptr;
};

}  // namespace match3
