// The wheel's simulation against tests/tools/wheel_golden.py, which steps the same rules in
// the same order in 64-bit floats: the worked starts, every start of a grid over the range,
// and the playback of a recorded track.

#include "match3/game/wheel/WheelModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "error/Error.h"
#include "match3/game/wheel/FortuneWheel.h"
#include "match3/game/wheel/WheelGolden.h"
#include "match3/game/wheel/WheelSpinData.h"

namespace match3 {
namespace {

namespace golden = wheel_golden;
constexpr double TwoPi = 2 * std::numbers::pi;

// Adds the pins in the order of the PinAngles table, which the golden angles follow. Each call
// builds a new model, because a simulation leaves its model in the state where the wheel stopped.
WheelModel SevenPins() {
    WheelModel model;
    for (double angle : FortuneWheel::PinAngles)
        model.addPin(angle);
    return model;
}

TEST(WheelModelTest, PinsAreSortedByTheirAngleFromTheTopAndDrawnInTheirOrder) {
    const WheelModel model = SevenPins();
    // The sizes are asserted, not just expected, because the loop below indexes the golden arrays
    // with the model's count.
    ASSERT_EQ(model.angles.size(), std::size(golden::Angles));
    ASSERT_EQ(model.pins().size(), std::size(golden::Pins));
    for (size_t i = 0; i < model.pins().size(); ++i) {
        EXPECT_EQ(model.angles[i], golden::Angles[i]) << i;
        EXPECT_EQ(model.pins()[i], golden::Pins[i]) << i;
    }
    // Added in another order, the drawing angles keep that order and the pins stay sorted.
    WheelModel shuffled;
    // Pin 6 is added first and pin 3 third, so angles[0] and angles[2] must hold those two, while
    // pins() must equal the list of the model filled in table order.
    for (size_t i : {6u, 0u, 3u, 5u, 1u, 4u, 2u})
        shuffled.addPin(FortuneWheel::PinAngles[i]);
    EXPECT_EQ(shuffled.angles[0], golden::Angles[6]);
    EXPECT_EQ(shuffled.angles[2], golden::Angles[3]);
    EXPECT_EQ(shuffled.pins(), model.pins());
}

TEST(WheelModelTest, WorkedStartsRecordTheSimulatedTrack) {
    for (const golden::Worked& w : golden::WorkedStarts) {
        SCOPED_TRACE(testing::Message() << "k " << w.k << ", speed " << w.speed);
        WheelModel model = SevenPins();
        // The whole spin is simulated in this one call. The returned track holds every frame, and
        // the model itself is left in its final state, which the last checks of the loop read.
        const WheelSpinData data = model.precompute(TwoPi / 7 * w.k, w.speed);
        EXPECT_EQ(data.getFinalSector(), w.sector);
        // A track of another length ends the test here, since the samples below are read by golden
        // frame numbers that might lie outside it.
        ASSERT_EQ(data.frames(), static_cast<size_t>(w.frames));
        EXPECT_EQ(data.finishFrame(), w.finishFrame);
        // The sums take in every frame, so a deviation between the sampled frames shows too. They
        // are compared exactly, which works only if the frames are added in the golden script's
        // order, as floating-point addition depends on order.
        double rotationSum = 0, arrowSum = 0, largest = 0;
        for (size_t f = 0; f < data.frames(); ++f) {
            rotationSum += data.rotationAt(f);
            arrowSum += data.arrowRotationAt(f);
            largest = std::max(largest, data.arrowRotationAt(f));
        }
        EXPECT_EQ(rotationSum, w.rotationSum);
        EXPECT_EQ(arrowSum, w.arrowSum);
        EXPECT_EQ(largest, w.largestArrow);
        for (const golden::Sample& s : w.samples) {
            EXPECT_EQ(data.rotationAt(static_cast<size_t>(s.frame)), s.rotation) << s.frame;
            EXPECT_EQ(data.arrowRotationAt(static_cast<size_t>(s.frame)), s.arrow) << s.frame;
        }
        // The start state is the first frame; the model rests where the track ends.
        EXPECT_EQ(data.rotationAt(0), TwoPi / 7 * w.k);
        EXPECT_EQ(data.arrowRotationAt(0), 0);
        // The wheel counts as stopped at a speed of up to 0.0001 either way, not only at 0,
        // whereas the arrow has to hang at exactly 0.
        EXPECT_LE(std::abs(model.speed()), 0.0001);
        EXPECT_EQ(model.arrowRotation(), 0);
    }
}

TEST(WheelModelTest, EveryStartOfTheRangeStopsWithinItsBound) {
    for (const golden::GridStart& g : golden::Grid) {
        WheelModel model = SevenPins();
        const WheelSpinData data = model.precompute(TwoPi / 7 * g.k, g.speed);
        EXPECT_EQ(data.frames(), static_cast<size_t>(g.frames)) << g.k << " " << g.speed;
        EXPECT_EQ(data.getFinalSector(), g.sector) << g.k << " " << g.speed;
        // At the 60 frames per second of the playback, 600 to 1100 frames last from 10 to about
        // 18.3 seconds.
        EXPECT_GE(data.frames(), 600u) << g.k << " " << g.speed;
        EXPECT_LE(data.frames(), 1100u) << g.k << " " << g.speed;
    }
    // The extremes stated beside the grid have to keep to the same range as the starts listed in
    // it.
    EXPECT_GE(golden::GridFewestFrames, 600);
    EXPECT_LE(golden::GridMostFrames, 1100);
}

TEST(WheelModelTest, SpinsThatCannotBeSimulatedAreRefused) {
    WheelModel none;
    // FAIL() returns from the test without throwing, so the catch below cannot swallow it. An
    // exception of another type leaves the block and fails the test as well.
    try {
        none.precompute(0, 20);
        FAIL() << "a wheel without pins spun";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "a wheel needs a pin to spin");
    }
    WheelModel model = SevenPins();
    try {
        // An infinite speed never drops to the stopping threshold, so the frame limit is what ends
        // the simulation. 36000 frames are ten minutes at 60 per second.
        model.precompute(0, std::numeric_limits<double>::infinity());
        FAIL() << "an endless spin was recorded";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "the wheel did not stop within 36000 frames");
    }
}

// A track of rotations 0, 1, 3, 6 and deflections 0, 0.5, 0.25, 0.
WheelSpinData Track() {
    WheelSpinData data;
    const double rotations[] = {0, 1, 3, 6};
    const double arrows[] = {0, 0.5, 0.25, 0};
    for (size_t i = 0; i < 4; ++i)
        data.addPoint(rotations[i], arrows[i]);
    return data;
}

TEST(WheelSpinDataTest, PlaybackBlendsNeighbouringFramesAndHoldsTheLast) {
    struct Case {
        double frame;  // playback time in frames
        double rotation, arrow;
    };
    // Frame 1.25 lies a quarter of the way from (1, 0.5) to (3, 0.25), which gives 1 + 0.25 * 2 =
    // 1.5 and 0.5 - 0.25 * 0.25 = 0.4375. From frame 3 on the last point holds, and a time before
    // the start holds the first.
    const Case cases[] = {
        {0, 0, 0}, {0.5, 0.5, 0.25}, {1, 1, 0.5}, {1.25, 1.5, 0.4375}, {2.75, 5.25, 0.0625},
        {3, 6, 0}, {3.5, 6, 0},      {40, 6, 0},  {-2, 0, 0},
    };
    for (const Case& c : cases) {
        WheelSpinData data = Track();
        // Playback time is in seconds. The trip through a division by 60 can round, hence the
        // tolerance in the checks.
        data.advance(c.frame / 60);
        EXPECT_NEAR(data.getWheelRotation(), c.rotation, 1e-12) << c.frame;
        EXPECT_NEAR(data.getArrowRotation(), c.arrow, 1e-12) << c.frame;
    }
    // A track without points has no frame to blend, and both getters answer 0.
    const WheelSpinData empty;
    EXPECT_EQ(empty.getWheelRotation(), 0);
    EXPECT_EQ(empty.getArrowRotation(), 0);
}

TEST(WheelSpinDataTest, FinishFrameIsSetOnceAndEndsThePlaybackEarly) {
    struct Case {
        int32_t offset, later;
        int32_t finish;
    };
    // Four frames: the offset counts back from the end, never below frame 0.
    const Case cases[] = {{1, 3, 3}, {3, 0, 1}, {4, 1, 0}, {120, 1, 0}, {0, 2, 4}};
    for (const Case& c : cases) {
        WheelSpinData data = Track();
        data.setFinished(c.offset);
        // The second call must change nothing. In the first case the offset 1 gives 4 - 1 = 3, and
        // a later 3 would have moved it to frame 1. Offset 120 is held at 0, and offset 0 gives 4,
        // one past the last frame.
        data.setFinished(c.later);
        EXPECT_EQ(data.finishFrame(), c.finish) << c.offset;
    }
    // Finished past the finish frame (frame 1), not on it.
    WheelSpinData data = Track();
    data.setFinished(3);
    EXPECT_FALSE(data.isFinished());
    // Time 1.5 still counts as frame 1, the finish frame itself. The next advance reaches 2.5, so
    // frame 2, which is past it.
    data.advance(1.5 / 60);
    EXPECT_FALSE(data.isFinished());
    data.advance(1.0 / 60);
    EXPECT_TRUE(data.isFinished());
    // Without a finish frame, only the end of the track finishes it.
    WheelSpinData open = Track();
    // The last frame is 3, and at 3.5 it is still being held. Only 4.5 lies beyond the track.
    open.advance(3.5 / 60);
    EXPECT_FALSE(open.isFinished());
    open.advance(1.0 / 60);
    EXPECT_TRUE(open.isFinished());
}

TEST(WheelSpinDataTest, AdvanceToFinishNeverGoesBack) {
    WheelSpinData data = Track();
    data.setFinished(1);  // frame 3
    data.advanceToFinish();
    EXPECT_DOUBLE_EQ(data.time(), 3.0 / 60);
    EXPECT_NEAR(data.getWheelRotation(), 6, 1e-12);
    // The playback now stands at 2.05 seconds, far behind the finish at 0.05. Jumping there
    // regardless would rewind it, so the time has to stay exactly as it was.
    data.advance(2);
    data.advanceToFinish();
    EXPECT_EQ(data.time(), 2 + 3.0 / 60);
    // Without a finish frame it stays where it is.
    WheelSpinData open = Track();
    open.advance(0.5 / 60);
    open.advanceToFinish();
    EXPECT_EQ(open.time(), 0.5 / 60);
}

}  // namespace
}  // namespace match3
