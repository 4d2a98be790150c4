/*
 * Fills in a cell's position and hashes it, with the sign bit masked off.
 */
#include "match3/game/field/tile/TileNodeInfo.h"

#include "math/MathExt.h"

namespace match3 {

TileNodeInfo::TileNodeInfo(int32_t row, int32_t column)
    : row(row),
      column(column),
      debris(kestrel::MathExt::Mix(row, column, 1582439522) & 0x7FFFFFFF) {}

}  // namespace match3
