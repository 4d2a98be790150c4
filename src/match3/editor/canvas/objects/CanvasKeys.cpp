/*
 * Turns a cell, border or corner into one integer by moving it to a canonical cell or vertex and
 * taking its spiral index. Nothing in a key tells which kind it is, so keys of different kinds
 * must not share a set.
 */
#include "match3/editor/canvas/objects/CanvasKeys.h"

#include "error/Error.h"
#include "match3/level/LevelParser.h"
#include "math/MathExt.h"

namespace match3 {

const int32_t CanvasKeys::MaxCoordinate = LevelParser::MAX_COORDINATE;

// The limit plus one (a normalised border or a vertex) must stay inside the spiral index.
static_assert(LevelParser::MAX_COORDINATE < kestrel::MathExt::SpiralMaxCoordinate);

bool CanvasKeys::IsShown(int32_t row, int32_t column) {
    // Comparing with both signs avoids taking an absolute value, which would overflow for the
    // smallest int32.
    return row >= -MaxCoordinate && row <= MaxCoordinate && column >= -MaxCoordinate &&
           column <= MaxCoordinate;
}

std::optional<int64_t> CanvasKeys::Cell(int32_t row, int32_t column) {
    if (!IsShown(row, column))
        return std::nullopt;
    return kestrel::MathExt::NormalToSpiral(row, column);
}

std::optional<int64_t> CanvasKeys::Border(int32_t row, int32_t column, const Side& side) {
    if (!side.straight)
        throw kestrel::Error("invalid side");
    if (!IsShown(row, column))
        return std::nullopt;
    // The right border of (2, 3) becomes the left border of (2, 4), its bottom one the top of (3,
    // 3). The range check comes first, so the shifted coordinate may exceed the limit by one.
    if (&side == &Side::Right)
        ++column;
    else if (&side == &Side::Bottom)
        ++row;
    const int64_t spiral = kestrel::MathExt::NormalToSpiral(row, column);
    return spiral * 2 + (side.offsetColumn != 0 ? 1 : 0);
}

std::optional<int64_t> CanvasKeys::Corner(int32_t row, int32_t column, const Side& side) {
    if (side.straight)
        throw kestrel::Error("invalid side");
    if (!IsShown(row, column))
        return std::nullopt;
    // Maps an offset of -1 to 0 and 1 to 1: the bottom-right corner of (2, 3) is vertex (3, 4).
    return kestrel::MathExt::NormalToSpiral(row + (side.offsetRow + 1) / 2,
                                            column + (side.offsetColumn + 1) / 2);
}

}  // namespace match3
