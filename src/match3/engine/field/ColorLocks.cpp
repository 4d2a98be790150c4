/*
 * Counts locks per colour slot and keeps a bitmask of the slots whose count is not 0; change and
 * fill update both together.
 */
#include "match3/engine/field/ColorLocks.h"

namespace match3 {

void ColorLocks::lock(int32_t colorMask) {
    uint32_t mask = static_cast<uint32_t>(colorMask);
    for (size_t i = 0; mask != 0 && i < counts_.size(); ++i, mask >>= 1) {
        if (mask & 1u)
            change(i, 1);
    }
}

// Each unlock must match an earlier lock, since a count below 0 also reads as locked. With counts
// of 2 and 1, unlocking both colours leaves 1 and 0 and returns true.
bool ColorLocks::unlock(int32_t colorMask) {
    bool reachedZero = false;
    uint32_t mask = static_cast<uint32_t>(colorMask);
    for (size_t i = 0; mask != 0 && i < counts_.size(); ++i, mask >>= 1) {
        if (mask & 1u) {
            change(i, -1);
            reachedZero = reachedZero || counts_[i] == 0;
        }
    }
    return reachedZero;
}

void ColorLocks::fill(int32_t count) {
    counts_.fill(count);
    mask_ = count != 0 ? (1 << SlotCount) - 1 : 0;
}

void ColorLocks::change(size_t slot, int32_t delta) {
    counts_[slot] += delta;
    if (counts_[slot] != 0)
        mask_ |= 1 << slot;
    else
        mask_ &= ~(1 << slot);
}

}  // namespace match3
