/*
 * Inclusive cell rectangles that can be grown, compared, copied and stored. The empty flag is
 * tested before the bounds are used, since an empty frame may still carry old ones. save and read
 * share the same keys, so they must change together.
 */
#include "match3/level/FieldFrame.h"

#include <algorithm>

#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

void FieldFrame::extend(int32_t row, int32_t column) {
    if (empty) {
        // Replaces leftover bounds, which min and max would otherwise merge into the new frame.
        setFrom(row, column, row, column);
        return;
    }
    minRow = std::min(minRow, row);
    minColumn = std::min(minColumn, column);
    maxRow = std::max(maxRow, row);
    maxColumn = std::max(maxColumn, column);
}

bool FieldFrame::containsFrame(const FieldFrame& frame) const {
    if (frame.empty)
        return true;
    if (empty)
        return false;
    return minRow <= frame.minRow && frame.maxRow <= maxRow && minColumn <= frame.minColumn &&
           frame.maxColumn <= maxColumn;
}

// Bounds are inclusive, so rows 0..2 and 2..4 overlap in row 2.
bool FieldFrame::intersects(const FieldFrame& frame) const {
    if (empty || frame.empty)
        return false;
    return minRow <= frame.maxRow && frame.minRow <= maxRow && minColumn <= frame.maxColumn &&
           frame.minColumn <= maxColumn;
}

// Two empty frames are equal whatever bounds they still hold.
bool FieldFrame::equals(const FieldFrame& frame) const {
    if (frame.empty)
        return empty;
    if (empty)
        return false;
    return minRow == frame.minRow && minColumn == frame.minColumn && maxRow == frame.maxRow &&
           maxColumn == frame.maxColumn;
}

void FieldFrame::copyFrom(const FieldFrame& frame) {
    empty = frame.empty;
    minRow = frame.minRow;
    minColumn = frame.minColumn;
    maxRow = frame.maxRow;
    maxColumn = frame.maxColumn;
}

// Reversed bounds are kept: rows 3..1 contain no cell and make rows() -1, though the frame counts
// as non-empty.
void FieldFrame::setFrom(int32_t r0, int32_t c0, int32_t r1, int32_t c1) {
    minRow = r0;
    minColumn = c0;
    maxRow = r1;
    maxColumn = c1;
    empty = false;
}

void FieldFrame::save(kestrel::IStore& store) const {
    if (empty) {
        // Only empty frames write this flag; read takes its absence as false.
        store.storeBoolean("empty", true);
        return;
    }
    store.storeInt("r0", minRow);
    store.storeInt("c0", minColumn);
    store.storeInt("r1", maxRow);
    store.storeInt("c1", maxColumn);
}

void FieldFrame::read(kestrel::IRead& read) {
    empty = read.readBoolean("empty", false);
    // The old bounds stay in place, unused while the flag is set.
    if (empty)
        return;
    minRow = read.readInt("r0", 0);
    minColumn = read.readInt("c0", 0);
    maxRow = read.readInt("r1", 0);
    maxColumn = read.readInt("c1", 0);
}

}  // namespace match3
