/*
 * Looks sides up by id or step with a scan of the eight constants, and spreads side masks to
 * adjacent directions.
 */
#include "match3/level/Side.h"

namespace match3 {

const Side* Side::Find(std::string_view id) {
    for (const Side* side : CW) {
        if (side->id == id)
            return side;
    }
    return nullptr;
}

const Side* Side::ByOffset(int32_t offsetRow, int32_t offsetColumn) {
    if (offsetRow < -1 || offsetRow > 1 || offsetColumn < -1 || offsetColumn > 1)
        return nullptr;
    for (const Side* side : CW) {
        if (side->offsetRow == offsetRow && side->offsetColumn == offsetColumn)
            return side;
    }
    return nullptr;
}

// Rotates the mask one bit each way and joins the results: 1 (right) gives 2 | 128 = 130,
// rightbottom and righttop. A set bit survives only if a neighbour is set.
uint32_t Side::MaskToNeighbours(uint32_t mask) {
    mask &= 255u;
    const uint32_t fromPrevious = ((mask << 1) | (mask >> 7)) & 255u;
    const uint32_t fromNext = ((mask >> 1) | (mask << 7)) & 255u;
    return fromPrevious | fromNext;
}

}  // namespace match3
