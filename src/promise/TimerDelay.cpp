/*
 * Scales to milliseconds and clamps before rounding: 1.2346 gives 1235.
 */
#include "promise/TimerDelay.h"

#include <cmath>

namespace kestrel {

int64_t TimerDelay::FromSeconds(double seconds) {
    constexpr double kMaxMs = 1e15;
    double ms = seconds * 1000.0;
    // Negated so that NaN lands here too.
    if (!(ms > 0))
        return 0;
    if (ms > kMaxMs)
        ms = kMaxMs;
    return std::llround(ms);
}

}  // namespace kestrel
