#pragma once
// A row/column offset from a cell (rows grow downward). Get hands out one interned instance
// per pair, so offsets from patterns compare by identity; the constructor makes private
// offsets that are not interned.

#include <cstdint>

namespace match3 {

class CellOffset {
public:
    constexpr CellOffset(int32_t row, int32_t column) : row(row), column(column) {}

    // The interned offset of (row, column); the same instance for every call with that pair.
    static const CellOffset* Get(int32_t row, int32_t column);

    const int32_t row;
    const int32_t column;
};

}  // namespace match3
