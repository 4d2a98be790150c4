/*
 * Checks the script side of animated number properties. Containers and text counters hand out the
 * properties, interpolators added to a timescale node change them while the fixture's list is
 * updated, and easings can read them back. The tests compare what a script set up with the C++
 * objects behind the same globals. Animators, counters and interpolators are reused from pools, so
 * a handle to an earlier use must be refused even when its object is in use again.
 */
#include <gtest/gtest.h>

#include "fx/props/AnimationContainer.h"
#include "fx/props/ObjectAnimator.h"
#include "shell/fx/FXLuaTestSupport.h"

namespace kestrel::fxtest {
namespace {

using LuaFXPropsTest = FXLuaTest;

// A linear ramp from 0 at t 0 to 1 at t 1.
constexpr const char* Ramp =
    "local s = fx.GetSplineSolver() s:clear() s:addPoint(0, 0, 1) s:addPoint(1, 1, 1)"
    " ramp = s:solve()";

TEST_F(LuaFXPropsTest, TimescaleDrivesAContainersProperty) {
    run(Ramp);
    run("s1, s2 = display.CreateSprite(), display.CreateSprite()"
        " c = fx.CreateAnimationContainer(s1, s2)"
        " x = c:x() t = fx.CreateTimescaleFX(1)"
        " t:addInterp(fx.interp_prop(x, 1, fx.easing_const(10), ramp))"
        " t:addInterp(fx.interp_prop(c:getAnimator():alpha(), 2, fx.easing_const(0.5)))");
    // Qualified because the fixture's own node() looks up effect nodes, while this one returns
    // display objects.
    auto* container = dynamic_cast<AnimationContainer*>(DisplayLuaTest::node("c"));
    ASSERT_TRUE(container);
    EXPECT_EQ(container->firstChild(), DisplayLuaTest::node("s1"));
    EXPECT_EQ(container->lastChild(), DisplayLuaTest::node("s2"));
    EXPECT_EQ(text("class(c) .. ' ' .. class(c:getAnimator()) .. ' ' .. class(x)"),
              "kestrel::AnimationContainer kestrel::ObjectAnimator kestrel::NumberProperty");
    runGlobal("t");
    list->update(0.5);
    // Halfway through the timescale the ramp stands at 0.5, so x has 0.5 * 10 = 5. alpha was given
    // no ramp and has its full 0.5 at once.
    EXPECT_DOUBLE_EQ(container->getAnimator()->x.render(), 5);
    EXPECT_DOUBLE_EQ(container->getAnimator()->alpha.render(), 0.5);
    run("w:finish()");
    EXPECT_DOUBLE_EQ(container->getAnimator()->x.render(), 10);
    // An easing that reads the property, and its reset.
    run("sampled = fx.easing_sample(x) x:reset(3)");
    // The easing reads the property when it is sampled, not when it is made, so it gives the later
    // reset's 3 and not 10. The reset also drops the layers the interpolation left.
    EXPECT_DOUBLE_EQ(sample("sampled", 0), 3);
    EXPECT_FALSE(container->getAnimator()->x.hasLayers());
    // A refused child leaves the others in place.
    run("gone = display.CreateSprite() gone:dispose()");
    EXPECT_EQ(errorOf("fx.CreateAnimationContainer(s1, gone)"),
              "CreateAnimationContainer: argument 2 is a disposed DisplayObject");
    // s1 was a valid first argument, yet it has not moved: the whole argument list is checked
    // before a child changes its parent.
    EXPECT_EQ(container->firstChild(), DisplayLuaTest::node("s1"));
}

TEST_F(LuaFXPropsTest, ConstantOperandsBelongToTheArithmeticOnly) {
    run("c = fx.CreateAnimationContainer() e = fx.easing_const(1) sum = fx.easing_add(0.5, e)");
    // easing_add turns the bare 0.5 into a constant, 0.5 + 1 = 1.5, but interp_prop takes a bare
    // number for a missing value.
    EXPECT_DOUBLE_EQ(sample("sum", 0.2), 1.5);
    EXPECT_EQ(errorOf("fx.interp_prop(c:x(), 0, 0.5)"), "illegal_arg: InterpProp value is null");
}

TEST_F(LuaFXPropsTest, CounterStartsFromTheTextsNumber) {
    run("local style = display.CreateTextStyle({}) t1 = display.CreateText(style, 50, 20, '12')"
        " t2 = display.CreateText(style, 50, 20, '12a')"
        " n, z = fx.CreateTextFieldCounter(t1), fx.CreateTextFieldCounter(t2)"
        " sn, sz = fx.easing_sample(n), fx.easing_sample(z) kind = class(n)");
    // The whole text must be a number: '12a' starts from 0, not from the 12 it begins with.
    EXPECT_DOUBLE_EQ(sample("sn", 0), 12);
    EXPECT_DOUBLE_EQ(sample("sz", 0), 0);
    EXPECT_EQ(text("kind"), luafx::NumberPropertyType);
    // The counters go back to their pool with their texts.
    run("t1:dispose() t2:dispose()");
}

TEST_F(LuaFXPropsTest, HandlesOfADisposedOwnerRefuse) {
    run("c = fx.CreateAnimationContainer() x = c:x() a = c:getAnimator()"
        " text = display.CreateText(display.CreateTextStyle({}), 50, 20, '12')"
        " n = fx.CreateTextFieldCounter(text) n:reset(4) c:dispose() text:dispose()");
    // Neither x nor n was disposed itself; the refusal follows from the end of the container and
    // the text that own them.
    EXPECT_EQ(errorOf("x:reset(1)"), "NumberProperty is disposed");
    EXPECT_EQ(errorOf("n:reset(1)"), "NumberProperty is disposed");
    EXPECT_EQ(errorOf("fx.easing_sample(x)"), "NumberProperty is disposed");
    EXPECT_EQ(errorOf("a:y()"), "ObjectAnimator is disposed");
    EXPECT_EQ(errorOf("c:y()"), "attempt to use a disposed DisplayObject");
    // A new container may take the pooled animator: the old handles stay refused.
    run("other = fx.CreateAnimationContainer()");
    EXPECT_EQ(errorOf("a:x()"), "ObjectAnimator is disposed");
    run("x, a, n, c, text = nil collectgarbage() collectgarbage()");
}

TEST_F(LuaFXPropsTest, InterpolatorHandlesFollowTheirPool) {
    run("c = fx.CreateAnimationContainer() i = fx.interp_prop(c:x(), 0, fx.easing_const(1))"
        " t = fx.CreateTimescaleFX(0.1) t:addInterp(i) kind = class(i)");
    EXPECT_EQ(text("kind"), luafx::InterpType);
    runGlobal("t");
    list->update(1);
    // Back in its pool and handed out again: the old handle sees the reuse.
    run("j = fx.interp_prop(c:y(), 0, fx.easing_const(1))");
    EXPECT_EQ(errorOf("fx.CreateTimescaleFX(1):addInterp(i)"), "Interp is disposed");
    // j may well be the very object that i pointed to, and it is accepted: the refusal belongs to
    // the old handle, not to the object.
    EXPECT_EQ(errorOf("fx.CreateTimescaleFX(1):addInterp(j)"), "no error");
}

}  // namespace
}  // namespace kestrel::fxtest
