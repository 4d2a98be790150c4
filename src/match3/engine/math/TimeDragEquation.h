#pragma once
// The line arrow table: an arrow starting from standstill accelerates towards a limit speed;
// step k's ticks are solved once in reals when the constants are parsed.

#include <cstdint>
#include <vector>

namespace match3 {

class TimeDragEquation {
public:
    // maxTime: seconds for the first cell from standstill; minTime: the per-cell time a fast
    // arrow approaches. Needs 0 < minTime < 1 (the constants parser checks it).
    void unsafeSolve(double maxTime, double minTime, int32_t samplesCount, int32_t divisorT);

    // Ticks of step index; from the table's end on (and for a negative index, the first)
    // the nearest step's ticks. 0 when never solved.
    int32_t getSample(int32_t index) const;
    // Distance after t ticks in 1/divisorS cell; beyond the table at the last step's pace.
    int32_t sampleDistance(int32_t t, int32_t divisorS) const;

    std::vector<int32_t> samples;
    // Ticks from the start to the end of step k - 1; entry 0 is 0.
    std::vector<int32_t> cumulativeTime;
};

}  // namespace match3
