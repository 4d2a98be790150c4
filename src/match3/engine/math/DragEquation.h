#pragma once
// The chip fall table: a fall of one cell under gravity with linear drag, solved once in
// reals when the constants are parsed, for start velocities 0, stepV, 2 stepV ... maxV.
// During play a fall is only looked up and interpolated in integers.

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace match3 {

// One looked-up fall: ticks to cross the distance, ticks to its half (when the chip changes
// cell) and the velocity on arrival (1/10000 cell per second).
struct DragEqSample {
    int32_t t = 0;
    int32_t half_t = 0;
    int32_t v = 0;

    // Shared record for callers that pass none; each lookup into it overwrites it.
    static DragEqSample Tmp;
};

class DragEquation {
public:
    // Reals in cells, seconds and cells per second. Needs acceleration > 0, maxVelocity above
    // the distance per second and maxVelocity * divisorV >= sampleCount (the constants
    // parser checks these); other inputs give meaningless tables.
    void unsafeSolve(double acceleration, double maxVelocity, double distance, int32_t sampleCount,
                     int32_t divisorT, int32_t divisorV);

    // The fall starting at integer velocity v0, interpolated between the two nearest points;
    // at or above maxV the last point, below 0 the first. Inline: a sample is taken at every
    // fall and every edge the flow adds, and the kept starts answer nearly all of them.
    DragEqSample& sample(int32_t v0, DragEqSample& out = DragEqSample::Tmp) const {
        const Start* kept = findStart(v0);
        out = kept ? kept->sample : interpolated(v0);
        return out;
    }
    int32_t sampleTime(int32_t v0) const {
        const Start* kept = findStart(v0);
        return kept ? kept->sample.t : interpolatedTime(v0);
    }

    int32_t maxV = 0;
    int32_t stepV = 0;
    // (t, half_t, v) for each of the sampleCount + 1 points.
    std::vector<int32_t> samples;

    // Time to cover x from start velocity v0 under time constant tau and terminal velocity
    // vt, by bisection on [x / vt, 1] to 1e-8 seconds.
    static double solve_drag_eq(double tau, double vt, double x, double v0);
    static double distanceAt(double tau, double vt, double v0, double t);
    static double velocityAt(double tau, double vt, double v0, double t);

private:
    // A start velocity with its interpolated sample; an empty slot holds NoStart with the first
    // point, which is also the sample of that velocity (any below 0 takes the first point).
    struct Start {
        int32_t v0 = NoStart;
        DragEqSample sample;
    };
    static constexpr int32_t NoStart = INT32_MIN;
    static constexpr size_t StartSlots = 128;
    static size_t StartSlot(int32_t v0) { return (static_cast<uint32_t>(v0) * 0x9E3779B1u) >> 25; }
    // The kept start of v0, none when it is not kept.
    const Start* findStart(int32_t v0) const {
        for (size_t slot = StartSlot(v0);; slot = (slot + 1) % StartSlots) {
            const Start& start = starts_[slot];
            if (start.v0 == v0)
                return &start;
            if (start.v0 == NoStart)
                return nullptr;
        }
    }
    // Keeps the starts of the chain from rest (unsafeSolve).
    void keepStarts();
    DragEqSample interpolated(int32_t v0) const;
    // The time column of interpolated.
    int32_t interpolatedTime(int32_t v0) const;

    // Where v0 lies in the table: the point below it (none for an unusable table) and the
    // weights of the two points, whose sum is stepV; the three columns share it.
    struct Point {
        const int32_t* below = nullptr;
        int64_t f = 0;
        int64_t g = 0;
    };
    Point locate(int32_t v0) const;
    int32_t interpolate(const Point& point, int32_t column) const;

    // A fall starts from rest or at the arrival velocity of a fall before it (of the chip itself,
    // of a leader it keeps up with, of a generator's last chip), so nearly every lookup is of one
    // short chain of velocities: 0, the arrival velocity from 0, the arrival from that... Their
    // samples are kept here, hashed by velocity and probed in turn up to an empty slot; the chain
    // fills at most a quarter of the slots. A kept sample is the interpolation's.
    std::array<Start, StartSlots> starts_{};
};

}  // namespace match3
