/*
 * Files corners under one cell each, so that the four cells around a point reach the same record,
 * and answers whether a diagonal slide is allowed. Every lookup by cell and side goes through
 * keyOf. An explicit gravity on a corner overrides the borders; otherwise the borders decide.
 */
#include "match3/level/CornerSet.h"

#include <string>

#include "error/Error.h"
#include "match3/level/BorderSet.h"
#include "match3/level/CellCorner.h"
#include "match3/level/ICellCornerVisitor.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"

namespace match3 {

using kestrel::MathExt;

template class RecordMap<CellCorner>;

std::optional<int32_t> CornerSet::keyOf(int32_t row, int32_t column, const Side& side) {
    if (side.straight)
        return std::nullopt;
    // The corner is filed under the cell above left of it; 64-bit so the step never wraps.
    const int64_t r = static_cast<int64_t>(row) + (side.offsetRow < 0 ? -1 : 0);
    const int64_t c = static_cast<int64_t>(column) + (side.offsetColumn < 0 ? -1 : 0);
    // The left-top corner of (3,4) and the right-bottom corner of (2,3) both give (2,3) here. A
    // cell outside the spiral's range gives no key.
    return MathExt::SpiralIndexIfInRange(r, c);
}

CellCorner* CornerSet::findCorner(int32_t row, int32_t column, const Side& side) const {
    // Most fields file no corner; the gravity build asks for four at every cell.
    if (corners_.empty())
        return nullptr;
    const auto key = keyOf(row, column, side);
    return key ? corners_.find(*key) : nullptr;
}

CellCorner& CornerSet::getCorner(int32_t row, int32_t column, const Side& side) {
    const auto key = keyOf(row, column, side);
    // Creating needs a real key, so the cases that findCorner answers with nullptr are errors
    // here.
    if (!key) {
        throw kestrel::RangeError("no corner on side '" + std::string(side.id) + "' of cell (" +
                                  std::to_string(row) + "," + std::to_string(column) + ")");
    }
    return corners_.get(*key, &CellCorner::Make);
}

void CornerSet::removeCorner(int32_t row, int32_t column, const Side& side) {
    if (const auto key = keyOf(row, column, side))
        corners_.remove(*key);
}

void CornerSet::iterate(ICellCornerVisitor& visitor) {
    corners_.visit([&visitor](int32_t key, CellCorner& corner) {
        kestrel::IPair position;
        // The key is turned back into a cell, with the row in x and the column in y.
        MathExt::SpiralToNormal(key, position);
        visitor.visitCorner(position.x, position.y, corner);
    });
}

bool CornerSet::hasDiagonal(const BorderSet& borders, int32_t row, int32_t column,
                            const Side& side) const {
    if (side.straight)
        return false;
    const CellCorner* corner = findCorner(row, column, side);
    // Auto is compared as a whole value, not tested as a bit. A corner with gravity 0 is therefore
    // explicit and blocks all four slides.
    if (!corner || corner->gravity == CellCorner::GRAVITY_AUTO) {
        return (borders.findAutoOutgoingDiagonals(row, column) & side.bit) != 0;
    }
    // Stays 0, and so refuses the slide, unless the side is one of the four below. With gravity 9
    // (1 + 8), only left-top and right-bottom are allowed.
    int32_t bit = 0;
    if (&side == &Side::LeftTop)
        bit = CellCorner::GRAVITY_LEFT_TOP_BIT;
    if (&side == &Side::RightTop)
        bit = CellCorner::GRAVITY_RIGHT_TOP_BIT;
    if (&side == &Side::LeftBottom)
        bit = CellCorner::GRAVITY_LEFT_BOTTOM_BIT;
    if (&side == &Side::RightBottom)
        bit = CellCorner::GRAVITY_RIGHT_BOTTOM_BIT;
    return (corner->gravity & bit) != 0;
}

}  // namespace match3
