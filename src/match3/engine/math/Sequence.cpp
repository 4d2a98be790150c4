/*
 * Builds an evenly spaced integer ramp once and then serves it by clamped index; solving again
 * replaces the ramp.
 */
#include "match3/engine/math/Sequence.h"

#include <cmath>

namespace match3 {

void Sequence::solve(int32_t start, int32_t end, int32_t steps) {
    points.clear();
    if (steps > 0) {
        const double from = start;
        const double span = static_cast<double>(end) - from;
        for (int32_t i = 0; i < steps; ++i)
            points.push_back(static_cast<int32_t>(std::trunc(from + (i * span) / steps)));
    }
    // From 0 to 10 in 4 steps the points are 0, 2, 5, 7, 10.
    points.push_back(end);
}

int32_t Sequence::getSample(int32_t index) const {
    if (index < 0 || points.empty())
        return 0;
    if (static_cast<size_t>(index) >= points.size())
        return points.back();
    return points[static_cast<size_t>(index)];
}

}  // namespace match3
