/*
 * Enlarges the list's storage and points its raw pointers into the new room.
 */
#include "match3/engine/field/TouchedCellList.h"

#include <algorithm>

namespace match3 {

void TouchedCellList::grow(size_t n) {
    // Counted before the resize, which may move the storage end_ points into.
    const size_t count = size();
    room_.resize(std::max({room_.size() * 2, count + n, size_t{64}}));
    end_ = room_.data() + count;
    limit_ = room_.data() + room_.size();
}

}  // namespace match3
