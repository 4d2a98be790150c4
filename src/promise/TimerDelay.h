#pragma once
// Converts a delay in seconds to the milliseconds of a platform timer.

#include <cstdint>

namespace kestrel {

struct TimerDelay {
    // Rounded to the nearest millisecond; NaN and negative delays give 0, and delays beyond
    // about 31,000 years are capped so that a timer's due time never overflows.
    static int64_t FromSeconds(double seconds);
};

}  // namespace kestrel
