/*
 * Checks the curves behind the camera's path. SplineCube fits one value over a parameter, Spline2D
 * carries x and y along a path and measures its length, and Lerp supplies an easing value. Points
 * go in first and calculate then solves the curve. Adding a knot drops the solution, so calculate
 * has to run again before the next sample.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "match3/game/field/camera/CameraGolden.h"
#include "match3/game/field/camera/Lerp.h"
#include "match3/game/field/camera/Spline2D.h"
#include "match3/game/field/camera/SplineCube.h"

namespace match3 {
namespace {

namespace golden = camera_golden;

TEST(SplineCube, SolvesAndSamplesTheGoldenKnots) {
    for (const golden::CubeCase& c : golden::CubeCases) {
        SplineCube spline;
        for (int i = 0; i < c.knotCount; ++i)
            spline.add(c.knots[i].t, c.knots[i].x);
        spline.calculate();
        // Comparing the second derivatives before the samples tells an error in solving from one
        // in sampling.
        for (int i = 0; i < c.knotCount; ++i)
            EXPECT_NEAR(spline.secondDerivative(static_cast<size_t>(i)), c.second[i], 1e-9)
                << c.knotCount << " knots, knot " << i;
        for (int i = 0; i < c.sampleCount; ++i)
            EXPECT_NEAR(spline.sample(c.samples[i].t), c.samples[i].value, 1e-9)
                << c.knotCount << " knots at t " << c.samples[i].t;
    }
}

TEST(SplineCube, AddingAKnotDropsTheSolution) {
    SplineCube spline;
    spline.add(0, 0);
    spline.add(1, 1);
    spline.calculate();
    // Two knots give a straight line, and it goes on past the last knot.
    EXPECT_DOUBLE_EQ(spline.sample(2), 2);
    spline.add(2, 0);
    EXPECT_FALSE(spline.solved());
    spline.calculate();
    // This value pins the end conditions: zero curvature at both ends would give 0.6875 here, so a
    // usual natural spline fails.
    EXPECT_NEAR(spline.sample(1.5), 0.8, 1e-12);
    spline.clear();
    spline.calculate();
    EXPECT_EQ(spline.sample(1), 0);
}

TEST(Spline2D, MeasuresAndSamplesTheGoldenPaths) {
    for (const golden::PathCase& c : golden::PathCases) {
        Spline2D spline;
        for (int i = 0; i < c.pointCount; ++i)
            spline.addPoint(c.points[i].x, c.points[i].y);
        spline.calculate();
        // The accepted count can be below the number of points given, as addPoint drops those that
        // do not advance the parameter.
        EXPECT_EQ(spline.pointCount(), c.accepted);
        EXPECT_NEAR(spline.parameterLength(), c.parameterLength, 1e-9);
        EXPECT_NEAR(spline.getLength(), c.length, 1e-6);
        EXPECT_EQ(spline.getStartX(), c.points[0].x);
        EXPECT_EQ(spline.getEndY(), c.points[c.pointCount - 1].y);
        for (int i = 0; i < c.sampleCount; ++i) {
            const golden::PathSample& s = c.samples[i];
            EXPECT_NEAR(spline.sampleX(s.p), s.x, 1e-6) << c.pointCount << " points at " << s.p;
            EXPECT_NEAR(spline.sampleY(s.p), s.y, 1e-6) << c.pointCount << " points at " << s.p;
        }
    }
}

TEST(Spline2D, StraightLineHalfWayAndEmptySpline) {
    Spline2D spline;
    spline.addPoint(0, 0);
    spline.addPoint(300, 400);
    spline.calculate();
    EXPECT_NEAR(spline.getLength(), 500, 1e-9);
    // The parameter runs from 0 to 1 over the whole path, so 0.5 is 250 of the 500 pixels.
    EXPECT_NEAR(spline.sampleX(0.5), 150, 1e-9);
    EXPECT_NEAR(spline.sampleY(0.5), 200, 1e-9);

    spline.clear();
    spline.calculate();
    EXPECT_EQ(spline.getLength(), 0);
    EXPECT_EQ(spline.sampleX(0.5), 0);
}

TEST(Spline2D, DropsPointsThatDoNotMoveTheParameterOn) {
    Spline2D spline;
    spline.addPoint(1e6, 0);
    spline.addPoint(1e6, 0);
    // Doubles near 1e6 lie about 1.2e-10 apart, so adding 1e-11 gives 1e6 again.
    spline.addPoint(1e6 + 1e-11, 0);
    spline.addPoint(std::nan(""), 0);
    // Two knots at one parameter value would leave an interval of length 0 to divide by when
    // solving.
    EXPECT_EQ(spline.pointCount(), 1);
    spline.addPoint(1e6 + 114, 0);
    spline.calculate();
    EXPECT_EQ(spline.pointCount(), 2);
    EXPECT_NEAR(spline.sampleX(0.5), 1e6 + 57, 1e-6);
}

TEST(Lerp, QinqoutGolden) {
    // EXPECT_DOUBLE_EQ allows only 4 units in the last place, so a rewritten formula must round
    // almost the same.
    for (const golden::EaseSample& s : golden::Qinqout)
        EXPECT_DOUBLE_EQ(Lerp::qinqout(s.t), s.value) << s.t;
}

}  // namespace
}  // namespace match3
