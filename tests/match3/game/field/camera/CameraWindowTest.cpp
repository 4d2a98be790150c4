/*
 * Pins down the state that CameraWindow keeps: centre and size, the clip region derived from them,
 * the loaded frame, and the active, moving and unlocked flags. Clipping is on while the window
 * moves or is unlocked. A call of setWindow that is refused leaves the old window in place.
 * Resetting clears the flags, the centre and the frame, but not the size.
 */
#include "match3/game/field/camera/CameraWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "error/KestrelError.h"

namespace match3 {
namespace {

TEST(CameraWindow, StartsStillLockedInactiveAndWithoutLoadedCells) {
    CameraWindow window;
    EXPECT_FALSE(window.shouldClip());
    EXPECT_FALSE(window.isMoving());
    EXPECT_FALSE(window.isBlocking());
    EXPECT_FALSE(window.unlocked());
    EXPECT_FALSE(window.isActive());
    EXPECT_TRUE(window.loadedFrame().isEmpty());
    EXPECT_EQ(window.centerPoint().x, 0);
    EXPECT_EQ(window.centerPoint().y, 0);
}

TEST(CameraWindow, ClipsWhileMovingOrUnlocked) {
    CameraWindow window;
    window.setUnlocked(true);
    EXPECT_TRUE(window.shouldClip());
    EXPECT_FALSE(window.isMoving());
    window.setUnlocked(false);
    window.setMoving(true);
    EXPECT_TRUE(window.shouldClip());
    EXPECT_TRUE(window.isMoving());
    // Blocking goes on and off with the moving flag.
    EXPECT_TRUE(window.isBlocking());
    window.setMoving(false);
    EXPECT_FALSE(window.shouldClip());
    EXPECT_FALSE(window.isBlocking());
}

TEST(CameraWindow, ResetReturnsToTheStartingState) {
    CameraWindow window;
    window.activate();
    window.setWindow(456, 300, 1026, 800);
    window.setMoving(true);
    window.setUnlocked(true);
    FieldFrame frame;
    frame.setFrom(0, 0, 8, 8);
    window.setLoadedFrame(frame);
    EXPECT_TRUE(window.loadedFrame().equals(frame));
    window.reset();
    EXPECT_FALSE(window.isActive());
    EXPECT_FALSE(window.shouldClip());
    EXPECT_TRUE(window.loadedFrame().isEmpty());
    EXPECT_EQ(window.centerPoint().x, 0);
    EXPECT_EQ(window.centerPoint().y, 0);
    // The size survives the reset: around a centre of 0, the width of 1026 gives 0 - 513 + 1 =
    // -512 and the height of 800 gives 400 - 1 = 399.
    EXPECT_EQ(window.clipRegion().left(), -512);
    EXPECT_EQ(window.clipRegion().bottom(), 399);
}

// The first four values go into setWindow, the last four are the clip edges expected from them.
struct RegionCase {
    double x, y, width, height;
    double left, top, right, bottom;
};

class CameraWindowRegion : public testing::TestWithParam<RegionCase> {};

// An edge lies half the size from the centre, pulled in by one pixel: 456 - 513 + 1 = -56 on the
// left and 456 + 513 - 1 = 968 on the right.
TEST_P(CameraWindowRegion, IsTheWindowInsetByOnePixel) {
    const RegionCase& c = GetParam();
    CameraWindow window;
    window.setWindow(c.x, c.y, c.width, c.height);
    EXPECT_EQ(window.clipWidth(), c.width);
    EXPECT_EQ(window.clipHeight(), c.height);
    EXPECT_EQ(window.centerPoint().x, c.x);
    EXPECT_EQ(window.centerPoint().y, c.y);
    EXPECT_EQ(window.clipRegion().left(), c.left);
    EXPECT_EQ(window.clipRegion().top(), c.top);
    EXPECT_EQ(window.clipRegion().right(), c.right);
    EXPECT_EQ(window.clipRegion().bottom(), c.bottom);
}

// Sizes below 2 swap the edges: 0 by 0 at 10, 20 gives left 11 and right 9. The region is not
// clamped, so code that reads it cannot assume that left is below right.
INSTANTIATE_TEST_SUITE_P(Cases, CameraWindowRegion,
                         testing::Values(RegionCase{456, 456, 1026, 1026, -56, -56, 968, 968},
                                         RegionCase{0, 0, 114, 228, -56, -113, 56, 113},
                                         RegionCase{-57, 570, 1, 3, -56.5, 569.5, -57.5, 570.5},
                                         RegionCase{10, 20, 0, 0, 11, 21, 9, 19}));

TEST(CameraWindow, RefusesWindowsThatAreNotFiniteOrBelowZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Refusal {
        double x, y, width, height;
        const char* message;
    };
    // Each row has one bad value, so the message must name exactly that one. A size of 0 is not
    // among them, as it is accepted above.
    const Refusal refusals[] = {
        {nan, 0, 10, 10, "invalid_camera_window: camera window centre x is not a finite number"},
        {0, -inf, 10, 10, "invalid_camera_window: camera window centre y is not a finite number"},
        {0, 0, inf, 10, "invalid_camera_window: camera window width is not a finite number"},
        {0, 0, -2, 10, "invalid_camera_window: camera window width -2 is below 0"},
        {0, 0, 10, -0.5, "invalid_camera_window: camera window height -0.5 is below 0"},
    };
    for (const Refusal& r : refusals) {
        CameraWindow window;
        // A valid window goes in first, so that the checks after the refusal can tell a kept
        // window from a half-written one.
        window.setWindow(456, 456, 1026, 1026);
        try {
            window.setWindow(r.x, r.y, r.width, r.height);
            ADD_FAILURE() << "accepted: " << r.message;
        } catch (const kestrel::KestrelError& e) {
            EXPECT_EQ(e.toString(), r.message);
        }
        EXPECT_EQ(window.clipWidth(), 1026);
        EXPECT_EQ(window.clipRegion().left(), -56);
    }
}

}  // namespace
}  // namespace match3
