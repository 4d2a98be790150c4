/*
 * Stores, reads and visits the liquid records, and works out which way liquid moves through a
 * position. That answer comes from a chain of tests, gravity first and levels second, in which the
 * first mask naming exactly one side wins. neighbourMask supplies the level masks by ranking the
 * neighbours.
 */
#include "match3/level/LiquidCellSet.h"

#include <bit>
#include <limits>

#include "match3/level/BorderSet.h"
#include "match3/level/Cell.h"
#include "match3/level/CellSet.h"
#include "match3/level/CellType.h"
#include "match3/level/ILiquidCellVisitor.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/Side.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

// The header declares this instantiation extern, so other units rely on the code generated here.
template class RecordMap<LiquidCell>;

namespace {

// The side of a mask with exactly one straight side bit, else nullptr.
const Side* single(uint32_t mask) {
    // Rejects an empty mask as well as an ambiguous one: 0 bits or 2 bits both give nullptr.
    if (std::popcount(mask) != 1)
        return nullptr;
    for (const Side* side : Side::PrimaryCW) {
        if (side->bit == mask)
            return side;
    }
    return nullptr;
}

// Left with right and top with bottom.
uint32_t flip(uint32_t mask) {
    return Side::MaskMirror(mask);
}

}  // namespace

LiquidCell* LiquidCellSet::MakeRecord() {
    return LiquidCell::Make();
}

void LiquidCellSet::iterate(ILiquidCellVisitor& visitor) {
    visitCells([&visitor](int32_t row, int32_t column, LiquidCell& record) {
        visitor.visitLiquidCell(row, column, record);
    });
}

void LiquidCellSet::store(kestrel::IStore& store) const {
    store.storeListBegin("cells");
    visitCells([&store](int32_t row, int32_t column, const LiquidCell& record) {
        store.storeListElementBegin();
        store.storeInt("row", row);
        store.storeInt("col", column);
        record.store(store);
        store.storeListElementEnd();
    });
    store.storeListEnd();
}

void LiquidCellSet::read(kestrel::IRead& read) {
    // Without the list the set keeps its records; reading does not clear it first.
    if (!read.beginReadList("cells"))
        return;
    while (read.beginReadListElement()) {
        const int32_t row = read.readInt("row", 0);
        const int32_t column = read.readInt("col", 0);
        getCell(row, column).read(read);
        read.endReadListElement();
    }
    read.endReadList();
}

const Side* LiquidCellSet::getFlowDirection(const CellSet& cells, const BorderSet& borders,
                                            int32_t row, int32_t column) const {
    // Outgoing sides are mirrored so both masks point the same way: gravity leaving only through
    // the bottom gives top. If neither mask is single, their overlap may be, as top and left with
    // top and right give top.
    const uint32_t in = borders.findIngoingGravity(row, column, false);
    if (const Side* side = single(in))
        return side;
    const uint32_t out = flip(borders.findOutgoingGravity(row, column, false));
    if (const Side* side = single(out))
        return side;
    if (const Side* side = single(in & out))
        return side;
    // The gravity tests above work without a record, but comparing levels needs one.
    const LiquidCell* record = findCell(row, column);
    if (!record)
        return nullptr;
    const uint32_t ahead = neighbourMask(cells, row, column, *record, true);
    if (const Side* side = single(ahead))
        return side;
    const uint32_t behind = flip(neighbourMask(cells, row, column, *record, false));
    if (const Side* side = single(behind))
        return side;
    return single(ahead & behind);
}

uint32_t LiquidCellSet::neighbourMask(const CellSet& cells, int32_t row, int32_t column,
                                      const LiquidCell& record, bool higher) const {
    // The worst possible value for the direction asked, so a neighbour of another type beats a
    // wall within rank 1.
    const int32_t wall =
        higher ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    int32_t bestRank = 0;
    int32_t bestValue = -1;
    uint32_t mask = 0;
    for (const Side* side : Side::PrimaryCW) {
        // With -fwrapv a step past the coordinate range wraps far outside the spiral range,
        // where nothing is filed: such a neighbour reads as missing.
        const int32_t r = row + side->offsetRow;
        const int32_t c = column + side->offsetColumn;
        int32_t rank = 0;
        int32_t value = 0;
        if (const LiquidCell* neighbour = findCell(r, c)) {
            if (neighbour->type != record.type) {
                rank = 1;
                value = neighbour->level;
            } else if (higher ? neighbour->level > record.level : neighbour->level < record.level) {
                rank = 2;
                value = neighbour->level;
            }
        } else {
            const Cell* cell = cells.findCell(r, c);
            if (!cell || cell->type == &CellType::Blocked || cell->type == &CellType::Fallthrough) {
                rank = 1;
                value = wall;
            }
        }
        if (rank == 0)
            continue;
        // The nearest level wins within a rank, and ties join their bits. With higher set, level 3
        // here and same-type neighbours top 5, right 4, bottom 4 and left 2, left is skipped, 4
        // beats 5, and the mask is right and bottom.
        const bool better = higher ? value < bestValue : value > bestValue;
        if (rank > bestRank || (rank == bestRank && better)) {
            bestRank = rank;
            bestValue = value;
            mask = side->bit;
        } else if (rank == bestRank && value == bestValue) {
            mask |= side->bit;
        }
    }
    return mask;
}

}  // namespace match3
