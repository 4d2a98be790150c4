#include "random/JavaLCG.h"

#include <bit>

namespace kestrel {

void JavaLCG::initialize(int32_t high, int32_t low) {
    if (high == 0) {
        inner_.seed1(low);
    } else if (low == 0) {
        inner_.seed1(high);
    } else {
        inner_.seed2(high, low);
    }
}

int32_t JavaLCG::next(int32_t bits) {
    const auto word = static_cast<uint32_t>(inner_.next());
    if (bits >= 32)
        return static_cast<int32_t>(word);
    if (bits <= 0)
        return 0;
    return static_cast<int32_t>(word >> (32 - bits));
}

int32_t JavaLCG::nextInt(int32_t n) {
    if (n <= 1)
        return 0;
    const auto un = static_cast<uint32_t>(n);
    if ((un & (0u - un)) == un)
        return next(std::countr_zero(un));
    for (;;) {
        const int32_t bits = next(31);
        const int32_t value = bits % n;
        if (static_cast<int64_t>(bits) - value + (n - 1) < (int64_t{1} << 31))
            return value;
    }
}

}  // namespace kestrel
