#pragma once
// An integer ramp for step-wise delays: `steps` points going from start towards end, then end.

#include <cstdint>
#include <vector>

namespace match3 {

class Sequence {
public:
    // Point i (0 .. steps - 1) is trunc(start + i * (end - start) / steps) in reals, then end
    // is appended; steps of 0 or below give the single point end.
    void solve(int32_t start, int32_t end, int32_t steps);
    // 0 for a negative index, the last point at or beyond the end (0 when never solved).
    int32_t getSample(int32_t index) const;

    std::vector<int32_t> points;
};

}  // namespace match3
