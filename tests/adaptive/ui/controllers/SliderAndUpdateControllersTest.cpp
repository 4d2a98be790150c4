// The slider (taps, slow drags, flicks, its glide between the sides, its value calls) and the
// update controller (one call per visible frame, none after dispose) on a headless scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adaptive/ui/controllers/ControllerRig.h"
#include "adaptive/ui/controllers/LuaSliderController.h"
#include "adaptive/ui/controllers/LuaUpdateController.h"

namespace kestrel {
namespace {

using controllerrig::Rig;

// A travel of 0.3 s is 18 frames of this length, the limit PinTravelsTheWholeWayInAtMost03Seconds
// holds the slider to.
constexpr double DT = 1.0 / 60;

// A slider over (0, 0)-(200, 40) whose pin travels from x_off 0 to x_on 100.
struct Slider {
    // Members are built in this order and destroyed in reverse. The boxes need the rig, and the
    // controller, made last from both boxes, goes first while its nodes and the rig still exist.
    Rig rig;
    DisplayObjectRef hitbox = rig.box("slider", 0, 0, 200, 40);
    DisplayObjectRef pin = rig.box("pin", 0, 0, 20, 40, hitbox.get());
    std::unique_ptr<LuaSliderController> ctl;

    // With `value` true the construction itself already makes calls into the recorder, so a test
    // that wants the calls of a gesture alone must fetch rig.calls() once before it.
    explicit Slider(bool value = false, double xOff = 0, double xOn = 100) {
        ctl = std::make_unique<LuaSliderController>(hitbox.get(), pin.get(), xOff, xOn,
                                                    rig.recorder(), value);
    }
    double pinX() { return pin->transform().x(); }
    // Frames until the pin rests (at most n).
    int settle(int n = 120) {
        // The result is the number of frames that moved the pin: 0 means that it rested from the
        // start, n that it was still moving when the loop gave up. One frame without movement
        // counts as rest.
        for (int i = 0; i < n; ++i) {
            const double before = pinX();
            // std::to_string keeps six decimals, so the script gets a frame of 0.016667 s.
            rig.run("f " + std::to_string(DT));
            if (pinX() == before)
                return i;
        }
        return n;
    }
};

TEST(LuaSliderControllerTest, TapToggles) {
    Slider s;
    // 6 units along x and 8 along y make a distance of 10.
    s.rig.run("d 0 50 20 ; m 0 56 28 ; u 0");  // 10 units exactly: still a tap
    EXPECT_EQ(s.rig.calls(),
              "controller_state(over),controller_state(active),slider_state(on),set_value(on),"
              "controller_state(over)");
    EXPECT_TRUE(s.ctl->value());
    s.settle();
    EXPECT_EQ(s.pinX(), 100);
    // The finger is still over the slider after the first release, so this press goes straight to
    // "active" without a second "over". The "x" is what brings the state back to "normal".
    s.rig.run("d 0 50 20 ; u 0 ; x 0");
    EXPECT_EQ(s.rig.calls(),
              "controller_state(active),slider_state(off),set_value(off),controller_state(over),"
              "controller_state(normal)");
    EXPECT_FALSE(s.ctl->value());
}

TEST(LuaSliderControllerTest, SlowDragPastTheMiddleSettlesOnTheNearerSide) {
    Slider s;
    s.rig.run("d 0 10 20 ; m 0 21 20");  // past 10 units: a drag from here, the pin at 0
    EXPECT_EQ(s.ctl->touchState(), LuaSliderController::TouchPinDrag);
    // Half a unit per frame for 120 frames carries the finger from 21 to 81 and the pin from 0 to
    // 60. That is past the middle at 50, and the speed stays below the threshold, so on release
    // the position decides.
    s.rig.glide(0, 21, 20, 0.5, 0, 120, DT);  // 30 units a second for 60 units
    EXPECT_EQ(s.pinX(), 60);
    EXPECT_LT(std::abs(s.ctl->velocity()), LuaSliderController::VelocityThreshold);
    EXPECT_NEAR(s.ctl->velocity(), 30, 1);
    s.rig.run("u 0");
    // The slider state changes when the pin passes the middle, while set_value waits for the side
    // that the release settles on. The next test, which goes back over the middle, shows the two
    // apart.
    EXPECT_EQ(s.rig.calls(),
              "controller_state(over),controller_state(active),slider_state(on),set_value(on),"
              "controller_state(over)");
    s.settle();
    EXPECT_EQ(s.pinX(), 100);
}

TEST(LuaSliderControllerTest, SlowDragBackBeforeTheMiddleStaysOff) {
    Slider s;
    s.rig.run("d 0 10 20 ; m 0 21 20");
    s.rig.glide(0, 21, 20, 0.5, 0, 120, DT);
    // The finger returns from 81 to 51, which takes the pin from 60 to 30, below the middle at 50.
    s.rig.glide(0, 81, 20, -0.5, 0, 60, DT);  // back to 30
    s.rig.run("u 0");
    // Both crossings of the middle are reported as slider states, but the value ends as it began,
    // so there is no set_value.
    EXPECT_EQ(s.rig.calls(),
              "controller_state(over),controller_state(active),slider_state(on),slider_state(off),"
              "controller_state(over)");
    EXPECT_FALSE(s.ctl->value());
    s.settle();
    EXPECT_EQ(s.pinX(), 0);
}

TEST(LuaSliderControllerTest, FlickSettlesOnItsSideWhereverThePinIs) {
    const struct {
        const char* name;
        bool value;
        double step;
        const char* transcript;
        double pin;
    } cases[] = {
        {"flick towards on from near off", false, 3,
         "controller_state(over),controller_state(active),slider_state(on),set_value(on),"
         "controller_state(over)",
         100},
        {"flick towards off from near on", true, -3,
         "controller_state(over),controller_state(active),slider_state(off),set_value(off),"
         "controller_state(over)",
         0},
    };
    for (const auto& c : cases) {
        Slider s(c.value);
        // Drops the slider_state and set_value calls that a slider created on makes, so that the
        // transcript holds the gesture alone.
        s.rig.calls();
        const double start = c.value ? 150 : 10;
        // Four steps of 3 units are 12, just over the 10 units of a tap. This move starts the drag
        // and leaves the pin where it was.
        s.rig.run("d 0 " + std::to_string(start) + " 20 ; m 0 " +
                  std::to_string(start + c.step * 4) + " 20");
        // Ten frames of 3 units move the pin by 30: from 0 to 30, or from 100 to 70. By position
        // alone it would return to its start, so reaching the other side proves that the velocity
        // decided.
        s.rig.glide(0, start + c.step * 4, 20, c.step, 0, 10, DT);  // 180 units a second
        EXPECT_NEAR(s.pinX(), c.value ? 70 : 30, 1e-9) << c.name << ": still nearer its start";
        EXPECT_GT(std::abs(s.ctl->velocity()), LuaSliderController::VelocityThreshold) << c.name;
        s.rig.run("u 0");
        EXPECT_EQ(s.rig.calls(), c.transcript) << c.name;
        s.settle();
        EXPECT_EQ(s.pinX(), c.pin) << c.name;
    }
}

TEST(LuaSliderControllerTest, CreatedOnShowsThePinAtOnWithoutAnimation) {
    Slider on(true);
    // A slider created on announces its value once; one created off, below, announces nothing.
    EXPECT_EQ(on.rig.calls(), "slider_state(on),set_value(on)");
    EXPECT_EQ(on.pinX(), 100);
    EXPECT_EQ(on.settle(), 0);
    Slider off(false);
    EXPECT_EQ(off.rig.calls(), "");
    EXPECT_EQ(off.pinX(), 0);
}

TEST(LuaSliderControllerTest, PinTravelsTheWholeWayInAtMost03Seconds) {
    // The reversed case has x_off 100 and x_on 0, so switching on moves the pin towards smaller x.
    // Code that takes x_off to be the lesser of the two would fail here.
    for (bool reversed : {false, true}) {
        Slider s(false, reversed ? 100 : 0, reversed ? 0 : 100);
        s.ctl->toggle(true);
        EXPECT_EQ(s.rig.calls(), "slider_state(on),set_value(on)");
        const int frames = s.settle();
        EXPECT_LE(frames, 18) << reversed;
        EXPECT_EQ(s.pinX(), reversed ? 0 : 100);
    }
}

TEST(LuaSliderControllerTest, ToggleEndsTheGestureAndSwapKeepsIt) {
    Slider s;
    s.rig.run("d 0 10 20");
    // The press is still down. swap() turns the value on beneath it and the controller stays
    // active, whereas toggle() below ends the press even though it also just sets a value.
    s.ctl->swap();
    EXPECT_EQ(s.ctl->controllerState(), LuaSliderController::ControllerActive);
    s.ctl->toggle(false);
    EXPECT_EQ(s.ctl->controllerState(), LuaSliderController::ControllerOver);
    // With no root listened to, the later release cannot reach the controller and be taken for a
    // tap, which would switch the value once more.
    EXPECT_EQ(s.ctl->listenedRoot(), nullptr);
    s.rig.run("u 0");  // the gesture is gone: no tap
    EXPECT_EQ(s.rig.calls(),
              "controller_state(over),controller_state(active),slider_state(on),set_value(on),"
              "controller_state(over),slider_state(off),set_value(off)");
}

TEST(LuaSliderControllerTest, DisposeTakesTheWatcherOutOfTheTree) {
    Slider s;
    // Fetched before dispose(), which takes this node out of the tree.
    TickWatcher* watcher = s.ctl->watcher();
    EXPECT_EQ(watcher->parent(), s.hitbox.get());
    s.ctl->dispose();
    // The pin is the last child again, so nothing of the controller is left under the hitbox.
    EXPECT_EQ(s.hitbox->lastChild(), s.pin.get());
    s.ctl->dispose();
    s.rig.run("d 0 10 20 ; u 0 ; f 0.1");
    EXPECT_EQ(s.rig.calls(), "");
}

TEST(LuaUpdateControllerTest, CallsOncePerVisibleFrameAndNeverAfterDispose) {
    Rig rig;
    DisplayObjectRef target = rig.box("target", 0, 0, 10, 10);
    DisplayObjectRef child = rig.box("child", 0, 0, 10, 10, target.get());
    LuaUpdateController ctl(target.get(), rig.counter("tick"));
    // The watcher sits in the tree as a child of the target, which is how the target's visibility
    // comes to govern the calls.
    EXPECT_EQ(target->lastChild(), ctl.watcher());
    rig.run("f 0.1 ; f 0.1");
    EXPECT_EQ(rig.calls(), "tick,tick");
    target->setVisible(false);
    rig.run("f 0.1");
    EXPECT_EQ(rig.calls(), "");
    // Made visible again before the dispose, so that the silence in the next frame comes from
    // dispose() and not from a hidden target.
    target->setVisible(true);
    ctl.dispose();
    ctl.dispose();
    rig.run("f 0.1");
    EXPECT_EQ(rig.calls(), "");
    EXPECT_EQ(target->lastChild(), child.get()) << "the target stays as it was";
    EXPECT_FALSE(target->disposed());
}

TEST(LuaUpdateControllerTest, TargetDisposedFromOutsideTakesTheWatcherWithIt) {
    Rig rig;
    DisplayObjectRef target = rig.box("target", 0, 0, 10, 10);
    LuaUpdateController ctl(target.get(), rig.counter("tick"));
    // The watcher goes down with its parent. The controller has to notice, since its own dispose()
    // below would otherwise work on a node that is already gone.
    target->dispose();
    EXPECT_EQ(ctl.watcher(), nullptr);
    ctl.dispose();
    rig.run("f 0.1");
    EXPECT_EQ(rig.calls(), "");
}

}  // namespace
}  // namespace kestrel
