#pragma once
// The bounds of the active frame a distance field was initialised with, and the row-major
// index of a position inside it.

#include <cstddef>
#include <cstdint>

#include "match3/level/FieldFrame.h"

namespace match3 {

class GridFrame {
public:
    // Takes the frame's bounds and answers its area (0 for an empty frame).
    size_t assign(const FieldFrame& frame) {
        minRow = frame.minRow;
        minCol = frame.minColumn;
        maxRow = frame.isEmpty() ? frame.minRow - 1 : frame.maxRow;
        maxCol = frame.isEmpty() ? frame.minColumn - 1 : frame.maxColumn;
        return maxRow < minRow ? 0
                               : static_cast<size_t>(maxRow - minRow + 1) *
                                     static_cast<size_t>(maxCol - minCol + 1);
    }
    size_t area() const {
        return maxRow < minRow || maxCol < minCol ? 0
                                                  : static_cast<size_t>(maxRow - minRow + 1) *
                                                        static_cast<size_t>(maxCol - minCol + 1);
    }
    bool inside(int32_t row, int32_t column) const {
        return row >= minRow && row <= maxRow && column >= minCol && column <= maxCol;
    }
    size_t indexOf(int32_t row, int32_t column) const {
        return static_cast<size_t>(row - minRow) * static_cast<size_t>(maxCol - minCol + 1) +
               static_cast<size_t>(column - minCol);
    }

    int32_t minRow = 0;
    int32_t minCol = 0;
    int32_t maxRow = -1;
    int32_t maxCol = -1;
};

}  // namespace match3
