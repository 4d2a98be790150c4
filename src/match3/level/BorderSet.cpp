/*
 * Files borders in a map under one integer per edge, so that both cells beside an edge reach the
 * same record. Lookup, creation and removal all go through that key, and iteration turns it back
 * into a cell and a side. The gravity questions build on the lookup: a single side is answered
 * from its filed border or else from the default downward pull, the answers are gathered into side
 * masks, and the diagonal slides are derived from those masks.
 */
#include "match3/level/BorderSet.h"

#include <limits>
#include <string>

#include "error/Error.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellSet.h"
#include "match3/level/ICellBorderVisitor.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"

namespace match3 {

using kestrel::MathExt;

// The header declares this instantiation extern and knows CellBorder only by name; the members are
// generated here, where the type is complete.
template class RecordMap<CellBorder>;

std::optional<int32_t> BorderSet::keyOf(int32_t row, int32_t column, const Side& side) {
    // Left and top borders are filed under the neighbour; 64-bit so the step never wraps.
    int64_t r = row;
    int64_t c = column;
    int64_t low;
    // Sides are compared by address, so only the four shared Side objects match. The left border
    // of (3, 4) becomes the right one of (3, 3), and its top border the bottom one of (2, 4).
    if (&side == &Side::Right) {
        low = 1;
    } else if (&side == &Side::Bottom) {
        low = 0;
    } else if (&side == &Side::Left) {
        c -= 1;
        low = 1;
    } else if (&side == &Side::Top) {
        r -= 1;
        low = 0;
    } else {
        return std::nullopt;
    }
    const auto index = MathExt::SpiralIndexIfInRange(r, c);
    if (!index)
        return std::nullopt;
    // Doubling frees the lowest bit for the side: index 12 gives 24 for the bottom border and 25
    // for the right one. The largest index that fits is 1073741823, whose right border has the key
    // 2147483647.
    const int64_t key = 2 * static_cast<int64_t>(*index) + low;
    if (key > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(key);
}

CellBorder* BorderSet::findBorder(int32_t row, int32_t column, const Side& side) const {
    // Most fields file no border; the gravity questions ask for one at every cell.
    if (borders_.empty())
        return nullptr;
    const auto key = keyOf(row, column, side);
    return key ? borders_.find(*key) : nullptr;
}

CellBorder& BorderSet::getBorder(int32_t row, int32_t column, const Side& side) {
    const auto key = keyOf(row, column, side);
    if (!key) {
        throw kestrel::RangeError("no border on side '" + std::string(side.id) + "' of cell (" +
                                  std::to_string(row) + "," + std::to_string(column) + ")");
    }
    return borders_.get(
        *key, [&side] { return CellBorder::Make(side.direction == &Direction::Vertical); });
}

void BorderSet::removeBorder(int32_t row, int32_t column, const Side& side) {
    if (const auto key = keyOf(row, column, side))
        borders_.remove(*key);
}

void BorderSet::iterate(ICellBorderVisitor& visitor) {
    borders_.visit([&visitor](int32_t key, CellBorder& border) {
        kestrel::IPair position;
        // Reverses the key: 25 >> 1 is index 12, and the set lowest bit means Right. Left and Top
        // are never reported, as their borders are filed under the neighbour.
        MathExt::SpiralToNormal(key >> 1, position);
        const Side& side = (key & 1) ? Side::Right : Side::Bottom;
        visitor.visitBorder(position.x, position.y, side, border);
    });
}

bool BorderSet::hasGravity(int32_t row, int32_t column, const Side& side,
                           bool includeAutoDown) const {
    if (!side.straight)
        return false;
    if (const CellBorder* border = findBorder(row, column, side)) {
        // A filed border decides alone: neither includeAutoDown nor the existence of the cells is
        // looked at, so a border without gravity also switches off the automatic fall.
        const int32_t g = border->gravity;
        if (g == CellBorder::GRAVITY_NONE)
            return false;
        // One record serves both cells, seen from opposite ends. Gravity 1 between (2, 4) and (3,
        // 4) carries out of the top of (3, 4) but not out of the bottom of (2, 4); gravity 2 does
        // the reverse.
        if (&side == &Side::Left || &side == &Side::Top)
            return g == CellBorder::GRAVITY_UP;
        return g != CellBorder::GRAVITY_UP;
    }
    if (&side != &Side::Bottom)
        return false;
    if (includeAutoDown)
        return true;
    // Past the last row there is no cell below.
    if (row == std::numeric_limits<int32_t>::max())
        return false;
    return cells_.findCell(row, column) != nullptr && cells_.findCell(row + 1, column) != nullptr;
}

uint32_t BorderSet::findOutgoingGravity(int32_t row, int32_t column, bool includeAutoDown) const {
    uint32_t mask = 0;
    for (const Side* side : Side::PrimaryCW) {
        if (hasGravity(row, column, *side, includeAutoDown))
            mask |= side->bit;
    }
    return mask;
}

uint32_t BorderSet::findIngoingGravity(int32_t row, int32_t column, bool includeAutoDown) const {
    // A neighbour beyond the coordinate range does not exist and sends nothing.
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    uint32_t mask = 0;
    // Each test asks a neighbour about its side facing this cell: what leaves the bottom of (row -
    // 1, column) enters through the top here.
    if (row != kMin && hasGravity(row - 1, column, Side::Bottom, includeAutoDown))
        mask |= Side::Top.bit;
    if (row != kMax && hasGravity(row + 1, column, Side::Top, includeAutoDown))
        mask |= Side::Bottom.bit;
    if (column != kMin && hasGravity(row, column - 1, Side::Right, includeAutoDown))
        mask |= Side::Left.bit;
    if (column != kMax && hasGravity(row, column + 1, Side::Left, includeAutoDown))
        mask |= Side::Right.bit;
    return mask;
}

uint32_t BorderSet::findAutoOutgoingDiagonals(int32_t row, int32_t column) const {
    // Without a filed border, automatic gravity carries out of every cell across its bottom.
    if (borders_.empty())
        return Side::MaskToNeighbours(Side::Bottom.bit);
    // Automatic gravity is included, so the mask is 0 only where a border filed at the bottom does
    // not carry down. The slides then follow the chips coming in: entering at the top counts as
    // going on towards the bottom.
    const uint32_t out = findOutgoingGravity(row, column, true);
    if (out != 0)
        return Side::MaskToNeighbours(out);
    return Side::MaskToNeighbours(Side::MaskMirror(findIngoingGravity(row, column, true)));
}

}  // namespace match3
