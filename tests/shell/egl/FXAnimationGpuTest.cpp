// An animated sprite drawn on llvmpipe: a Lua script builds an animation container around a
// plain rectangle and a timescale that walks the container along a Bezier segment, weighted
// by a spline, while fading it; the tree runs on an animation list advanced in fixed steps.
// At four frames the container's rendered x, y and alpha are compared with the values that
// tests/tools/fx_scene_golden.py works out from the animation rules (exactly: the script
// evaluates every formula in the same order), then the drawn frame with the image the same
// script computes.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "display/egl/GpuRig.h"
#include "display/support/GoldenImage.h"
#include "fx/combinators/FX.h"
#include "fx/list/FXList.h"
#include "fx/props/AnimationContainer.h"
#include "fx/props/ObjectAnimator.h"
#include "lua/LuaTestSupport.h"
#include "shell/display/DisplayLuaTestSupport.h"
#include "shell/display/LuaDisplayTypes.h"
#include "shell/egl/FXAnimationGolden.h"
#include "shell/fx/LuaFXTypes.h"

namespace kestrel {
namespace {

namespace golden = fx_scene_golden;

// The script of the scene, its numbers taken from the golden header.
std::string SceneScript() {
    std::ostringstream s;
    s.precision(17);
    const auto& p = golden::SplinePoints;
    const auto& b = golden::Segment;
    s << "display = require('core.display')\n"
      << "fx = require('core.fx')\n"
      << "local box = display.CreateRoundRect(" << golden::Color << ", 0)\n"
      << "box:setSize(" << golden::Width << ", " << golden::Height << ")\n"
      << "box:setPosition(" << -golden::Width / 2.0 << ", " << -golden::Height / 2.0 << ")\n"
      << "container = fx.CreateAnimationContainer(box)\n"
      << "container:x():reset(" << b[0] << ")\n"
      << "container:y():reset(" << b[1] << ")\n"
      << "root = display.CreateSprite()\n"
      << "root:appendChild(container)\n"
      << "local solver = fx.GetSplineSolver()\n"
      << "solver:clear()\n";
    for (size_t i = 0; i + 2 < p.size(); i += 3)
        s << "solver:addPoint(" << p[i] << ", " << p[i + 1] << ", " << p[i + 2] << ")\n";
    s << "local weight = solver:solve()\n"
      << "local bx, by = fx.easing_bezier({";
    for (size_t i = 0; i < b.size(); ++i)
        s << (i ? ", " : "") << b[i];
    s << "})\n"
      << "tree = fx.CreateTimescaleFX(" << golden::Duration << ")\n"
      << "tree:addInterp(fx.interp_prop(container:x(), 1, bx, weight))\n"
      << "tree:addInterp(fx.interp_prop(container:y(), 1, by, weight))\n"
      << "tree:addInterp(fx.interp_prop(container:alpha(), 1, "
      << "fx.easing_sub(1, fx.easing_mul(" << golden::Fade << ", weight))))\n";
    return s.str();
}

class FXAnimationGpuTest : public testsupport::GpuRig {
protected:
    void SetUp() override {
        GpuRig::SetUp();
        ISceneContainer& container = context.createSceneContainer(host.stage(), 0, false);
        context.initialize(&container);
    }
    void TearDown() override {
        list.interruptAll();
        context.reset();
        Async::Instance().resetForTesting();
        GpuRig::TearDown();
    }

    LuaContext& lua() { return *context.mainLua(); }
    DisplayObject* node(const char* global) {
        lua().getGlobal(global);
        DisplayObject* n = LuaDisplayTypes::ToHandleNode(lua(), -1);
        lua().pop();
        return n;
    }
    // Runs the scene's script and starts its tree on the list.
    FXWrap* start() {
        luatest::Eval(lua(), SceneScript());
        container = dynamic_cast<AnimationContainer*>(node("container"));
        root = node("root");
        lua().getGlobal("tree");
        LuaFXHandle* handle = LuaFXTypes::ToHandle(lua(), -1);
        FX* fx = handle ? handle->as<FX>(lua()) : nullptr;
        lua().pop();
        if (!container || !root || !fx) {
            ADD_FAILURE() << "the script left no container, root or tree";
            return nullptr;
        }
        return list.run(fx);
    }
    void advance(int steps) {
        for (int i = 0; i < steps; ++i)
            list.update(golden::Step);
    }
    // The container's rendered x, y and alpha, then the drawn frame.
    void expectFrame(const golden::Frame& frame) {
        SCOPED_TRACE(frame.image);
        ObjectAnimator& animator = *container->getAnimator();
        EXPECT_EQ(animator.x.render(), frame.x);
        EXPECT_EQ(animator.y.render(), frame.y);
        EXPECT_EQ(animator.alpha.render(), frame.alpha);
        scene([&](Render2D& r) {
            r.prerender(root);
            r.render(root);
        });
        EXPECT_TRUE(testsupport::MatchesGolden(shot, frame.image));
    }

    void endAfterSecondFrame(bool interrupted);

    platform::HeadlessHost host;
    displaytest::MemoryContext context;
    FXList list{nullptr};
    AnimationContainer* container = nullptr;
    DisplayObject* root = nullptr;
};

TEST_F(FXAnimationGpuTest, TheSpriteWalksTheCurveAndFadesFrameByFrame) {
    ASSERT_NE(start(), nullptr);
    int steps = 0;
    for (const golden::Frame& frame : golden::Frames) {
        advance(frame.steps - steps);
        steps = frame.steps;
        expectFrame(frame);
    }
    // The last step finished the timescale: it has left the list, and the end values stay in
    // the properties' bases.
    EXPECT_EQ(list.size(), 0u);
    EXPECT_FALSE(container->getAnimator()->isAlive());
}

// Ends the walk through the list after the second frame, then lets the list run on to the
// last frame's step: finishing jumps to the end state, while an interrupted walk stays where
// its last step left it.
void FXAnimationGpuTest::endAfterSecondFrame(bool interrupted) {
    const golden::Frame& second = golden::Frames[1];
    const golden::Frame& last = golden::Frames.back();
    FXWrap* wrap = start();
    ASSERT_NE(wrap, nullptr);
    advance(second.steps);
    if (interrupted)
        list.interrupt(wrap);
    else
        list.finish(wrap);
    EXPECT_EQ(list.size(), 0u);
    advance(last.steps - second.steps);
    expectFrame(interrupted ? second : last);
    EXPECT_FALSE(container->getAnimator()->isAlive());
}

TEST_F(FXAnimationGpuTest, AFinishedWalkJumpsToItsEnd) {
    endAfterSecondFrame(false);
}

TEST_F(FXAnimationGpuTest, AnInterruptedWalkStaysAtItsLastStep) {
    endAfterSecondFrame(true);
}

}  // namespace
}  // namespace kestrel
