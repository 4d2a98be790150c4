#pragma once
// The view of a road tile, built or broken, at the layer TileRoad. It draws the road tileset's
// level-0 piece for the sides it joins (its connection mask: left 1, right 2, top 4, bottom 8;
// all four until the first tile update, nothing at 0) and, for one road in five, a debris piece
// chosen once at creation. What is drawn does not depend on the built flag. Pooled.

#include <cstdint>

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class RoadTile;

class TileViewRoad final : public CellLayerView {
public:
    static constexpr int32_t MaskLeft = 1;
    static constexpr int32_t MaskRight = 2;
    static constexpr int32_t MaskTop = 4;
    static constexpr int32_t MaskBottom = 8;
    // Variants are drawn from 0 to this, inclusive.
    static constexpr int32_t MaxVariant = 16777215;

    // The variant draws from the platform's random source.
    static TileViewRoad* Make(bool built);
    // The connection mask of the road at the cell: a side joins when either road walks toward
    // the other; a side without a road next to it never joins.
    static int32_t ConnectionMask(GameField& field, int32_t row, int32_t column);

    bool built() const { return built_; }
    void setBuilt(bool built) { built_ = built; }
    // The engine reports the road repaired.
    void repair() { built_ = true; }
    int32_t mask() const { return mask_; }
    // 0 for no debris piece.
    int32_t variant() const { return variant_; }

    void updateTile(GameField& field, int32_t row, int32_t column) override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<TileViewRoad>;
    TileViewRoad() = default;
    ~TileViewRoad() override = default;

    bool built_ = false;
    int32_t mask_ = 15;
    int32_t variant_ = 0;
};

}  // namespace match3
