#pragma once
// The view of a layered single-cell blocker: the picture of its family at its level, in the
// variant its cell chooses, drawn at the view type's sort layer.
//
//   view type                value  sort layer          family
//   TYPE_STONE               1      CoverStone 236      "CoverStone"
//   TYPE_BOUND               2      CoverBound 350      "CoverBound" (first level only)
//   TYPE_HONEY               4      CoverHoney 375      "CoverHoney" (+ bee pictures)
//   TYPE_FROZEN              6      CoverFrozen 233     "Frozen"
//   TYPE_FIZZPURPLE          7      CoverFizzPurple 234 "CoverFizzPurple"
//   TYPE_FIZZBLUE            8      CoverFizzBlue 235   "CoverFizzBlue"
//   TYPE_GUM                 11     CoverGum 320        "CoverGum"
//   TYPE_REDBUTTERFLY        12     CoverButterfly 310  "CoverRedButterfly" (+ overlay)
//   TYPE_VIOLETBUTTERFLY     13     CoverButterfly 310  "CoverVioletButterfly" (+ overlay)
//   TYPE_STATUE              14     CoverStatue 220     "CoverStatue"
//   any other                refused: "unknown blocker view kind"
//
// Level 0 is the last layer. The variant is seed mod (variants of the level), the seed a hash
// of the cell, so a blocker keeps its look while it loses layers and in its clones. A level
// past the family's levels draws the field's missing object. A honey with a bee at level 0
// may wake its bee on a nudge; the waking bee is owned by the view. Pooled.

#include <cstdint>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class CoverObjectResources;

class CoverViewBlocker final : public CellLayerView {
public:
    static constexpr int32_t TYPE_STONE = 1;
    static constexpr int32_t TYPE_BOUND = 2;
    static constexpr int32_t TYPE_HONEY = 4;
    static constexpr int32_t TYPE_FROZEN = 6;
    static constexpr int32_t TYPE_FIZZPURPLE = 7;
    static constexpr int32_t TYPE_FIZZBLUE = 8;
    static constexpr int32_t TYPE_GUM = 11;
    static constexpr int32_t TYPE_REDBUTTERFLY = 12;
    static constexpr int32_t TYPE_VIOLETBUTTERFLY = 13;
    static constexpr int32_t TYPE_STATUE = 14;

    static constexpr int32_t SeedSalt = 622038990;

    // The sort layer of a view type; refuses an unknown type.
    static int32_t LayerOf(int32_t viewType);
    // The seed of a cell: never negative.
    static int32_t SeedOf(int32_t row, int32_t column);
    // The variant drawn from a level of n pictures; -1 when n is 0.
    static int32_t VariantOf(int32_t seed, int32_t n);
    static CoverViewBlocker* Make(int32_t viewType, int32_t level, bool bee);

    int32_t kind() const { return kind_; }
    int32_t level() const { return level_; }
    int32_t getLevel() const { return level_; }
    void setLevel(int32_t value) { level_ = value; }
    bool bee() const { return bee_; }
    int32_t seed() const { return seed_; }
    bool cellContents() const { return cellContents_; }
    // One level fewer.
    void decreaseLevel() { --level_; }
    bool pickup() const { return pickup_; }
    void setPickup(bool pickup) { pickup_ = pickup; }
    bool beeAwake() const { return static_cast<bool>(wakingBee_); }
    // Set while a chip, a cats basket or a snake lies under the butterfly.
    bool overlay = false;

    // The picture family of the view type; null for a type without one.
    static const CoverObjectResources* FamilyOf(const GameField& field, int32_t viewType);

    void updateTile(GameField& field, int32_t row, int32_t column) override;
    void updateCellLayerView(GameField& field, double dt) override;
    double nudge(GameField& field) override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    // The same type, level, bee and seed; its other flags start cleared.
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<CoverViewBlocker>;
    CoverViewBlocker() = default;
    ~CoverViewBlocker() override = default;

    void renderBounds(const GameField& field, kestrel::Render2D& render) const;
    void renderBee(const GameField& field, kestrel::Render2D& render) const;
    void endWakingBee();

    int32_t kind_ = 0;
    int32_t level_ = 0;
    int32_t seed_ = 0;
    bool bee_ = false;
    bool pickup_ = false;
    bool cellContents_ = false;
    kestrel::DisplayObjectRef wakingBee_;
};

}  // namespace match3
