#pragma once
// An immutable (row, column) pair with one shared instance per pair, so coordinates compare
// and key maps by identity. Instances are kept for the whole run.

#include <cstdint>

namespace match3 {

class Coord {
public:
    static const Coord& Get(int32_t row, int32_t column);

    const int32_t row;
    const int32_t column;

    Coord(const Coord&) = delete;
    Coord& operator=(const Coord&) = delete;

private:
    friend class CoordTable;
    Coord(int32_t row, int32_t column) : row(row), column(column) {}
};

}  // namespace match3
