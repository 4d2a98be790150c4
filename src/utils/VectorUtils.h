#pragma once
// In-place reordering of random-access sequences: a shuffle from the platform's random source
// (not reproducible; for visual effects only) and a reversal.

#include <cstddef>
#include <utility>

#include "math/MathExt.h"

namespace kestrel {

class VectorUtils {
public:
    VectorUtils() = delete;

    // For every position in order, swaps it with a position drawn from the whole sequence
    // (clamped to the sequence, so a random source that returns 1 cannot reach past its end).
    template <class Seq>
    static void Shuffle(Seq& v) {
        using std::swap;
        const size_t n = v.size();
        if (n == 0)
            return;
        const auto last = static_cast<int32_t>(n - 1);
        for (size_t i = 0; i < n; ++i) {
            const auto j = static_cast<size_t>(MathExt::ISat(MathExt::IRandom(0, last), 0, last));
            swap(v[i], v[j]);
        }
    }

    template <class Seq>
    static Seq& Reverse(Seq& v) {
        using std::swap;
        size_t n = v.size();
        for (size_t i = 0; i + 1 < n; ++i, --n)
            swap(v[i], v[n - 1]);
        return v;
    }
};

}  // namespace kestrel
