/*
 * Checks the numbers that easings built in Lua produce. Each test leaves its easings in Lua
 * globals, and the fixture's sample() fetches one by name and evaluates it in C++.
 */
#include <gtest/gtest.h>

#include "shell/fx/FXLuaTestSupport.h"

namespace kestrel::fxtest {
namespace {

using LuaFXEasingsTest = FXLuaTest;

TEST_F(LuaFXEasingsTest, ArithmeticTakesNumbersAsConstants) {
    run("e = fx.easing_const(2) a = fx.easing_add(0.5, e) s = fx.easing_sub(e, 0.5)"
        " m = fx.easing_mul(e, fx.easing_const(3))");
    EXPECT_DOUBLE_EQ(sample("a", 0.3), 2.5);
    EXPECT_DOUBLE_EQ(sample("s", 0.3), 1.5);
    EXPECT_DOUBLE_EQ(sample("m", 0.3), 6);
    EXPECT_EQ(eval("return class(a)").asString(), luafx::EasingType);
}

// With slope 0 at the start and none given at the end, the curve is 3t^2 - 2t^3: at 0.25 that is
// 0.1875 - 0.03125 = 0.15625. A single point gives a constant.
TEST_F(LuaFXEasingsTest, SplineSolverIsSharedUntilCleared) {
    run("local a = fx.GetSplineSolver() a:clear() a:addPoint(0, 0, 0)"
        " local b = fx.GetSplineSolver() b:addPoint(1, 1, nil) same = a == b e = b:solve()");
    EXPECT_TRUE(eval("return same").asBool());
    EXPECT_DOUBLE_EQ(sample("e", 0.5), 0.5);
    EXPECT_DOUBLE_EQ(sample("e", 0.25), 0.15625);
    // The points stay after a solve; a solve again gives the same curve.
    run("again = fx.GetSplineSolver():solve()");
    EXPECT_DOUBLE_EQ(sample("again", 0.25), 0.15625);
    run("local s = fx.GetSplineSolver() s:clear() s:addPoint(nil, 5, nil) five = s:solve()");
    EXPECT_DOUBLE_EQ(sample("five", 0.7), 5);
}

TEST_F(LuaFXEasingsTest, BezierGivesTheCurvesTwoEasings) {
    run("x, y = fx.easing_bezier({0, 0, 0, 0, 0, 0, 3, 0}, {3, 0, 3, 0, 3, 3, 3, 3})");
    EXPECT_NEAR(sample("x", 0.25), 1.5, 0.01);
    EXPECT_NEAR(sample("y", 0.25), 0, 0.01);
    EXPECT_NEAR(sample("x", 0.75), 3, 0.01);
    EXPECT_NEAR(sample("y", 0.75), 1.5, 0.01);
}

// Seeds lose their fraction, so 7 and 7.9 give the same curve.
TEST_F(LuaFXEasingsTest, TrajectoryInstancesFollowTheirSeeds) {
    run("local lo, hi = fx.easing_const(0), fx.easing_const(1)"
        " r = fx.rand_trajectory(lo, hi, 5) a = r:instantiate(7) b = r:instantiate(7.9)"
        " c = r:instantiate(8) one = fx.rand_trajectory(lo, hi, 1):instantiate(3)"
        " kind = class(r)");
    EXPECT_EQ(eval("return kind").asString(), luafx::RandTrajectoryType);
    bool differs = false;
    for (double t : {0.0, 0.3, 0.6, 1.0}) {
        EXPECT_DOUBLE_EQ(sample("a", t), sample("b", t));
        // Different curves may still meet at some times, so one differing sample is enough.
        differs = differs || sample("a", t) != sample("c", t);
    }
    EXPECT_TRUE(differs);
    // Fewer than two choice points: one weight for the whole curve.
    EXPECT_DOUBLE_EQ(sample("one", 0.1), sample("one", 0.9));
}

}  // namespace
}  // namespace kestrel::fxtest
