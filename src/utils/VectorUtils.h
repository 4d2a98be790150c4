#pragma once
// In-place reordering of random-access sequences: a shuffle from the platform's random source
// (not reproducible; for visual effects only) and a reversal.

#include <algorithm>
#include <cstddef>
#include <utility>

#include "platform/Platform.h"

namespace kestrel {

class VectorUtils {
public:
    VectorUtils() = delete;

    // For every position in order, swaps it with a position drawn uniformly from the whole
    // sequence, floor(r * n) for a draw r in [0, 1) (clamped to the sequence, so a random
    // source that returns 1 cannot reach past its end).
    template <class Seq>
    static void Shuffle(Seq& v) {
        using std::swap;
        const size_t n = v.size();
        for (size_t i = 0; i < n; ++i) {
            const double r = platform::Platform::random().uniform() * static_cast<double>(n);
            const size_t j = r > 0 ? std::min(static_cast<size_t>(r), n - 1) : 0;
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
