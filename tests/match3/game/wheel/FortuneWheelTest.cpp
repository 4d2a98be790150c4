// The fortune wheel over plain nodes, its random start fixed through the platform's random
// source: the start drawn, the pins, arrow and prizes placed (places from
// tests/tools/wheel_golden.py), the playback at 30 and 60 frames per second, the end of the
// spin and the refusals.

#include "match3/game/wheel/FortuneWheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "display/tree/DisplayObjectUpdateList.h"
#include "error/Error.h"
#include "match3/game/wheel/WheelGolden.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

namespace golden = wheel_golden;
using kestrel::DisplayObject;
using kestrel::DisplayObjectRef;
constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

// The difference of two angles brought into [-pi, pi).
double AngleDifference(double a, double b) {
    // Angles that are whole turns apart compare as equal, and the shorter way round is taken: 6.2
    // against 0.1 gives 6.1 - 6.283, about -0.183.
    return std::remainder(a - b, TwoPi);
}

// The uniform numbers that draw start k and initial speed `speed`.
std::vector<double> Draws(int k, double speed) {
    // The half puts the first number in the middle of one of seven equal slices, so rounding
    // cannot move the draw to a neighbour. The second maps speeds 20 to 40 onto 0 to 1. Draws(3,
    // 30) gives 0.5 and 0.5.
    return {(k + 0.5) / 7, (speed - 20) / 20};
}

// The nodes a wheel works on. The container with the seven pins is a sibling of the wheel image,
// not its child, so it does not turn along by itself and its rotation has to be checked
// separately.
struct Scene {
    DisplayObjectRef root = DisplayObject::Make();
    DisplayObjectRef wheel = DisplayObject::Make();
    DisplayObjectRef arrow = DisplayObject::Make();
    DisplayObjectRef container = DisplayObject::Make();
    std::vector<DisplayObjectRef> pins;

    Scene() {
        root->appendChild(wheel.get());
        root->appendChild(container.get());
        root->appendChild(arrow.get());
        for (int i = 0; i < 7; ++i) {
            pins.push_back(DisplayObject::Make());
            container->appendChild(pins.back().get());
        }
    }
    ~Scene() { root->dispose(); }
    std::vector<DisplayObject*> pinList() const {
        std::vector<DisplayObject*> list;
        for (const DisplayObjectRef& pin : pins)
            list.push_back(pin.get());
        return list;
    }
    // The random numbers are drawn during construction, so a test must set up its SequenceRandom
    // before calling this.
    kestrel::DisplayRef<FortuneWheel> make() {
        return DisplayObject::Make<FortuneWheel>(*wheel, *arrow, *container, pinList());
    }
    // Takes seconds. The update starts at the root and reaches the FortuneWheel because it hangs
    // below the wheel image.
    void frame(double dt) { kestrel::DisplayObjectUpdateList::Update(root.get(), dt); }
};

TEST(FortuneWheelTest, TheStartAndSpeedComeFromThePlatformRandomSource) {
    for (const golden::Worked& w : golden::WorkedStarts) {
        SCOPED_TRACE(testing::Message() << "k " << w.k << ", speed " << w.speed);
        kestrel::testing::SequenceRandom random(Draws(w.k, w.speed));
        Scene scene;
        auto wheel = scene.make();
        // One number for the start and one for the speed; the final sector follows from these two
        // without a third draw.
        EXPECT_EQ(random.draws(), 2u);
        EXPECT_EQ(wheel->getFinalSector(), w.sector);
        EXPECT_EQ(wheel->spinData().frames(), static_cast<size_t>(w.frames));
        EXPECT_EQ(wheel->spinData().rotationAt(1), w.samples[0].rotation);
        // The start of the track is shown on the wheel and the pins.
        EXPECT_NEAR(AngleDifference(scene.wheel->transform().rotation(), TwoPi / 7 * w.k), 0,
                    1e-12);
        EXPECT_NEAR(AngleDifference(scene.container->transform().rotation(), TwoPi / 7 * w.k), 0,
                    1e-12);
        EXPECT_EQ(scene.arrow->transform().rotation(), 0);
    }
    // The largest uniform number below 1 still draws k = 6.
    kestrel::testing::SequenceRandom random({std::nextafter(1.0, 0.0), 0});
    Scene scene;
    auto wheel = scene.make();
    // A start of 7 would be a full turn and compare as angle 0, a seventh of a turn away from what
    // is expected here.
    EXPECT_NEAR(AngleDifference(scene.wheel->transform().rotation(), TwoPi / 7 * 6), 0, 1e-12);
}

TEST(FortuneWheelTest, PlacesThePinsAndTheArrowAndHangsBelowTheWheel) {
    kestrel::testing::SequenceRandom random(Draws(0, 20));
    Scene scene;
    auto wheel = scene.make();
    EXPECT_EQ(scene.wheel->lastChild(), wheel.get());
    // Screen y grows downwards, so -320 is above the centre.
    EXPECT_EQ(scene.arrow->transform().y(), -320);
    EXPECT_EQ(scene.arrow->transform().x(), 0);
    for (size_t i = 0; i < 7; ++i) {
        const double a = golden::Angles[i];
        kestrel::Transform2D& t = scene.pins[i]->transform();
        EXPECT_NEAR(t.x(), std::cos(a) * 240, 1e-9) << i;
        EXPECT_NEAR(t.y(), std::sin(a) * 240, 1e-9) << i;
        // A quarter turn is added to the pin's own angle, so each pin stands at right angles to
        // its radius.
        EXPECT_NEAR(AngleDifference(t.rotation(), a + Pi / 2), 0, 1e-12) << i;
    }
    // Pin 0 stands at 63.6 degrees above the right: up and to the right on screen.
    EXPECT_GT(scene.pins[0]->transform().x(), 0);
    // 240 times the sine of 63.6 degrees is about 215, so y is near -215; x is near 107.
    EXPECT_LT(scene.pins[0]->transform().y(), -200);
}

TEST(FortuneWheelTest, PrizesStandOnTheBisectorsOfTheirSectors) {
    kestrel::testing::SequenceRandom random(Draws(0, 20));
    Scene scene;
    auto wheel = scene.make();
    for (int32_t i = 0; i < 7; ++i) {
        auto icon = DisplayObject::Make();
        scene.container->appendChild(icon.get());
        // The icon is already in the container, so its position shares the pins' coordinates.
        wheel->setReward(i, *icon);
        const golden::Prize& p = golden::Prizes[i];
        EXPECT_NEAR(icon->transform().x(), p.x, 1e-9) << i;
        EXPECT_NEAR(icon->transform().y(), p.y, 1e-9) << i;
        EXPECT_NEAR(AngleDifference(icon->transform().rotation(), p.rotation), 0, 1e-12) << i;
        // The prizes stand on a circle of radius 180, inside the pins' circle of 240.
        EXPECT_NEAR(std::hypot(icon->transform().x(), icon->transform().y()), 180, 1e-9) << i;
    }
    // Sector 0's prize is about 34.8 degrees counter-clockwise from the right (y up).
    auto first = DisplayObject::Make();
    wheel->setReward(0, *first);
    // The sign of y is turned because screen y grows downwards while the angle is counted
    // counter-clockwise.
    EXPECT_NEAR(std::atan2(-first->transform().y(), first->transform().x()) * 180 / Pi, 34.8, 0.05);
    // Sector 6 lies between pin 6 (120 degrees) and pin 0 (63.6 degrees).
    auto last = DisplayObject::Make();
    wheel->setReward(6, *last);
    // The last sector closes the circle, so its second pin is pin 0 and not a pin 7. The bisector
    // is at 91.8 degrees, almost straight up.
    EXPECT_NEAR(std::atan2(-last->transform().y(), last->transform().x()) * 180 / Pi,
                (120 + 63.6) / 2, 0.05);
    // These two icons were not appended to the scene, so they are disposed by hand; those from the
    // loop hang in the container.
    first->dispose();
    last->dispose();
}

TEST(FortuneWheelTest, RefusesPrizesOutsideTheSectors) {
    kestrel::testing::SequenceRandom random(Draws(0, 20));
    Scene scene;
    auto wheel = scene.make();
    auto icon = DisplayObject::Make();
    icon->transform().setPosition(5, 6);
    // The values just below and just above the valid range, and one far outside.
    for (int32_t idx : {-1, 7, 100}) {
        try {
            wheel->setReward(idx, *icon);
            ADD_FAILURE() << "sector " << idx << " was taken";
        } catch (const kestrel::RangeError& e) {
            EXPECT_STREQ(e.what(), "sector must be 0 to 6") << idx;
        }
    }
    // The icon was put at a position other than zero beforehand, so a refusal that had already
    // moved it would show here.
    EXPECT_EQ(icon->transform().x(), 5);
    EXPECT_EQ(icon->transform().y(), 6);
    icon->dispose();
    try {
        // Sector 0 is valid, so only the disposed icon can be the reason for the refusal.
        wheel->setReward(0, *icon);
        ADD_FAILURE() << "a disposed icon was placed";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "a disposed reward icon cannot be placed");
    }
}

TEST(FortuneWheelTest, RefusesPinListsWithoutSevenPinsAndDisposedNodes) {
    kestrel::testing::SequenceRandom random(Draws(0, 20));
    Scene scene;
    struct Case {
        const char* name;
        size_t count;
        bool withNull;
    };
    const Case cases[] = {{"no pins", 0, false},
                          {"six pins", 6, false},
                          {"eight pins", 8, false},
                          {"a missing pin", 7, true}};
    for (const Case& c : cases) {
        std::vector<DisplayObject*> pins = scene.pinList();
        // Shortens the list for the counts 0 and 6 and fills it up with pin 0 for 8, so that in
        // these rows the count alone is wrong.
        pins.resize(c.count, scene.pins[0].get());
        if (c.withNull)
            pins[3] = nullptr;
        try {
            DisplayObject::Make<FortuneWheel>(*scene.wheel, *scene.arrow, *scene.container, pins);
            ADD_FAILURE() << c.name << " made a wheel";
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), "expected 7 pins") << c.name;
        }
    }
    auto arrow = DisplayObject::Make();
    arrow->dispose();
    try {
        DisplayObject::Make<FortuneWheel>(*scene.wheel, *arrow, *scene.container, scene.pinList());
        ADD_FAILURE() << "a disposed arrow made a wheel";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "the wheel's nodes must not be disposed");
    }
    // Nothing was drawn, placed or attached.
    EXPECT_EQ(random.draws(), 0u);
    EXPECT_EQ(scene.wheel->firstChild(), nullptr);
    EXPECT_EQ(scene.pins[0]->transform().x(), 0);
    EXPECT_EQ(scene.arrow->transform().y(), 0);
}

TEST(FortuneWheelTest, AtThirtyFramesASecondEachFrameShowsFourRecordedFramesOn) {
    kestrel::testing::SequenceRandom random(Draws(3, 30));
    Scene scene;
    auto wheel = scene.make();
    const WheelSpinData& data = wheel->spinData();
    wheel->spin();
    // The playback runs at twice real time: a frame of 1/30 second moves it on by 4/60, so n = 40
    // stands at recorded frame 160. Each step lands on a whole recorded frame, and the shown
    // angles can be compared directly with the track.
    for (int n = 1; n <= 40; ++n) {
        scene.frame(1.0 / 30);
        ASSERT_NEAR(data.time() * 60, 4.0 * n, 1e-9) << n;
        const size_t f = static_cast<size_t>(4 * n);
        ASSERT_NEAR(AngleDifference(scene.wheel->transform().rotation(), data.rotationAt(f)), 0,
                    1e-9)
            << n;
        // The arrow is shown with the recorded angle negated.
        ASSERT_NEAR(scene.arrow->transform().rotation(), -data.arrowRotationAt(f), 1e-9) << n;
    }
    // An eighth of a displayed frame more is half a recorded frame: the values in between.
    scene.frame(1.0 / 240);
    const double rotation = (data.rotationAt(160) + data.rotationAt(161)) / 2;
    const double arrow = (data.arrowRotationAt(160) + data.arrowRotationAt(161)) / 2;
    // The two recorded frames must differ clearly, or the value halfway could not be told from
    // either of them.
    ASSERT_GT(data.rotationAt(161) - data.rotationAt(160), 0.01);
    EXPECT_NEAR(AngleDifference(scene.wheel->transform().rotation(), rotation), 0, 1e-9);
    EXPECT_NEAR(AngleDifference(scene.container->transform().rotation(), rotation), 0, 1e-9);
    EXPECT_NEAR(scene.arrow->transform().rotation(), -arrow, 1e-9);
}

TEST(FortuneWheelTest, DoesNotTurnOrFinishBeforeItIsSpun) {
    kestrel::testing::SequenceRandom random(Draws(5, 35));
    Scene scene;
    auto wheel = scene.make();
    const double start = scene.wheel->transform().rotation();
    // Five times the 1000 frames within which a spun wheel is expected to finish.
    for (int n = 0; n < 5000; ++n)
        scene.frame(1.0 / 60);
    // Before spin() this call must have no effect either: the time stays exactly 0.
    wheel->advanceToFinish();
    EXPECT_FALSE(wheel->isFinished());
    EXPECT_EQ(wheel->spinData().time(), 0);
    EXPECT_EQ(scene.wheel->transform().rotation(), start);
}

TEST(FortuneWheelTest, EndsOnTheSectorKnownFromTheStart) {
    for (const golden::Worked& w : golden::WorkedStarts) {
        SCOPED_TRACE(testing::Message() << "k " << w.k << ", speed " << w.speed);
        kestrel::testing::SequenceRandom random(Draws(w.k, w.speed));
        Scene scene;
        auto wheel = scene.make();
        EXPECT_EQ(wheel->getFinalSector(), w.sector);
        wheel->spin();
        // At 60 frames a second the playback runs two recorded frames a frame: finished once
        // past the finish frame, a second of playback before the track's end.
        const WheelSpinData& data = wheel->spinData();
        double before = 0;
        // The limit of 1000 frames ends the loop even if the wheel never finishes; the checks
        // after it then fail.
        for (int displayed = 0; !wheel->isFinished() && displayed < 1000; ++displayed) {
            before = data.time();
            scene.frame(1.0 / 60);
            if (displayed == 100) {
                EXPECT_EQ(wheel->getFinalSector(), w.sector);
            }
        }
        // The time before the last step and the time after it enclose the finish frame: the wheel
        // was still unfinished at or before it and finished once past it.
        EXPECT_LE(std::floor(before * 60), w.finishFrame);
        EXPECT_GT(std::floor(data.time() * 60), w.finishFrame);
        // The finish lies 120 recorded frames before the end of the track. The margin of 4 leaves
        // room for steps of two recorded frames.
        EXPECT_NEAR(data.time() * 60, w.frames - 120, 4);
        // These 120 displayed frames cover 240 recorded ones, more than are left, so the playback
        // reaches the end of the track and has to stay on its last frame.
        for (int n = 0; n < 120; ++n)
            scene.frame(1.0 / 60);
        EXPECT_TRUE(wheel->isFinished());
        EXPECT_EQ(wheel->getFinalSector(), w.sector);
        // The arrow point of the stopped wheel lies in the sector's arc.
        const double shown = scene.wheel->transform().rotation();
        EXPECT_NEAR(AngleDifference(shown, data.rotationAt(w.frames - 1)), 0, 1e-12);
        // The arrow's place stays fixed while the wheel turns, so seen from the wheel it lies at
        // minus the shown rotation, brought into one turn from 0. A rotation of 1 gives about
        // 5.283, and a rotation of 0 gives 0.
        const double p = std::fmod(TwoPi - std::fmod(shown + TwoPi, TwoPi), TwoPi);
        const double from = golden::Pins[w.sector];
        const double to = golden::Pins[(w.sector + 1) % 7];
        // Adding a turn before fmod keeps the arc positive when it crosses angle 0: from 6 to 0.5
        // is -5.5 + 6.283, about 0.783. The arrow point is measured from the same pin in the same
        // way.
        const double arc = std::fmod(to - from + TwoPi, TwoPi);
        EXPECT_LT(std::fmod(p - from + TwoPi, TwoPi), arc) << "arrow point " << p;
    }
}

TEST(FortuneWheelTest, AdvanceToFinishMovesThePlaybackOnNeverBack) {
    kestrel::testing::SequenceRandom random(Draws(2, 25));
    Scene scene;
    auto wheel = scene.make();
    const WheelSpinData& data = wheel->spinData();
    wheel->spin();
    scene.frame(1.0 / 60);
    wheel->advanceToFinish();
    const size_t finish = static_cast<size_t>(data.finishFrame());
    // The call lands on the finish frame itself, not on the end of the track.
    EXPECT_DOUBLE_EQ(data.time(), finish / 60.0);
    EXPECT_NEAR(AngleDifference(scene.wheel->transform().rotation(), data.rotationAt(finish)), 0,
                1e-9);
    // Past the finish frame it stays where it is.
    for (int n = 0; n < 30; ++n)
        scene.frame(1.0 / 60);
    const double later = data.time();
    EXPECT_TRUE(wheel->isFinished());
    // The playback is now past the finish frame, so setting the time to that frame again would
    // turn the wheel back.
    wheel->advanceToFinish();
    EXPECT_EQ(data.time(), later);
}

TEST(FortuneWheelTest, DisposingTheWheelImageLetsGoOfTheArrowAndThePins) {
    kestrel::testing::SequenceRandom random(Draws(0, 20));
    Scene scene;
    const int32_t arrowRefs = scene.arrow->refs();
    const int32_t containerRefs = scene.container->refs();
    kestrel::DisplayObject* node = nullptr;
    {
        auto wheel = scene.make();
        node = wheel.get();
        // The wheel holds one reference each to the arrow and the container for as long as it is
        // not disposed.
        EXPECT_EQ(scene.arrow->refs(), arrowRefs + 1);
        EXPECT_EQ(scene.container->refs(), containerRefs + 1);
    }
    // The local reference is gone here, but the tree still owns the wheel, so the plain pointer
    // can be compared.
    ASSERT_EQ(scene.wheel->lastChild(), node);
    // Disposing the image also disposes the wheel below it, which must give both references back.
    scene.wheel->dispose();
    EXPECT_EQ(scene.arrow->refs(), arrowRefs);
    EXPECT_EQ(scene.container->refs(), containerRefs);
    // A disposed arrow is left alone by a wheel that is still playing.
    kestrel::testing::SequenceRandom again(Draws(0, 20));
    // A fresh scene, as the first one's wheel image is disposed; the second random source supplies
    // the two numbers for its wheel.
    Scene other;
    auto wheel = other.make();
    wheel->spin();
    other.arrow->dispose();
    other.frame(1.0 / 60);
    // This wheel started at k = 0, so its rotation was 0; any other value shows that it kept
    // turning without its arrow.
    EXPECT_NE(other.wheel->transform().rotation(), 0);
}

}  // namespace
}  // namespace match3
