#pragma once
// The integer square root the missiles measure flight distances with. Bisection keeps it
// exact on every build (no floating point) and bounds the answer below 65535, so a distance
// squared in hundredths of a cell may run past 32 bits without the root overflowing.

#include <cstdint>

namespace match3 {

struct IntegerSqrt {
    // The exclusive upper bound of every answer.
    static constexpr int64_t Max = 65535;

    // The largest r with r * r <= x, at most Max - 1; 0 for x <= 0.
    static int32_t ISqrt(int64_t x);
};

}  // namespace match3
