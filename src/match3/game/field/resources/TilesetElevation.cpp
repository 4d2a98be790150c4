/*
 * Maps a corner mask straight to its array slot, leaving slot 0 unused; the mutable getTile shares
 * the const one's range check.
 */
#include "match3/game/field/resources/TilesetElevation.h"

#include <utility>

namespace match3 {

const TilesetTile* TilesetElevation::getTile(int32_t mask) const {
    if (mask <= 0 || mask >= MaskCount)
        return nullptr;
    return &tiles_[static_cast<size_t>(mask)];
}

TilesetTile* TilesetElevation::getTile(int32_t mask) {
    return const_cast<TilesetTile*>(std::as_const(*this).getTile(mask));
}

}  // namespace match3
