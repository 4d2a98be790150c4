// The scroller's trajectories against tests/tools/scroller_golden.py, its bounds and rubber
// band, its observer, and the steps that must not break it (an update of no time, a container
// of length 0, bounds changed under a finger).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "adaptive/ui/IScrollCallback.h"
#include "adaptive/ui/Scroller.h"
#include "adaptive/ui/scroll/ScrollerGolden.h"

namespace kestrel {
namespace {

using scrollgolden::ScrollerSample;

// The golden tables hold one sample per update of this length, so a different step would not line
// up with them.
constexpr double DT = 1.0 / 60;

// Content and container both start at 0, so for content longer than the container the offset runs
// from 0 to contentEnd - containerEnd: 3000 in 800 gives 0 to 2200.
Scroller Make(double contentEnd, double containerEnd, double align = 0) {
    Scroller s;
    s.setContainer(0, containerEnd);
    s.setContent(0, contentEnd);
    s.setContentAlign(align);
    return s;
}

// `from` skips samples that the caller has already checked or that describe the state before any
// update. A failed ASSERT leaves this function at the first wrong frame, which keeps one deviation
// from repeating through the rest, but the calling test goes on.
void ExpectTrajectory(Scroller& s, std::span<const ScrollerSample> golden, size_t from = 0) {
    for (size_t i = from; i < golden.size(); ++i) {
        s.update(DT);
        ASSERT_NEAR(s.getOffset(), golden[i].offset, 1e-9) << "frame " << i;
        ASSERT_NEAR(s.getVelocity(), golden[i].velocity, 1e-9) << "frame " << i;
    }
}

TEST(ScrollerTest, FlickCoastsAbout426UnitsIn90Frames) {
    // Content this long puts the end at 99200, out of reach of the flick, so no bound affects the
    // curve.
    Scroller s = Make(100000, 800);
    s.push(1000);
    ExpectTrajectory(s, scrollgolden::Flick1000);
    EXPECT_NEAR(s.getOffset(), 426, 0.5);
    // Compared exactly: the coasting has to stop, not just shrink towards 0.
    EXPECT_EQ(s.getVelocity(), 0);
}

TEST(ScrollerTest, ScrollToRunsOver1000UnitsInOneSecond) {
    Scroller s = Make(100000, 800);
    s.scrollTo(1000);
    EXPECT_TRUE(s.scrolling());
    // The scroll must still be under way before the first sample and over after the last. 60
    // samples of 1/60 s make the one second.
    ExpectTrajectory(s, scrollgolden::ScrollTo1000);
    EXPECT_FALSE(s.scrolling());
    EXPECT_EQ(std::size(scrollgolden::ScrollTo1000), 60u);
}

TEST(ScrollerTest, ScrollToIsClampedIntoTheBounds) {
    Scroller s = Make(3000, 800);
    EXPECT_EQ(s.minOffset(), 0);
    EXPECT_EQ(s.maxOffset(), 2200);
    // The target is cut to 2200 before the run, so the animation ends at the bound itself instead
    // of passing it and springing back.
    s.scrollTo(5000);
    ExpectTrajectory(s, scrollgolden::ScrollToPastEnd);
    EXPECT_EQ(s.getOffset(), 2200);
    s.resetScroll(-50);
    EXPECT_EQ(s.getOffset(), 0);
}

TEST(ScrollerTest, ShortContentRestsAtItsAlignment) {
    const double aligns[] = {0, 0.5, 1};
    for (size_t i = 0; i < 3; ++i) {
        Scroller s = Make(200, 800, aligns[i]);
        // The golden entry reuses the sample type for a pair of bounds: `offset` holds the lower
        // one and `velocity` the upper one. 200 units in a container of 800 leave 600 free, which
        // the alignment divides.
        EXPECT_EQ(s.minOffset(), scrollgolden::AlignBounds[i].offset) << aligns[i];
        EXPECT_EQ(s.maxOffset(), scrollgolden::AlignBounds[i].velocity) << aligns[i];
    }
}

TEST(ScrollerTest, DragPastTheBeginShowsTheRubberBand) {
    // The band gives less the further it is pulled: the first 100 units show about 73.2, the next
    // 100 only about 50.4 more.
    const struct {
        double pull;
        double shown;
    } cases[] = {{100, scrollgolden::Band100}, {200, scrollgolden::Band200}};
    for (const auto& c : cases) {
        Scroller s = Make(3000, 800);
        s.capture();
        // A negative amount moves the offset down, here below the lower bound of 0.
        s.moveCapture(-c.pull);
        EXPECT_EQ(s.getOffset(), 0) << "the offset follows at the next update";
        s.update(DT);
        EXPECT_NEAR(s.getOffset(), c.shown, 1e-9) << c.pull;
    }
    // Ties the generated constants to plain numbers, so that a change in the generator which moves
    // them shows up here.
    EXPECT_NEAR(scrollgolden::Band100, -73.2, 0.01);
    EXPECT_NEAR(scrollgolden::Band200, -123.6, 0.01);
}

TEST(ScrollerTest, BandIsARoundTripOnBothSides) {
    Scroller s = Make(3000, 800);
    // The values lie far outside, just outside, on and within the bounds of 0 and 2200, so both
    // branches of the band and the plain stretch between them are covered.
    for (double t : {-500.0, -1.0, 0.0, 1234.5, 2200.0, 2201.0, 4000.0})
        EXPECT_NEAR(s.coordinateToTension(s.tensionToCoordinate(t)), t, 1e-9) << t;
}

TEST(ScrollerTest, DragThenReleaseCoastsAndIsPulledBack) {
    Scroller s = Make(3000, 800);
    s.resetScroll(100);
    s.capture();
    // Ten moves of -40 take the finger from 100 to -300, through the bound at 0 and into the band.
    // Samples 0 to 9 belong to this drag and those from 10 on to the time after the release, hence
    // the start index below.
    for (size_t i = 0; i < 10; ++i) {
        s.moveCapture(-40);
        s.update(DT);
        ASSERT_NEAR(s.getOffset(), scrollgolden::DragRelease[i].offset, 1e-9) << i;
        ASSERT_NEAR(s.getVelocity(), scrollgolden::DragRelease[i].velocity, 1e-9) << i;
    }
    s.releaseCapture();
    ExpectTrajectory(s, scrollgolden::DragRelease, 10);
    EXPECT_EQ(s.getOffset(), 0);
}

TEST(ScrollerTest, WheelPushIsLimitedNearTheBegin) {
    const struct {
        double start;
        std::span<const ScrollerSample> golden;
        double velocity;
    } cases[] = {{10, scrollgolden::WheelNearBegin, -200},
                 {1000, scrollgolden::WheelFarFromBegin, -300}};
    for (const auto& c : cases) {
        Scroller s = Make(3000, 800);
        s.resetScroll(c.start);
        s.push(-300);
        EXPECT_EQ(s.getVelocity(), c.velocity) << c.start;
        // Sample 0 is the state right after the push, before any update, so the trajectory is
        // compared from sample 1.
        EXPECT_EQ(s.getVelocity(), c.golden[0].velocity);
        ExpectTrajectory(s, c.golden, 1);
    }
}

TEST(ScrollerTest, PushKeepsAVelocityAlreadyBeyondTheLimit) {
    Scroller s = Make(3000, 800);
    s.resetScroll(10);
    s.push(-1000);  // limited to -200
    EXPECT_EQ(s.getVelocity(), -200);
    s.push(-300);  // the limit still holds, and the velocity before stays
    EXPECT_EQ(s.getVelocity(), -200);
    // 10 units before the end at 2200, the mirror of the start at 10: a push towards the end is
    // held to 200 in the same way.
    s.resetScroll(2190);
    s.push(300);
    EXPECT_EQ(s.getVelocity(), 200);
}

TEST(ScrollerTest, UpdateOfNoTimeChangesNothing) {
    Scroller s = Make(3000, 800);
    s.resetScroll(500);
    s.push(800);
    // A velocity taken as distance over time would divide by 0 here, and the NaN would spread into
    // the next update, where the finite check would catch it.
    s.update(0);
    EXPECT_EQ(s.getOffset(), 500);
    EXPECT_EQ(s.getVelocity(), 800);
    s.update(DT);
    EXPECT_TRUE(std::isfinite(s.getOffset()));
    EXPECT_GT(s.getOffset(), 500);
}

TEST(ScrollerTest, ContainerOfLengthZeroClampsOverscrollToTheBound) {
    // The bounds are 0 and 3000, as the container takes nothing off the end. With no length to
    // stretch over, a pull beyond either bound shows the bound itself.
    Scroller s = Make(3000, 0);
    s.capture();
    s.moveCapture(-100);
    s.update(DT);
    EXPECT_EQ(s.getOffset(), 0);
    s.moveCapture(5000);
    s.update(DT);
    EXPECT_EQ(s.getOffset(), 3000);
    s.releaseCapture();
    // The release leaves the finger's position beyond the end; these frames check that the way
    // back copes with a length of 0.
    for (int i = 0; i < 30; ++i)
        s.update(DT);
    EXPECT_TRUE(std::isfinite(s.getOffset()));
}

TEST(ScrollerTest, BoundsChangedUnderAFingerKeepWhatItShows) {
    Scroller s = Make(3000, 800);
    s.resetScroll(2200);
    s.capture();
    s.moveCapture(100);  // past the end into the band
    s.update(DT);
    const double shown = s.getOffset();
    EXPECT_GT(shown, 2200);
    // The end goes from 2200 to 4200, so the offset shown is now inside the bounds. The finger's
    // position has to be taken anew from what is shown: kept at its unbent 2300, it would make the
    // content jump there.
    s.setContent(0, 5000);  // the end moves away: the finger stays where it is
    s.update(DT);
    EXPECT_NEAR(s.getOffset(), shown, 1e-9);
    s.moveCapture(10);
    s.update(DT);
    EXPECT_NEAR(s.getOffset(), shown + 10, 1e-9) << "inside the bounds the finger moves 1:1";
}

// Writes down each call in order and can replace the proposed offset. `pin` is not owned: null
// lets the proposal through, and a value it points to must outlive the updates.
class Recorder final : public IScrollCallback {
public:
    double onPreScroll(double offset) override {
        lines.push_back("prescroll " + std::to_string(offset));
        return pin ? *pin : offset;
    }
    void onCapture(double offset) override { lines.push_back("capture " + std::to_string(offset)); }
    void onRelease(double offset) override { lines.push_back("release " + std::to_string(offset)); }
    void onScrollerDisposed() override { lines.push_back("disposed"); }

    std::vector<std::string> lines;
    const double* pin = nullptr;
};

TEST(ScrollerTest, ObserverHearsTheGestureAndMayPinTheOffset) {
    // The test keeps its own reference, because it reads the lines after the scroller is disposed.
    auto rec = std::make_shared<Recorder>();
    Scroller s = Make(3000, 800);
    s.setCallback(rec);
    s.resetScroll(100);
    s.capture();
    s.moveCapture(50);
    s.update(DT);
    EXPECT_EQ(s.getOffset(), 150);
    const double pinned = 120;
    rec->pin = &pinned;
    s.moveCapture(50);
    s.update(DT);
    // The finger goes on from the pinned offset and not from its own path: 120 + 70 makes the
    // proposal 190, where 200 + 70 would have been 270.
    s.moveCapture(70);
    s.update(DT);
    EXPECT_EQ(s.getOffset(), 120);
    s.releaseCapture();
    s.releaseCapture();  // not captured: nothing
    s.moveCapture(10);   // not captured: nothing
    // The observer hears "disposed" once, however often dispose() is called.
    s.dispose();
    s.dispose();
    EXPECT_EQ(rec->lines, (std::vector<std::string>{"capture 100.000000", "prescroll 150.000000",
                                                    "prescroll 200.000000", "prescroll 190.000000",
                                                    "release 120.000000", "disposed"}));
}

TEST(ScrollerTest, CaptureAndResetCancelAnAnimatedScroll) {
    Scroller s = Make(3000, 800);
    s.scrollTo(1000);
    s.update(DT);
    s.capture();
    EXPECT_FALSE(s.scrolling());
    s.releaseCapture();
    s.scrollTo(1000);
    // A reset also puts the offset in place at once, without waiting for an update.
    s.resetScroll(300);
    EXPECT_FALSE(s.scrolling());
    EXPECT_EQ(s.getOffset(), 300);
}

}  // namespace
}  // namespace kestrel
