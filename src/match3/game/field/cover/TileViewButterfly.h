#pragma once
// The butterflies' tiled ground under a butterfly: a tiled view of type 11 (red) or 12
// (violet) on the colour's tile renderer that stays at sort layer ButterflyTiles whatever
// level it is given, and ignores being placed in a cell (the renderer's node is the
// butterfly object's). Its clone takes over the tiled view's clone data. Pooled.

#include <cstdint>

#include "match3/game/field/tile/TiledView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class TileViewButterfly final : public TiledView {
public:
    static TileViewButterfly* Make(TileRenderer& renderer, int32_t tiledType, int32_t layer,
                                   int32_t level);

    void update_level(int32_t level);
    void onPlacedInCellPosition(int32_t row, int32_t column) override;
    ObjectView* clone() const override;
    // A second dispose is refused ("double free").
    void dispose() override;

private:
    friend class kestrel::FreeList<TileViewButterfly>;
    TileViewButterfly() = default;
    ~TileViewButterfly() override = default;
};

}  // namespace match3
