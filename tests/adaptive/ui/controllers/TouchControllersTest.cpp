// Scripted touch sequences on a headless scene against the callback transcripts of the touch,
// button, move, drag and swipe controllers, and the rules every controller shares: claims, a
// failing callback, dispose (twice, and from inside a callback).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adaptive/ui/controllers/ControllerRig.h"
#include "adaptive/ui/controllers/LuaButtonController.h"
#include "adaptive/ui/controllers/LuaDragController.h"
#include "adaptive/ui/controllers/LuaMoveController.h"
#include "adaptive/ui/controllers/LuaSwipeController.h"
#include "adaptive/ui/controllers/LuaTouchController.h"
#include "display/events/UIEvent.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using controllerrig::Rig;

// One scripted sequence and the calls it must produce, joined by commas. In a script "d" presses a
// finger at a point, "m" moves it, "u" releases it and "c" cancels it. A released finger still
// counts as over the node until "x".
struct Case {
    const char* name;
    const char* script;
    const char* transcript;
};

// The button covers (0, 0)-(100, 100); the rest of the root lies beside it.
TEST(LuaButtonControllerTest, Transcripts) {
    // Each transcript opens with "normal", which the controller reports on creation. With two
    // fingers down the button stays active until the last release, and the place of that finger
    // decides: finger 1 let go at (500, 500) gives "hover" without "fire", as finger 0 is still
    // over the button.
    const Case cases[] = {
        {"press and release over it", "d 0 50 50 ; u 0 ; x 0",
         "normal,hover,active,hover,fire,normal"},
        {"dragged off and released", "d 0 50 50 ; m 0 500 500 ; u 0", "normal,hover,active,normal"},
        {"two fingers fire on the second release", "d 0 50 50 ; d 1 60 60 ; u 0 ; u 1",
         "normal,hover,active,hover,fire"},
        {"second finger released off it", "d 0 50 50 ; d 1 60 60 ; m 1 500 500 ; u 0 ; u 1",
         "normal,hover,active,hover"},
        {"cancelled", "d 0 50 50 ; c 0", "normal,hover,active,hover"},
        {"press beside it, moved over it", "d 0 500 500 ; m 0 50 50 ; u 0", "normal,hover"},
    };
    // A new rig for each case keeps fingers, calls and listeners of one script out of the next.
    for (const Case& c : cases) {
        Rig rig;
        DisplayObjectRef button = rig.box("button", 0, 0, 100, 100);
        LuaButtonController ctl(button.get(), rig.recorder());
        rig.run(c.script);
        EXPECT_EQ(rig.calls(), c.transcript) << c.name;
        // The controller listens to the root during a press. Every script here ends its presses,
        // by release or cancel, and none may leave that listener behind.
        EXPECT_EQ(ctl.listenedRoot(), nullptr) << c.name;
    }
}

TEST(LuaTouchControllerTest, OneCallPerPressAfterItsDispatch) {
    Rig rig;
    DisplayObjectRef box = rig.box("box", 0, 0, 100, 100);
    // The counter and the listener below write into the same Lua list, so the transcript shows the
    // order between them.
    LuaTouchController ctl(box.get(), rig.counter("touch"));
    // A listener outside that sees the press runs before the scheduled call.
    auto outer = EventListener::Make([&](UIEvent& e) {
        if (e.type() == UIEvent::TouchBegin)
            luatest::Eval(rig.lua, "calls[#calls + 1] = 'dispatch'");
    });
    rig.root->addListener(UIEvent::Touch, outer);
    // Two presses on the box give a pair each; the moves and releases add nothing. The third press
    // lies outside the box, so the root sees it and the controller does not.
    rig.run("d 0 10 10 ; d 1 20 20 ; m 0 30 30 ; u 0 ; u 1 ; d 2 500 500");
    EXPECT_EQ(rig.calls(), "dispatch,touch,dispatch,touch,dispatch");
}

// The move controller covers (0, 0)-(200, 200) and holds a child box. Every input pass
// delivers a "touch_move" of each pressed finger (the node under it is tested again), so a
// release follows a move at the same place.
TEST(LuaMoveControllerTest, Transcripts) {
    // In the second case the move to y 54 makes on_begin without an on_move. The move to (60, 60)
    // gives the first on_move, and the pass that carries the release gives the second before
    // on_end. In the cancelled case the pass that carries the cancel likewise brings its one
    // on_move.
    const Case cases[] = {
        {"3 units make no call", "d 0 50 50 ; m 0 53 50 ; u 0", ""},
        {"4 units start the move", "d 0 50 50 ; m 0 50 54 ; m 0 60 60 ; u 0",
         "on_begin(touch_move),on_move(touch_move),on_move(touch_move),on_end(touch_end)"},
        {"cancel after the start", "d 0 50 50 ; m 0 60 50 ; c 0",
         "on_begin(touch_move),on_move(touch_move),on_cancel(touch_cancel)"},
        {"a second finger is ignored",
         "d 0 50 50 ; d 1 100 100 ; m 1 150 150 ; x 1 ; m 0 60 50 ; u 0",
         "on_begin(touch_move),on_move(touch_move),on_end(touch_end)"},
    };
    for (const Case& c : cases) {
        Rig rig;
        DisplayObjectRef area = rig.box("area", 0, 0, 200, 200);
        // The child covers the whole area, so presses land on the child and reach the controller
        // from there.
        DisplayObjectRef child = rig.box("child", 0, 0, 200, 200, area.get());
        LuaMoveController ctl(area.get(), rig.recorder());
        rig.run(c.script);
        EXPECT_EQ(rig.calls(), c.transcript) << c.name;
        // Hit-testing of the children is switched off during a started move, so the end and the
        // cancel must both switch it on again. Otherwise the children would stay deaf to later
        // touches.
        EXPECT_TRUE(area->hitChildren()) << c.name;
        EXPECT_EQ(ctl.listenedRoot(), nullptr) << c.name;
    }
}

TEST(LuaMoveControllerTest, StartedMoveTakesTheTouchFromTheChildrenAndClaimsIt) {
    Rig rig;
    DisplayObjectRef area = rig.box("area", 0, 0, 200, 200);
    DisplayObjectRef child = rig.box("child", 0, 0, 200, 200, area.get());
    LuaMoveController ctl(area.get(), rig.recorder());
    int claimed = 0, seen = 0;
    auto outer = EventListener::Make([&](UIEvent& e) {
        ++seen;
        // Adds 1 just when the press is claimed along both axes.
        claimed += LuaController::Claimed(e, "drag_x") && LuaController::Claimed(e, "drag_y");
    });
    // This listener hears the press alone, so a claim seen here was made at the press, before the
    // finger had moved and the move had started.
    rig.root->addListener(UIEvent::TouchBegin, outer);
    // 10 units are past the 4 that start a move, and the finger stays down, so the dispose below
    // happens in the middle of a started move.
    rig.run("d 0 50 50 ; m 0 60 50");
    EXPECT_TRUE(ctl.started());
    EXPECT_FALSE(area->hitChildren());
    EXPECT_EQ(rig.root->hitTest(50, 50), area.get()) << "a hit on the child reports the area";
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(claimed, 1) << "the press reaches the handlers outside claimed";
    ctl.dispose();
    EXPECT_TRUE(area->hitChildren()) << "dispose restores the children's hit-testing";
    EXPECT_EQ(ctl.listenedRoot(), nullptr);
}

// The drag area covers (0, 0)-(100, 100); "other" lies at (300, 300)-(400, 400).
TEST(LuaDragControllerTest, Transcripts) {
    // Unlike a move, a drag begins at the press itself, without any distance. When the finger gets
    // to another node, on_drag comes first and on_move follows for the same step. The last on_move
    // before a drop or cancel belongs to the pass that carries it.
    const Case cases[] = {
        {"drag onto another node and drop", "d 0 50 50 ; m 0 60 60 ; m 0 350 350 ; u 0",
         "on_begin(touch_begin),on_move(touch_move),on_drag(touch_change),on_move(touch_move),"
         "on_move(touch_move),on_drop(touch_end)"},
        {"cancelled", "d 0 50 50 ; c 0",
         "on_begin(touch_begin),on_move(touch_move),on_cancel(touch_cancel)"},
        {"press and release twice", "d 0 50 50 ; u 0 ; d 0 50 50 ; u 0",
         "on_begin(touch_begin),on_move(touch_move),on_drop(touch_end),on_begin(touch_begin),"
         "on_move(touch_move),on_drop(touch_end)"},
    };
    for (const Case& c : cases) {
        Rig rig;
        DisplayObjectRef area = rig.box("area", 0, 0, 100, 100);
        // Gives the finger a second node to arrive at; the step to (350, 350) ends on it and
        // causes the touch_change.
        DisplayObjectRef other = rig.box("other", 300, 300, 100, 100);
        LuaDragController ctl(area.get(), rig.recorder());
        rig.run(c.script);
        EXPECT_EQ(rig.calls(), c.transcript) << c.name;
        EXPECT_TRUE(area->hitChildren()) << c.name;
    }
}

// The swipe area covers (0, 0)-(400, 400), scaled by 2 in its parent: 60 local units are
// 120 scene units.
TEST(LuaSwipeControllerTest, Transcripts) {
    // In the first case the second move stands at (-60, 35) in local units from the press: 60
    // along x with a drift of 35 is a swipe, and the third move adds no second one. In the next
    // case the same 60 comes with a drift of 40, which uses up the press: 150 units later on still
    // give nothing.
    const Case cases[] = {
        {"left with a drift below 40", "d 0 400 400 ; m 0 340 450 ; m 0 280 470 ; m 0 200 470",
         "fire(left)"},
        {"drift of 40 at 60: nothing, and nothing later",
         "d 0 400 400 ; m 0 280 480 ; m 0 100 480 ; m 0 0 480", ""},
        {"right", "d 0 100 100 ; m 0 220 100", "fire(right)"},
        {"up", "d 0 400 400 ; m 0 420 280", "fire(up)"},
        {"down after a release and a new press",
         "d 0 400 400 ; m 0 400 440 ; u 0 ; d 0 400 400 ; m 0 400 520", "fire(down)"},
        {"two fingers each swipe once", "d 0 400 400 ; d 1 100 100 ; m 0 260 400 ; m 1 220 100",
         "fire(left),fire(right)"},
    };
    for (const Case& c : cases) {
        Rig rig;
        DisplayObjectRef holder = rig.box("holder", 0, 0, 0, 0);
        // The holder has no size and is there just for its scale; the area inside it is hit all
        // the same.
        holder->transform().setScaleX(2);
        holder->transform().setScaleY(2);
        DisplayObjectRef area = rig.box("area", 0, 0, 400, 400, holder.get());
        LuaSwipeController ctl(area.get(), rig.recorder());
        rig.run(c.script);
        EXPECT_EQ(rig.calls(), c.transcript) << c.name;
    }
}

TEST(LuaSwipeControllerTest, IgnoresPressesClaimedAlongX) {
    Rig rig;
    DisplayObjectRef area = rig.box("area", 0, 0, 400, 400);
    DisplayObjectRef inner = rig.box("inner", 0, 0, 400, 400, area.get());
    LuaSwipeController swipe(area.get(), rig.recorder());
    // The inner node gets the press before the area around it, so its claim is in place when the
    // swipe controller looks. The empty table records nothing, so anything in the transcript would
    // come from the swipe.
    LuaDragController drag(inner.get(), rig.ref("{}"));  // claims both axes
    // 100 units to the left without drift would be a swipe if the press were not claimed.
    rig.run("d 0 300 100 ; m 0 200 100 ; u 0");
    EXPECT_EQ(rig.calls(), "");
    EXPECT_EQ(swipe.recorded(), 0u);
}

TEST(LuaControllerTest, FailingAndMissingCallbacksAreLoggedAndTheControllerGoesOn) {
    Rig rig;
    // The log capture must be in place before the controller is built, because "normal" already
    // fails during the construction.
    testing_support::LogCapture log;
    DisplayObjectRef button = rig.box("button", 0, 0, 100, 100);
    LuaButtonController ctl(
        button.get(),
        rig.ref("{normal = function() error('boom') end, fire = function() calls[#calls + 1] = "
                "'fire' end}"));
    rig.run("d 0 50 50 ; u 0");
    EXPECT_EQ(rig.calls(), "fire");
    // The state moves on even though the callback that reports it failed.
    EXPECT_EQ(ctl.state(), LuaButtonController::StateHover);
    const auto errors = log.at("error");
    // "normal" raised; "hover", "active" and "hover" again are missing.
    ASSERT_EQ(errors.size(), 4u);
    // rfind with position 0 can match at the very start alone, so this tests for a prefix.
    EXPECT_EQ(errors[0].text.rfind("Lua error in button state callback:\n", 0), 0u)
        << errors[0].text;
    EXPECT_NE(errors[0].text.find("boom"), std::string::npos);
    EXPECT_NE(errors[1].text.find("attempt to call a nil value"), std::string::npos);
}

TEST(LuaControllerTest, DisposeTwiceAndFromInsideACallback) {
    Rig rig;
    DisplayObjectRef button = rig.box("button", 0, 0, 100, 100);
    // Declared empty first, because the callback table refers to a function that needs the
    // controller, and the controller needs the table. The lambda takes the pointer by reference
    // and finds it filled by the time it runs.
    std::unique_ptr<LuaButtonController> ctl;
    rig.lua.pushCFunction([&](LuaState&) {
        // Runs while the controller is in the middle of its own callback. dispose() ends its work
        // but does not delete it; the unique_ptr still owns the object, so the code up the stack
        // returns into a live one.
        ctl->dispose();
        return 0;
    });
    rig.lua.setGlobal("dispose_it");
    // The state callback at the release disposes the controller: the "fire" scheduled in the
    // same dispatch never runs.
    ctl = std::make_unique<LuaButtonController>(
        button.get(), rig.ref("{normal = function() end, active = function() end,"
                              " hover = function() calls[#calls + 1] = 'hover'"
                              " if armed then dispose_it() end end,"
                              " fire = function() calls[#calls + 1] = 'fire' end}"));
    // `armed` is still nil, so the hover of this press is recorded without disposing anything.
    rig.run("d 0 50 50");
    luatest::Eval(rig.lua, "armed = true");
    rig.run("u 0");
    EXPECT_EQ(rig.calls(), "hover,hover");
    EXPECT_TRUE(ctl->disposed());
    EXPECT_EQ(ctl->listenedRoot(), nullptr);
    ctl->dispose();
    // A whole press on the disposed controller's node must leave no trace.
    rig.run("d 0 50 50 ; u 0");
    EXPECT_EQ(rig.calls(), "");
}

}  // namespace
}  // namespace kestrel
