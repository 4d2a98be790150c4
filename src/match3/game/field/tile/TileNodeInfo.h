#pragma once
// The fixed values of one cell position, shared by a tile renderer's node and the views of
// that cell: the position and the cell's debris hash, which depends on the position only, so
// a cell's debris piece is the same in every match.

#include <cstdint>

namespace match3 {

struct TileNodeInfo {
    TileNodeInfo() = default;
    TileNodeInfo(int32_t row, int32_t column);

    int32_t row = 0;
    int32_t column = 0;
    // 31 bits.
    int32_t debris = 0;
};

}  // namespace match3
