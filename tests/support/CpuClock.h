#pragma once
// The CPU time of the calling thread, for the growth tests: time spent waiting for a core on
// a busy machine (the suite runs in parallel) does not count, so a fourfold input compares
// work with work. Where the thread clock is missing (the web build), the steady clock.

#include <chrono>
#include <cstdio>
#include <ctime>

namespace testing_support {

inline double ThreadCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID) && !defined(__EMSCRIPTEN__)
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0)
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How much longer the large input takes than the small one: the best of up to three
// measurements, a shared machine's noise being what a retry forgives, and no more once one
// stays under the bound. Each measurement is printed with the label.
template <class Small, class Large>
double GrowthRatio(const char* label, Small small, Large large, double bound) {
    double ratio = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const double t1 = small();
        const double t4 = large();
        ratio = t4 / t1;
        std::printf("%s: %.0f / %.0f us, ratio %.2f\n", label, t1 * 1e6, t4 * 1e6, ratio);
        if (ratio < bound)
            break;
    }
    return ratio;
}

}  // namespace testing_support
