#pragma once
// One elevation of a tileset: a tile per corner mask 1 to 15 (mask 0 has no tile).

#include <array>
#include <cstdint>

#include "match3/game/field/resources/TilesetTile.h"

namespace match3 {

class TilesetElevation {
public:
    static constexpr int32_t MaskCount = 16;

    // The tile of mask 1 to 15; null for 0 and for masks outside the list.
    const TilesetTile* getTile(int32_t mask) const;
    TilesetTile* getTile(int32_t mask);

private:
    std::array<TilesetTile, MaskCount> tiles_;
};

}  // namespace match3
