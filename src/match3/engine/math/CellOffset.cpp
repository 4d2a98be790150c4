#include "match3/engine/math/CellOffset.h"

#include <deque>
#include <map>
#include <utility>

namespace match3 {

namespace {

// Offsets near the origin are found by index in a table of every row and column within
// Reach, which patterns never leave; far offsets, which only odd configurations make, live
// in an ordered map so that one of them cannot make the table huge. The offsets themselves
// sit in a deque, a handful of allocations for all of them.
constexpr int32_t Reach = 31;
constexpr int32_t Span = 2 * Reach + 1;

// Static, so that it starts zeroed without a pass over it.
const CellOffset* nearOffsets[Span * Span];

struct OffsetCache {
    std::deque<CellOffset> offsets;
    std::map<std::pair<int32_t, int32_t>, const CellOffset*> far;

    const CellOffset* intern(const CellOffset*& slot, int32_t row, int32_t column) {
        if (!slot)
            slot = &offsets.emplace_back(row, column);
        return slot;
    }
};

OffsetCache& cache() {
    static OffsetCache instance;
    return instance;
}

bool nearOrigin(int32_t row, int32_t column) {
    return row >= -Reach && row <= Reach && column >= -Reach && column <= Reach;
}

}  // namespace

const CellOffset* CellOffset::Get(int32_t row, int32_t column) {
    OffsetCache& c = cache();
    if (nearOrigin(row, column))
        return c.intern(nearOffsets[(row + Reach) * Span + column + Reach], row, column);
    return c.intern(c.far[{row, column}], row, column);
}

}  // namespace match3
