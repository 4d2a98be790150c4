/*
 * Tabulates how long an accelerating arrow takes for each successive cell, then answers time and
 * distance queries in integers. Solving first bisects for the time constant, then chains one-cell
 * falls, each starting at the arrival velocity of the one before. The lookups rely on
 * cumulativeTime holding one entry more than samples.
 */
#include "match3/engine/math/TimeDragEquation.h"

#include <cmath>

#include "match3/engine/math/DeterministicMath.h"
#include "match3/engine/math/DragEquation.h"

namespace match3 {

namespace {

int32_t roundHalfUp(double x) {
    return static_cast<int32_t>(std::floor(x + 0.5));
}

}  // namespace

void TimeDragEquation::unsafeSolve(double maxTime, double minTime, int32_t samplesCount,
                                   int32_t divisorT) {
    const double vt = 1 / minTime;
    // The time constant with which the arrow covers exactly one cell in maxTime.
    double lo = 0;
    double hi = 10;
    while (hi - lo > 1e-8) {
        const double mid = (hi + lo) * 0.5;
        const double d = vt * maxTime + vt * mid * (DeterministicMath::exp(-maxTime / mid) - 1);
        // A larger time constant means slower acceleration and less distance, so covering more
        // than one cell raises the lower end.
        if (d > 1)
            lo = mid;
        else
            hi = mid;
    }
    const double tau = (hi + lo) * 0.5;

    samples.clear();
    cumulativeTime.clear();
    cumulativeTime.push_back(0);
    double v = 0;
    double total = 0;
    for (int32_t k = 0; k < samplesCount; ++k) {
        const double t = DragEquation::solve_drag_eq(tau, vt, 1, v);
        samples.push_back(roundHalfUp(t * divisorT));
        // The sum stays in reals so rounding does not pile up: two steps of 1.4 ticks are stored
        // as 1 and 1, but their total as 3.
        total = total + t;
        v = DragEquation::velocityAt(tau, vt, v, t);
        cumulativeTime.push_back(roundHalfUp(total * divisorT));
    }
}

int32_t TimeDragEquation::getSample(int32_t index) const {
    if (samples.empty())
        return 0;
    if (index < 0)
        return samples.front();
    if (static_cast<size_t>(index) >= samples.size())
        return samples.back();
    return samples[static_cast<size_t>(index)];
}

int32_t TimeDragEquation::sampleDistance(int32_t t, int32_t divisorS) const {
    const int32_t n = static_cast<int32_t>(samples.size());
    if (n == 0)
        return 0;
    const int64_t d = divisorS;
    const int32_t total = cumulativeTime[static_cast<size_t>(n)];
    if (t > total)
        return static_cast<int32_t>(n * d + (static_cast<int64_t>(t) - total) * d / samples.back());
    int32_t lo = 0;
    int32_t hi = n;
    while (hi > lo) {
        const int32_t mid = (lo + hi) / 2;
        if (cumulativeTime[static_cast<size_t>(mid)] > t)
            hi = mid;
        else if (cumulativeTime[static_cast<size_t>(mid) + 1] > t)
            break;
        else
            lo = mid + 1;
    }
    // After the break this is mid again; otherwise lo equals hi. At t equal to total, k is n and
    // the remainder 0, giving exactly n cells.
    const int32_t k = (lo + hi) / 2;
    // With times 0, 10, 16 and divisorS 100, t = 13 gives k = 1 and 100 + 3 * 100 / 6 = 150.
    return static_cast<int32_t>(k * d +
                                (static_cast<int64_t>(t) - cumulativeTime[static_cast<size_t>(k)]) *
                                    d / getSample(k));
}

}  // namespace match3
