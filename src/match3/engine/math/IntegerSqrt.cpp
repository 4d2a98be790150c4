/*
 * Finds an integer square root by halving an interval whose low end always squares to at most x.
 */
#include "match3/engine/math/IntegerSqrt.h"

#include <algorithm>

namespace match3 {

int32_t IntegerSqrt::ISqrt(int64_t x) {
    if (x <= 0)
        return 0;
    int64_t low = 0;
    // Starting at x + 1 lets x = 1 reach 1.
    int64_t high = x < Max ? x + 1 : Max;
    while (high - low > 1) {
        const int64_t middle = low + (high - low) / 2;
        if (middle * middle > x)
            high = middle;
        else
            low = middle;
    }
    return static_cast<int32_t>(low);
}

}  // namespace match3
