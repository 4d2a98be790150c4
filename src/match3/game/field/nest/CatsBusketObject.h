#pragma once
// The object of a cats basket: the basket with its shadow, the fence between its two rows of
// cats, its front piece and up to four cats, each an effect object made when the basket joins
// a field. The colours are read from the engine cover each time, so a basket made after some
// cats left shows only the others. A hit turns each hit cat into a flying cat kept in a record
// for the goal pickups; the records line up with the engine's visits of the hit, also for a
// slot that had no cat to show. The basket shrinks while a live honey cover lies on its cell.
// Pooled.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/resources/FieldResourceCatalogue.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverCatsBusket;
class EffectObject;
class EngineColor;

class CatsBusketObject final : public CellLayerObject {
public:
    static constexpr int32_t SlotCount = 4;
    struct Offset {
        double x;
        double y;
    };
    // Slots 0 and 1 form the back row, 2 and 3 the front row.
    static constexpr std::array<Offset, SlotCount> catsOffsets{
        {{-20, -37}, {22, -37}, {-18, 3}, {19, 3}}};

    struct ScoreCat {
        EffectObject* detached_cat = nullptr;
        const EngineColor* detached_cat_color = nullptr;
        bool detached_cat_mirrored = false;
    };

    static CatsBusketObject* Make(CoverCatsBusket& cover);

    // Slots 1 and 3 show their cat mirrored.
    static bool Mirrored(int32_t slot) { return slot == 1 || slot == 3; }

    EffectObject* busket_shadow() const { return shadow_; }
    void shake_cats();
    // Hit slots outside 0 to 3 are left out; a slot without a sitting cat (none shown, or a
    // colour that is not exact) flies no cat but still gets its record.
    void destroyCatsAtIndices(CoverCatsBusket& cover, const std::vector<int32_t>& hitSlots);
    void destroyCatVisit(CoverCatsBusket& cover, int32_t position);
    // The selected record's colour (null without one) and mirrored flag.
    const EngineColor* detache_cat_color() const;
    bool cat_mirrored() const;
    // The selected record's flying cat, once; null after or without one.
    EffectObject* extract_detached_cat();
    void removeDetachedCats() { forgetFlyingCats(); }
    int32_t delay_timer() const { return delayTimer_; }

    const std::array<EffectObject*, SlotCount>& cats() const { return cats_; }
    const std::vector<ScoreCat>& scoreCats() const { return scoreCats_; }
    EffectObject* fence() const { return fence_; }
    EffectObject* front() const { return front_; }
    bool reduced() const { return reduced_; }

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void prerender() override;
    void destroy() override;
    void dispose() override;
    // The honey check at the loaded cell, then the base.
    void updateTile(int32_t row, int32_t column) override;
    // A part, cat or flying cat disposed by someone else (a field reset) is forgotten.
    void onDisposed(FieldObject& object) override;
    std::string className() const override { return "match3::CatsBusketObject"; }

private:
    friend class kestrel::FreeList<CatsBusketObject>;
    CatsBusketObject() = default;
    ~CatsBusketObject() override = default;

    // An effect of the template at the basket's layer, added and attached in the mode; null
    // without the template.
    EffectObject* part(GameField& field, const FieldResourceCatalogue::Template& effect,
                       int32_t layer, int32_t mode);
    // Every part and cat leaves the field (or is disposed off one); the lists are emptied.
    void dropParts();
    void forgetFlyingCats();
    // Watches the object's disposal; returns it.
    EffectObject* watched(EffectObject* object);

    CoverCatsBusket* cover_ = nullptr;
    std::array<EffectObject*, SlotCount> cats_{};
    EffectObject* shadow_ = nullptr;
    EffectObject* fence_ = nullptr;
    EffectObject* front_ = nullptr;
    // Cats hidden in the basket after their slot was hit; they go with the basket.
    std::vector<EffectObject*> hiddenCats_;
    std::vector<ScoreCat> scoreCats_;
    int32_t currentDestroyedCat_ = -1;
    int32_t delayTimer_ = 0;
    bool isPrerendered_ = false;
    bool reduced_ = false;
};

}  // namespace match3
