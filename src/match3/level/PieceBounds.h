#pragma once
// How far a piece that spans several cells reaches beyond its anchor cell: a piece anchored
// at (row, column) covers rows row - top .. row + bottom and columns column - left ..
// column + right.

#include <cstdint>

namespace match3 {

class PieceBounds {
public:
    void setSingle() { left = top = right = bottom = 0; }

    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

}  // namespace match3
