/*
 * Checks the two motions of a camera flight: CameraMove, which carries the centre along a line or
 * path, and CameraResize, which changes the window size. A test solves a motion, may stretch it
 * with alignToTotalTime to a given duration, and then steps it with update. Expected profiles and
 * steps come from golden tables and are compared within small tolerances. Where a stepped motion
 * ends, the tests ask for the exact target, so the last step must not keep any rounding error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "match3/game/GameConstants.h"
#include "match3/game/field/camera/CameraGolden.h"
#include "match3/game/field/camera/CameraMove.h"
#include "match3/game/field/camera/CameraResize.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

namespace golden = camera_golden;

// A move over tunables of its own (pixels per second squared and per second).
struct MoveRig {
    // The body runs after move has been built from constants, so the tests hold only if solving
    // reads the values later. Keep constants declared before move, as members are built in order
    // of declaration.
    MoveRig(double accel, double speed) {
        constants.CameraAccel = accel;
        constants.CameraMaxSpeed = speed;
    }
    GameConstants constants;
    CameraMove move{constants};
};

TEST(CameraMove, ProfilesOfTheGoldenStraightMoves) {
    for (const golden::MoveCase& c : golden::MoveCases) {
        MoveRig rig(c.accel, c.speed);
        CameraMove& move = rig.move;
        move.solveLinear(0, 0, c.length, 0);
        EXPECT_TRUE(move.isRunning());
        EXPECT_NEAR(move.totalTime(), c.total, 1e-9) << c.length;
        EXPECT_NEAR(move.accelTime(), c.accelTime, 1e-9) << c.length;
        EXPECT_NEAR(move.deaccelStart(), c.deaccelStart, 1e-9) << c.length;
        EXPECT_NEAR(move.accelP(), c.accelP, 1e-9) << c.length;
        EXPECT_NEAR(move.deaccelP(), c.deaccelP, 1e-9) << c.length;
    }
}

TEST(CameraMove, StepsOfTheGoldenMoveEndAtTheTarget) {
    MoveRig rig(2000, 1000);
    CameraMove& move = rig.move;
    // Speeding up to 1000 at 2000 takes 0.5 s and 250 pixels, slowing down takes the same, and the
    // 640 pixels between take 0.64 s: 1.64 s in all.
    move.solveLinear(0, 0, 1140, 0);
    move.alignToTotalTime(move.totalTime());
    bool first = true;
    for (const golden::Point& step : golden::MoveSteps) {
        // A step of 0 samples the start, so the first golden row is the state before any time has
        // passed.
        move.update(first ? 0 : 0.1);
        first = false;
        EXPECT_NEAR(move.centerX(), step.x, 1e-6);
        EXPECT_NEAR(move.centerY(), 0, 1e-9);
        // The move stays on the x axis, so the y of a golden point holds the running flag instead.
        EXPECT_EQ(move.isRunning(), step.y == 1);
    }
    EXPECT_EQ(move.centerX(), 1140);
}

TEST(CameraMove, AShortMoveSleepsHalfTheSpareTime) {
    MoveRig rig(2000, 1000);
    CameraMove& move = rig.move;
    move.solveLinear(0, 0, 200, 0);
    // 200 pixels are too few to reach 1000: the speed peaks near 632 after 100 pixels and the move
    // takes about 0.63 s. Half of the extra second is slept first, so at 0.4 s the centre is still
    // at 0.
    move.alignToTotalTime(move.totalTime() + 1);
    move.update(0.4);
    EXPECT_EQ(move.centerX(), 0);
    // The step that ends the sleep moves on by what is left of it.
    move.update(0.1 + move.totalTime() / 2);
    // Speeding up and slowing down mirror each other, so half the move time is half the way.
    EXPECT_NEAR(move.centerX(), 100, 1e-6);
}

TEST(CameraMove, AZeroLengthMoveStaysIdle) {
    MoveRig rig(2000, 1000);
    CameraMove& move = rig.move;
    move.solveLinear(57, 114, 57, 114);
    EXPECT_FALSE(move.isRunning());
    EXPECT_EQ(move.totalTime(), 0);
    EXPECT_EQ(move.centerX(), 57);
    EXPECT_EQ(move.centerY(), 114);
}

TEST(CameraMove, TunablesThatWouldNeverEndJumpToTheTargetWithOneWarning) {
    // NaN compares false with every number, so a check for values at or below 0 would let it
    // through; the test has to be for values above 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double accel, speed;
        const char* named;
    } cases[] = {
        {0, 1000, "CameraAccel"},
        {-5, 1000, "CameraAccel"},
        {nan, 1000, "CameraAccel"},
        {2000, 0, "CameraMaxSpeed"},
        {2000, -1, "CameraMaxSpeed"},
        {2000, nan, "CameraMaxSpeed"},
        {0, nan, "CameraAccel and CameraMaxSpeed"},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        MoveRig rig(c.accel, c.speed);
        CameraMove& move = rig.move;
        // The path bends through 300, 400, so ending at 600, 0 shows that the jump goes to the
        // last point and not to the next one.
        move.solvePath({0, 0, 300, 400, 600, 0});
        EXPECT_FALSE(move.isRunning()) << c.named;
        EXPECT_EQ(move.totalTime(), 0) << c.named;
        EXPECT_EQ(move.centerX(), 600) << c.named;
        EXPECT_EQ(move.centerY(), 0) << c.named;
        const auto warnings = log.at("warning");
        ASSERT_EQ(warnings.size(), 1u) << c.named;
        EXPECT_EQ(warnings[0].text, std::string(c.named) +
                                        " is not a number above 0: the camera move ends at its "
                                        "target at once");
    }
}

TEST(CameraResize, PlansOfTheGoldenResizes) {
    for (const golden::ResizeCase& c : golden::ResizeCases) {
        CameraResize resize;
        resize.solveMoveResize(c.fromWidth, c.fromHeight, c.toWidth, c.toHeight);
        resize.alignToTotalTime(c.common);
        EXPECT_NEAR(resize.expandTime(), c.expand, 1e-9);
        EXPECT_NEAR(resize.shrinkTime(), c.shrink, 1e-9);
        EXPECT_NEAR(resize.totalTime(), c.total, 1e-9);
        EXPECT_NEAR(resize.sleepTime(), c.sleep, 1e-9);
        EXPECT_TRUE(resize.isRunning());
    }
}

TEST(CameraResize, StepsExpandHoldAndShrink) {
    CameraResize resize;
    // The width grows by 228 while the height shrinks by 228. Growth comes first, so the window
    // holds at 1254 by 1026 and covers both sizes in between.
    resize.solveMoveResize(1026, 1026, 1254, 798);
    resize.alignToTotalTime(1.64);
    bool first = true;
    for (const golden::Point& step : golden::ResizeSteps) {
        resize.update(first ? 0 : 0.1);
        first = false;
        EXPECT_NEAR(resize.currentWidth(), step.x, 1e-6);
        EXPECT_NEAR(resize.currentHeight(), step.y, 1e-6);
    }
    EXPECT_FALSE(resize.isRunning());
    EXPECT_EQ(resize.currentWidth(), 1254);
    EXPECT_EQ(resize.currentHeight(), 798);
}

TEST(CameraResize, AnEqualSizeOrAConstantOneDoesNotRun) {
    CameraResize resize;
    resize.solveMoveResize(1026, 798, 1026, 798);
    EXPECT_FALSE(resize.isRunning());
    EXPECT_EQ(resize.currentWidth(), 1026);
    resize.solveConstant(400, 300);
    EXPECT_FALSE(resize.isRunning());
    EXPECT_EQ(resize.totalTime(), 0);
    EXPECT_EQ(resize.currentHeight(), 300);
}

}  // namespace
}  // namespace match3
