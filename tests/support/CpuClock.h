#pragma once
// The CPU time of the calling thread, for the growth tests: time spent waiting for a core on
// a busy machine (the suite runs in parallel) does not count, so a fourfold input compares
// work with work. Where the thread clock is missing (the web build), the steady clock.

#include <chrono>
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

}  // namespace testing_support
