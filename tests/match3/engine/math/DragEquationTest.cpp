/*
 * Checks the fall tables exactly, against slow reference routines kept here and against stored
 * golden values. referenceSolve finds a fall time by plain bisection over distanceAt, and
 * referenceSample interpolates straight from samples and stepV; solve_drag_eq, unsafeSolve, sample
 * and sampleTime must agree with them with no tolerance. A DragEquation needs unsafeSolve before
 * its table holds points. The table is flat, three integers per point (time over the full
 * distance, time over half of it, end velocity), which is why indices move in threes.
 */
#include "match3/engine/math/DragEquation.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "../EngineConstantsGolden.h"
#include "match3/engine/math/DeterministicMath.h"
#include "match3/engine/math/TimeDragEquation.h"

using namespace match3;

namespace {

TEST(DeterministicMathTest, ExpGivesTheGoldenBitsAndStaysCloseToTheLibrary) {
    for (const auto& v : golden::ExpValues) {
        // The golden comparison is exact, while the library comparison divides the two results, so
        // 1e-15 bounds the relative error whatever the size of the value.
        EXPECT_EQ(DeterministicMath::exp(v[0]), v[1]) << v[0];
        EXPECT_NEAR(DeterministicMath::exp(v[0]) / std::exp(v[0]), 1.0, 1e-15) << v[0];
    }
    EXPECT_EQ(DeterministicMath::exp(0.0), 1.0);
    // Far below the smallest double the result must be exactly zero, and e^1000 is beyond the
    // largest one, so it must become infinity.
    EXPECT_EQ(DeterministicMath::exp(-1e8), 0.0);
    EXPECT_TRUE(std::isinf(DeterministicMath::exp(1000.0)));
}

// The bisection as written: every step evaluates the drag law.
double referenceSolve(double tau, double vt, double x, double v0) {
    // The lower bound is the time needed at terminal velocity throughout, which no start at or
    // below vt can beat. With x 2 and vt 1.5 it is 1.33, already above hi, so the loop never runs
    // and that bound is the result.
    double lo = x / vt;
    double hi = 1;
    double mid = lo;
    // The first interval is narrower than 1 and halves each time, so at most 27 steps bring it
    // under 1e-8.
    while (hi - lo > 1e-8) {
        mid = (hi + lo) * 0.5;
        if (DragEquation::distanceAt(tau, vt, v0, mid) < x)
            lo = mid;
        else
            hi = mid;
    }
    // The result is the last midpoint tried, not the middle of the final interval. A solver that
    // returned either bound instead would differ in the low bits.
    return mid;
}

TEST(DragEquationTest, SolveGivesTheBitsOfTheFullBisection) {
    int32_t cases = 0;
    for (double vt : {1.5, 4.0, 12.3456, 30.0, 250.0}) {
        for (double acceleration : {0.5, 3.0, 35.0, 120.0, 5000.0}) {
            const double tau = vt / acceleration;
            for (double x : {0.5, 1.0, 2.0}) {
                // Both ends are included, so the starts run from rest up to terminal velocity in
                // 41 values.
                for (int32_t i = 0; i <= 40; ++i) {
                    const double v0 = i * (vt / 40);
                    ASSERT_EQ(DragEquation::solve_drag_eq(tau, vt, x, v0),
                              referenceSolve(tau, vt, x, v0))
                        << "vt " << vt << " acceleration " << acceleration << " x " << x << " v0 "
                        << v0;
                    ++cases;
                }
            }
        }
    }
    // Guards against a loop that silently runs too few cases: 5 velocities, 5 accelerations, 3
    // distances and 41 starts make 3075.
    EXPECT_EQ(cases, 5 * 5 * 3 * 41);
}

// Each point of a table is what the full bisection gives for its start velocity, in tables of
// many close points (where the bisections share their first steps) and of few.
TEST(DragEquationTest, TablePointsAreTheFullBisections) {
    struct Case {
        double acceleration, maxVelocity;
        int32_t sampleCount;
    };
    for (const Case& c : {Case{60.0, 15.0, 1000}, Case{35.0, 12.3456, 10}, Case{3.0, 4.0, 300},
                          Case{5000.0, 250.0, 700}}) {
        DragEquation eq;
        eq.unsafeSolve(c.acceleration, c.maxVelocity, 1, c.sampleCount, 10000, 10000);
        // Solving may lower the terminal velocity, so it is read back from the table rather than
        // taken from the case: 12.3456 with 10 steps is stored as 123450, which is 12.345. Using
        // the requested value would shift each expected point.
        const double vt = eq.maxV / 10000.0;
        const double tau = vt / c.acceleration;
        // A count of steps needs one more point than steps, so 1000 steps give 1001 points and
        // 3003 integers.
        ASSERT_EQ(eq.samples.size(), static_cast<size_t>(c.sampleCount + 1) * 3);
        for (int32_t i = 0; i <= c.sampleCount; ++i) {
            const double v0 = i * (vt / c.sampleCount);
            const double t = referenceSolve(tau, vt, 1, v0);
            const double v = DragEquation::velocityAt(tau, vt, v0, t);
            // Values are scaled by 10000 and rounded to the nearest integer, halves upward. The
            // middle entry is a separate solve for distance 0.5, not half of the full time.
            const std::vector<int32_t> point{
                static_cast<int32_t>(std::floor(t * 10000 + 0.5)),
                static_cast<int32_t>(std::floor(referenceSolve(tau, vt, 0.5, v0) * 10000 + 0.5)),
                static_cast<int32_t>(std::floor(v * 10000 + 0.5))};
            ASSERT_EQ(
                std::vector<int32_t>(eq.samples.begin() + 3 * i, eq.samples.begin() + 3 * i + 3),
                point)
                << "acceleration " << c.acceleration << " point " << i;
        }
    }
}

TEST(DragEquationTest, TerminalVelocityIsLoweredToAMultipleAndTablesMatchTheGolden) {
    DragEquation eq;
    eq.unsafeSolve(35.0, 12.3456, 1, 10, 10000, 10000);
    EXPECT_EQ(eq.maxV, golden::OtherFallMaxV);
    EXPECT_EQ(eq.stepV, golden::OtherFallStepV);
    EXPECT_EQ(eq.maxV, 123450);
    EXPECT_EQ(eq.samples, golden::OtherFallSamples);

    DragEqSample s;
    eq.sample(0, s);
    EXPECT_EQ((std::vector<int32_t>{s.t, s.half_t, s.v}),
              (std::vector<int32_t>(eq.samples.begin(), eq.samples.begin() + 3)));
    const std::vector<int32_t> last(eq.samples.end() - 3, eq.samples.end());
    // A start at or above maxV takes the last point unchanged; the huge value also shows that
    // nothing is extrapolated.
    for (int32_t v0 : {eq.maxV, eq.maxV + 1, 2000000000}) {
        eq.sample(v0, s);
        EXPECT_EQ((std::vector<int32_t>{s.t, s.half_t, s.v}), last) << v0;
    }
    // Halfway between points 3 and 4, truncated toward zero.
    DragEqSample& shared = eq.sample(3 * eq.stepV + eq.stepV / 2);
    // This overload answers through the single static Tmp object, so a caller must read or copy
    // the fields before another such call.
    EXPECT_EQ(&shared, &DragEqSample::Tmp);
    // Entries 9 and 12 are the times of points 3 and 4. The weights are stepV - stepV / 2 and
    // stepV / 2 so that they still add up to stepV when it is odd, and the products are formed in
    // 64 bits to avoid overflow.
    EXPECT_EQ(shared.t, static_cast<int32_t>(
                            (static_cast<int64_t>(eq.samples[9]) * (eq.stepV - eq.stepV / 2) +
                             static_cast<int64_t>(eq.samples[12]) * (eq.stepV / 2)) /
                            eq.stepV));
}

// The interpolation as written: the two points around v0, weighted, truncated toward zero.
std::vector<int32_t> referenceSample(const DragEquation& eq, int64_t v0) {
    const int64_t last = static_cast<int64_t>(eq.samples.size() / 3) - 1;
    int64_t i = v0 > 0 ? v0 / eq.stepV : 0;
    int64_t f = v0 > 0 ? v0 - eq.stepV * i : 0;
    // From the last point on, the final pair is used with the whole weight on its second point: (a
    // * 0 + b * stepV) / stepV is b. This also keeps i + 1 inside the table. Starts of zero or
    // less take point 0 in the same exact way.
    if (i >= last) {
        i = last - 1;
        f = eq.stepV;
    }
    std::vector<int32_t> out;
    for (size_t column = 0; column < 3; ++column) {
        const int64_t a = eq.samples[static_cast<size_t>(i) * 3 + column];
        const int64_t b = eq.samples[static_cast<size_t>(i + 1) * 3 + column];
        out.push_back(static_cast<int32_t>((a * (eq.stepV - f) + b * f) / eq.stepV));
    }
    return out;
}

// The starts of the falls that follow each other from rest are kept with their samples; they
// and the velocities around them sample as the interpolation does, also beyond the kept part
// of the chain and in a table re-solved with other constants.
TEST(DragEquationTest, KeptStartsSampleAsTheInterpolation) {
    DragEquation eq;
    for (const double acceleration : {60.0, 35.0}) {
        // The same object is solved twice, so samples kept from the 60.0 table must not survive
        // into the 35.0 one, or the comparisons below fail.
        eq.unsafeSolve(acceleration, 15.0, 1, 1000, 10000, 10000);
        int32_t v0 = 0;
        for (int32_t fall = 0; fall < 60; ++fall) {
            // The neighbours catch a lookup that takes a nearby start for a kept one. On the first
            // fall they include -1, which must sample as 0 does.
            for (const int32_t v : {v0 - 1, v0, v0 + 1}) {
                DragEqSample s;
                eq.sample(v, s);
                ASSERT_EQ((std::vector<int32_t>{s.t, s.half_t, s.v}), referenceSample(eq, v))
                    << "acceleration " << acceleration << " v0 " << v;
                ASSERT_EQ(eq.sampleTime(v), s.t) << v;
            }
            DragEqSample next;
            // The end velocity of one fall is the start of the next, which is how the chain climbs
            // from rest.
            v0 = eq.sample(v0, next).v;
        }
        // Confirms that 60 falls carry the chain to within one step of maxV, so the loop has
        // covered nearly the whole range.
        EXPECT_GT(v0, eq.maxV - eq.stepV);
    }
    // Without unsafeSolve there are no points to interpolate, and both lookups must still answer
    // zeros, for negative starts as well.
    DragEquation unsolved;
    for (const int32_t v : {INT32_MIN, -1, 0, 84664}) {
        DragEqSample s;
        unsolved.sample(v, s);
        EXPECT_EQ((std::vector<int32_t>{s.t, s.half_t, s.v}), (std::vector<int32_t>{0, 0, 0}));
        EXPECT_EQ(unsolved.sampleTime(v), 0);
    }
}

TEST(TimeDragEquationTest, TablesMatchTheGoldenAndLookupsKeepTheirRules) {
    TimeDragEquation eq;
    eq.unsafeSolve(0.1, 0.025, 8, 10000);
    EXPECT_EQ(eq.samples, golden::OtherArrowSamples);
    EXPECT_EQ(eq.cumulativeTime, golden::OtherArrowCumulative);
    EXPECT_EQ(eq.getSample(0), 1000);
    // Eight entries are solved, so 7 is the last index and anything past it is held there.
    EXPECT_EQ(eq.getSample(8), eq.getSample(7));
    EXPECT_EQ(eq.getSample(99), eq.getSample(7));
    EXPECT_EQ(eq.sampleDistance(0, 10000), 0);
    // cumulativeTime[8] is the moment all eight cells are behind, hence 8 * 10000 = 80000.
    EXPECT_EQ(eq.sampleDistance(eq.cumulativeTime[8], 10000), 80000);
    int32_t previous = 0;
    // Runs 5000 past the end of the table, so distance must not step back at a joint between
    // entries or after the last one.
    for (int32_t t = 0; t < eq.cumulativeTime[8] + 5000; t += 7) {
        const int32_t d = eq.sampleDistance(t, 10000);
        EXPECT_GE(d, previous) << t;
        previous = d;
    }
}

}  // namespace
