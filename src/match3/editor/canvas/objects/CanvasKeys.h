#pragma once
// The keys under which the canvas's sets file the views of cells, borders and grid corners.
// A cell's key is its spiral index. A border is named by a cell and a straight side and
// normalised to the left or top border of a cell (Right moves one column on, Bottom one row
// on), so both cells beside it give one key: twice the spiral index of that cell, plus 1 for a
// vertical border. A corner is named by a cell and a diagonal side and keyed by the spiral
// index of the vertex, the top-left corner of the cell it names, so the four cells around a
// vertex give one key.
//
// The canvas scrolls without bound but shows only cells within the level reader's coordinate
// limit: for any other cell there is no key, and nothing is made there. Keys are 64-bit, so a
// border's doubled index cannot wrap.

#include <cstdint>
#include <optional>

#include "match3/level/Side.h"

namespace match3 {

class CanvasKeys {
public:
    // The largest absolute row or column the canvas shows, the level reader's limit.
    static const int32_t MaxCoordinate;

    static bool IsShown(int32_t row, int32_t column);
    static std::optional<int64_t> Cell(int32_t row, int32_t column);
    // Raises kestrel::Error "invalid side" for a diagonal side.
    static std::optional<int64_t> Border(int32_t row, int32_t column, const Side& side);
    // Raises kestrel::Error "invalid side" for a straight side.
    static std::optional<int64_t> Corner(int32_t row, int32_t column, const Side& side);
};

}  // namespace match3
