/*
 * Tests the curves that turn a time into a value: splines, Bezier paths, arithmetic on easings,
 * and random trajectories. Tables of expected numbers are compared exactly, so a change in the
 * order of floating-point operations can fail them, while hand-worked cases cover ends, duplicates
 * and degenerate input. Random curves take their draws from a sampler, which is either a fixed
 * list supplied by the test or an instance made from a seed.
 */
#include "fx/easing/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "adaptive/rx/RXValues.h"
#include "error/Error.h"
#include "fx/easing/Bezier.h"
#include "fx/easing/EasingGolden.h"
#include "fx/easing/RandTrajectory.h"
#include "fx/easing/Spline.h"

namespace kestrel {
namespace {

// Marks a spline time or slope as not given, and also serves as a bad coordinate for the Bezier
// tests.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A sampler whose draws are fixed by the test.
class FixedSampler : public ISampler {
public:
    explicit FixedSampler(std::vector<double> draws) : draws_(std::move(draws)) {}
    // The offset is the index of the draw. at() throws for an offset beyond the list, so a curve
    // that asks for more draws than the test supplied fails.
    double getRandomSample(int32_t offset) const override { return draws_.at(offset); }

private:
    std::vector<double> draws_;
};

TEST(SplineTest, SolvesTheGoldenPointSets) {
    for (const auto& c : fx_golden::Splines) {
        const auto spline = SplineSolver::Solve(c.points);
        EXPECT_EQ(c.knots, spline->ts) << c.name;
        for (size_t i = 0; i < fx_golden::SampleTimes.size(); ++i)
            EXPECT_EQ(c.samples[i], spline->getSample(fx_golden::SampleTimes[i]))
                << c.name << " at " << fx_golden::SampleTimes[i];
    }
}

TEST(SplineTest, NamedCases) {
    const auto ease = SplineSolver::Solve({{0, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(0.5, ease->getSample(0.5));
    // With slope 0 at both ends the curve is 3t² - 2t³, so 0.25 gives 0.1875 - 0.03125 = 0.15625.
    // Outside 0 to 1 the same cubic continues without clamping: 1.2 gives 4.32 - 3.456 = 0.864.
    EXPECT_EQ(0.15625, ease->getSample(0.25));
    EXPECT_NEAR(0.864, ease->getSample(1.2), 1e-12);
    EXPECT_NEAR(0.032, ease->getSample(-0.1), 1e-12);
    const auto step = SplineSolver::Solve({{0, 0}, {0.5, 0}, {0.5, 1}, {1, 1}});
    EXPECT_EQ(0, step->getSample(0.4999));
    // Two knots at one time make a jump, and the jump's own time already belongs to the right
    // side.
    EXPECT_EQ(1, step->getSample(0.5));
    // At the very end there is no interval to the right, so the first of the two values at time 1
    // is returned.
    EXPECT_EQ(0.5, SplineSolver::Solve({{0, 0}, {1, 0.5}, {1, 1}})->getSample(1));
    const auto merged = SplineSolver::Solve({{0, 0}, {0, 0}, {1, 1}});
    // The repeated first point is dropped. The slopes match too, so end slopes that are left out
    // come to the 0 that was given explicitly above.
    EXPECT_EQ(ease->ts, merged->ts);
    EXPECT_EQ(ease->ss, merged->ss);
}

TEST(SplineTest, SolverReuseAndEmptySolve) {
    SplineSolver solver;
    solver.addPoint(NaN, 0, NaN);
    solver.addPoint(NaN, 1, NaN);
    solver.addPoint(NaN, 0, NaN);
    const auto first = solver.solve();
    // Solving must leave the stored points as they were, including their missing times, so that a
    // second solve gives the same result.
    const auto again = solver.solve();
    EXPECT_EQ(first->ts, again->ts);
    EXPECT_EQ(first->ss, again->ss);
    // Three points without times are spread evenly over 0 to 1, which puts the middle value at
    // 0.5.
    EXPECT_EQ(1, first->getSample(0.5));
    solver.clear();
    try {
        solver.solve();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ("spline has no points", e.what());
    }
}

TEST(SplineTest, UnsortedTimesStayInsideTheIntervals) {
    // Falling knots end the search past the last interval; the last one is used.
    const auto spline = SplineSolver::Solve({{0, 0}, {0.9, 1}, {0.2, 2}, {1, 3}});
    // No values are pinned for unsorted knots, just that the samples stay finite.
    for (double t : {0.1, 0.3, 0.5, 0.95})
        EXPECT_TRUE(std::isfinite(spline->getSample(t))) << t;
}

TEST(BezierTest, GoldenLengthsAndAdjust) {
    for (const auto& c : fx_golden::Segments) {
        const double* p = c.coordinates;
        // Eight numbers are the x and y of four points, with the start first and the end last.
        const auto s = BezierSegment::Make(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
        EXPECT_EQ(c.length, s->get_length()) << c.name;
        for (size_t i = 0; i < fx_golden::AdjustFractions.size(); ++i)
            EXPECT_EQ(c.adjusted[i], s->adjust(fx_golden::AdjustFractions[i]))
                << c.name << " at " << fx_golden::AdjustFractions[i];
    }
}

TEST(BezierTest, StraightSegmentWalksAtConstantSpeed) {
    const auto s = BezierSegment::Make(0, 0, 0, 0, 0, 0, 3, 0);
    EXPECT_EQ(3, s->get_length());
    // With both control points on the start, x is 3t³. Half the length is reached where t³ = 0.5,
    // at t of about 0.794, which is what adjust returns for the fraction 0.5.
    EXPECT_NEAR(0.79, s->adjust(0.5), 0.01);
    auto curve = BezierCurve::Make();
    curve->add_segment(0, 0, 0, 0, 0, 0, 3, 0);
    Point2D p;
    curve->sample(0.5, p);
    // The curve goes through the same adjustment: half the way is x = 1.5, where the unadjusted
    // 3t³ would give 0.375.
    EXPECT_NEAR(1.5, p.x, 0.01);
    EXPECT_EQ(0, p.y);
    curve->sample(1.5, p);  // on the extension of the last segment
    EXPECT_GT(p.x, 3);
    // The per-axis samplers must agree with sample() beyond the end as well.
    EXPECT_EQ(p.x, curve->get_x_sampler()->getSample(nullptr, 1.5));
    EXPECT_EQ(p.y, curve->get_y_sampler()->getSample(nullptr, 1.5));
}

TEST(BezierTest, DegenerateSegments) {
    const auto point = BezierSegment::Make(1, 1, 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(0, point->get_length());
    // A segment without length has no distance to measure by, so the fraction comes back
    // unchanged.
    EXPECT_EQ(0.3, point->adjust(0.3));
    const auto nan = BezierSegment::Make(0, 0, NaN, 0, 0, 0, 1, 0);
    EXPECT_TRUE(std::isnan(nan->get_length()));
    const auto inf =
        BezierSegment::Make(0, 0, std::numeric_limits<double>::infinity(), 0, 0, 0, 1, 0);
    // An infinite coordinate gives a length of NaN too, not infinity.
    EXPECT_TRUE(std::isnan(inf->get_length()));
    // A zero-length segment inside a curve stands for its start.
    auto curve = BezierCurve::Make();
    curve->add_segment(0, 0, 0, 0, 0, 0, 0, 0);
    curve->add_segment(0, 0, 0, 0, 0, 0, 2, 0);
    Point2D p;
    curve->sample(0, p);
    EXPECT_EQ(0, p.x);
    // The empty first segment adds nothing to the total of 2, so time 1 lands on the second
    // segment's end.
    curve->sample(1, p);
    EXPECT_NEAR(2, p.x, 0.01);
    try {
        BezierCurve::Make()->sample(0.5, p);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ("Bezier curve has no segments", e.what());
    }
}

TEST(EasingTest, ArithmeticConstantsAndReactiveSamples) {
    auto c = EasingConstant::Make(2);
    auto spline = EasingSpline::Make(SplineSolver::Solve({{0, 0, 0}, {1, 1, 0}}));
    // The spline is 0.5 at its middle, so the results are 2 + 0.5, 2 - 0.5 and 2 * 0.5.
    EXPECT_EQ(2.5, EasingAdd::Make(c, spline)->getSample(nullptr, 0.5));
    EXPECT_EQ(1.5, EasingSub::Make(c, spline)->getSample(nullptr, 0.5));
    EXPECT_EQ(1.0, EasingMul::Make(c, spline)->getSample(nullptr, 0.5));
    // The constant is read at each sample, so a later change takes effect.
    c->value = 4;
    EXPECT_EQ(4, c->getSample(nullptr, 123));
    // The variable holds a string, which the easing has to turn into a number.
    auto v = std::make_shared<RXVariable>(Value("7"));
    EXPECT_EQ(7, EasingRX::Make(v)->getSample(nullptr, 0));
    try {
        Easing().getSample(nullptr, 0);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ("not implemented", e.what());
    }
}

TEST(RandTrajectoryTest, BlendsByChoicePointWeights) {
    auto zero = EasingConstant::Make(0), ten = EasingConstant::Make(10);
    auto one = RandTrajectory::Make(ten, zero);
    one->addChoicePoint(0.5);
    // One choice point means one draw for every t: 0.25 of the way from 0 to 10 is 2.5.
    FixedSampler quarter({0.25});
    for (double t : {0.0, 0.5, 1.0})
        EXPECT_EQ(2.5, one->getSample(&quarter, t));

    auto three = RandTrajectory::Make(ten, zero);
    three->addChoicePoint(0).addChoicePoint(0.5).addChoicePoint(1);
    FixedSampler draws({0.0, 1.0, 0.5});
    // The draws 0, 1 and 0.5 are the weights at times 0, 0.5 and 1, with straight lines between
    // them. At 0.75 the weight is 0.75, giving 7.5. The last line continues past 1 and has fallen
    // to 0 at 1.5.
    const std::vector<std::pair<double, double>> expected = {{0, 0},      {0.25, 5}, {0.5, 10},
                                                             {0.75, 7.5}, {1, 5},    {1.5, 0}};
    for (const auto& [t, value] : expected)
        EXPECT_EQ(value, three->getSample(&draws, t)) << t;
}

TEST(RandTrajectoryTest, InstancesDrawBySeed) {
    auto t = RandTrajectory::Make(EasingConstant::Make(1), EasingConstant::Make(0));
    t->addChoicePoint(0).addChoicePoint(1);
    auto a = t->makeInstance(5), b = t->makeInstance(5), c = t->makeInstance(6);
    for (double x : {0.0, 0.3, 1.0}) {
        // An instance brings its own draws, so no sampler is passed. Equal seeds must agree and
        // seed 6 must differ.
        EXPECT_EQ(a->getSample(nullptr, x), b->getSample(nullptr, x));
        EXPECT_NE(a->getSample(nullptr, x), c->getSample(nullptr, x));
    }
    // Offset 7 lies beyond the two choice points; a draw does not need a point at its offset.
    for (int32_t offset : {0, 1, 7}) {
        const double r = a->getRandomSample(offset);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
}

TEST(RandTrajectoryTest, GoldenDrawsAndBlends) {
    auto trajectory = RandTrajectory::Make(EasingConstant::Make(10), EasingConstant::Make(-2));
    for (const auto& d : fx_golden::Draws)
        EXPECT_EQ(d.value, trajectory->makeInstance(d.seed)->getRandomSample(d.offset))
            << d.seed << ", " << d.offset;
    // Places four points at 0, 1/3, 2/3 and 1. The divisor is a double because integer division
    // would put the first three at 0.
    for (int k = 0; k < 4; ++k)
        trajectory->addChoicePoint(k / 3.0);
    for (const auto& [seed, samples] : fx_golden::Trajectories) {
        const auto instance = trajectory->makeInstance(seed);
        for (size_t i = 0; i < samples.size(); ++i)
            EXPECT_EQ(samples[i], instance->getSample(nullptr, fx_golden::TrajectoryTimes[i]))
                << seed << " at " << fx_golden::TrajectoryTimes[i];
    }
}

}  // namespace
}  // namespace kestrel
