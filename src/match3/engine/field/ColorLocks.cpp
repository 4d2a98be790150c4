#include "match3/engine/field/ColorLocks.h"

namespace match3 {

void ColorLocks::lock(int32_t colorMask) {
    uint32_t mask = static_cast<uint32_t>(colorMask);
    for (size_t i = 0; mask != 0 && i < counts_.size(); ++i, mask >>= 1) {
        if (mask & 1u)
            ++counts_[i];
    }
}

bool ColorLocks::unlock(int32_t colorMask) {
    bool reachedZero = false;
    uint32_t mask = static_cast<uint32_t>(colorMask);
    for (size_t i = 0; mask != 0 && i < counts_.size(); ++i, mask >>= 1) {
        if (mask & 1u) {
            --counts_[i];
            reachedZero = reachedZero || counts_[i] == 0;
        }
    }
    return reachedZero;
}

int32_t ColorLocks::mask() const {
    int32_t mask = 0;
    for (size_t i = 0; i < counts_.size(); ++i) {
        if (counts_[i] != 0)
            mask |= 1 << i;
    }
    return mask;
}

}  // namespace match3
