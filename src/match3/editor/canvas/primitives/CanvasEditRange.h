#pragma once
// Where the editing primitives may change the level: the positions the level writer accepts.
// A record beyond them would make every later commit, autosave and save fail with
// "coordinate_out_of_range", so a primitive asked to edit there does nothing. A border or a
// corner counts only when every cell beside it lies within.

#include <cstdint>

#include "match3/level/LevelParser.h"
#include "match3/level/Side.h"

namespace match3 {

class CanvasEditRange {
public:
    static bool Contains(int32_t row, int32_t column) {
        constexpr int32_t limit = LevelParser::MAX_COORDINATE;
        return row >= -limit && row <= limit && column >= -limit && column <= limit;
    }
    // The cell and its neighbour across the side (a straight side: the border; a diagonal
    // side: the two opposite cells of the corner, which bound the other two).
    static bool ContainsSide(int32_t row, int32_t column, const Side& side) {
        return Contains(row, column) && Contains(row + side.offsetRow, column + side.offsetColumn);
    }
};

}  // namespace match3
