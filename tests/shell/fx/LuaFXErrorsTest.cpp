/*
 * Pins the exact error texts that scripts get from the fx module, as a table of Lua snippets run
 * one after another by a single test. All rows share one Lua state, so whatever a row changes
 * outside its locals is still there for the rows after it. The spline solver is such shared state,
 * which is why the row that expects an empty spline clears it first. To cover a new refusal, add a
 * row.
 */
#include <gtest/gtest.h>

#include "shell/fx/FXLuaTestSupport.h"

namespace kestrel::fxtest {
namespace {

// Several rows sit at the edge of a rule. The count 4294967297 is 2^32 + 1 and would become 1 if
// it were narrowed to 32 bits before the range check, so its refusal shows that the check sees the
// full number. A layer op of 3.9 passes while 4 and -1 are refused, because the fraction is
// dropped before the check. NaN as a count raises nothing.
struct ErrorCase {
    // Run as a chunk of its own, so a local ends with its row and names such as e and c can be
    // reused. Rows that need a valid object build it first, and only the last call is meant to
    // fail. An addition with the animation on the right is tested too, since Lua also looks for
    // the operator on the second operand.
    const char* statements;
    // Compared as a whole, not searched for. The text "no error" stands for a snippet that must
    // run through, as in the row asserting that methods of one animation type are absent from
    // another. A wrong self has two wordings: RandTrajectory and FXLuaWrapper blame the '.' call
    // only when self is nil or missing and otherwise name the type they got, while SplineSolver,
    // FXSkip and AnimationContainer blame the '.' call for a wrong object too.
    const char* expected;
};

// Every refusal of the module, exactly as the script sees it.
const ErrorCase Cases[] = {
    {"fx.easing_add(nil, 1)", "expected value of type kestrel::Easing but got nil"},
    {"fx.easing_sub(1, {})", "expected value of type kestrel::Easing but got table"},
    {"fx.easing_mul(1, fx.one())", "expected value of type kestrel::Easing but got kestrel::FX"},
    {"fx.easing_bezier({0, 0, 0, 0, 0, 0, 1, 1}, 5)", "not a table"},
    {"fx.easing_bezier(nil)", "not a table"},
    {"fx.easing_bezier()", "easing_bezier: expected at least one table of eight numbers"},
    {"fx.easing_rx(5)", "expected rx value"},
    {"fx.easing_rx(fx.easing_const(1))", "expected rx value"},
    {"fx.rand_trajectory(fx.easing_const(0), 1, 3)",
     "expected value of type kestrel::Easing but got number"},
    {"local e = fx.easing_const(0) fx.rand_trajectory(e, e, 1e9)",
     "rand_trajectory: n must be 0 to 1024, got 1000000000"},
    {"local e = fx.easing_const(0) fx.rand_trajectory(e, e, -1)",
     "rand_trajectory: n must be 0 to 1024, got -1"},
    {"local e = fx.easing_const(0) fx.rand_trajectory(e, e, 1025)",
     "rand_trajectory: n must be 0 to 1024, got 1025"},
    {"local e = fx.easing_const(0) fx.rand_trajectory(e, e, 4294967297)",
     "rand_trajectory: n must be 0 to 1024, got 4294967297"},
    {"local e = fx.easing_const(0) fx.rand_trajectory(e, e, math.huge)",
     "rand_trajectory: n must be 0 to 1024, got inf"},
    {"local e = fx.easing_const(0) fx.rand_trajectory(e, e, 2).instantiate(nil, 1)",
     "expected self to be kestrel::RandTrajectory (method call with '.' instead of ':'?)"},
    {"local e = fx.easing_const(0) fx.rand_trajectory(e, e, 2).instantiate(e, 1)",
     "expected value of type kestrel::RandTrajectory but got kestrel::Easing"},
    {"fx.GetSplineSolver().addPoint(5, 1, 2)",
     "expected self to be kestrel::SplineSolver (method call with '.' instead of ':'?)"},
    {"fx.GetSplineSolver().clear()",
     "expected self to be kestrel::SplineSolver (method call with '.' instead of ':'?)"},
    {"fx.GetSplineSolver().solve(fx.easing_const(1))",
     "expected self to be kestrel::SplineSolver (method call with '.' instead of ':'?)"},
    {"local s = fx.GetSplineSolver() s:clear() s:solve()", "Error: spline has no points"},
    {"local e = fx.easing_const(0) fx.rand_trajectory(e, e, 0/0)", "no error"},
    // Animations.
    {"fx.seq(fx.wait(1), nil)", "expected value of type kestrel::FX but got nil"},
    {"fx.par(fx.wait(1), 5)", "expected value of type kestrel::FX but got number"},
    {"fx.loop()", "expected value of type kestrel::FX but got no value"},
    {"fx.CreateSkippable(nil, 1)", "expected value of type kestrel::FX but got nil"},
    {"local x = fx.wait(1) + nil", "expected value of type kestrel::FX but got nil"},
    {"local x = {} + fx.wait(1)", "expected value of type kestrel::FX but got table"},
    {"fx.lua(5)", "expected value of type function but got number"},
    {"fx.CreateTimescaleFX(1).addInterp(5)",
     "expected self to be kestrel::FXTimescale (method call with '.' instead of ':'?)"},
    {"assert(fx.wait(1).addInterp == nil and fx.CreateTimescaleFX(1).signal == nil)", "no error"},
    {"fx.CreateTimescaleFX(1):addInterp(fx.wait(1))",
     "expected value of type kestrel::Interp but got kestrel::FX"},
    {"fx.barrier().signal(nil)",
     "expected self to be FXBarrier (method call with '.' instead of ':'?)"},
    {"fx.CreateSkippable(fx.one(), 1).skip(fx.barrier())",
     "expected self to be FXSkip (method call with '.' instead of ':'?)"},
    {"gettypetable('kestrel::FXLuaWrapper').finish()",
     "expected self to be FXLuaWrapper (method call with '.' instead of ':'?)"},
    {"gettypetable('kestrel::FXLuaWrapper').interrupt(5)",
     "expected value of type kestrel::FXLuaWrapper but got number"},
    {"gettypetable('kestrel::FXLuaWrapper').onCompletion(fx.one())",
     "expected value of type kestrel::FXLuaWrapper but got kestrel::FX"},
    // Properties, transforms, containers and counters.
    {"fx.CreateAnimationContainer():x().reset(5)", "expected property"},
    {"fx.easing_sample(5)", "expected property"},
    {"fx.easing_sample(fx.CreateAnimationContainer())", "expected property"},
    {"local c = fx.CreateAnimationContainer() fx.interp_prop(c:x(), 0, 0.5)",
     "illegal_arg: InterpProp value is null"},
    {"local c = fx.CreateAnimationContainer() fx.interp_prop(c:x(), 0)",
     "illegal_arg: InterpProp value is null"},
    {"local c = fx.CreateAnimationContainer() fx.interp_prop(c:x(), 0, fx.wait(1))",
     "expected value of type kestrel::Easing but got kestrel::FX"},
    {"fx.interp_prop(nil, 0, fx.easing_const(1))", "illegal_arg: InterpProp property is null"},
    {"local e = fx.easing_const(1) fx.interp_prop(e, 0, e)",
     "expected value of type kestrel::NumberProperty but got kestrel::Easing"},
    {"local c = fx.CreateAnimationContainer() fx.interp_prop(c:x(), 4, fx.easing_const(1))",
     "Error: invalid layer op"},
    {"local c = fx.CreateAnimationContainer() fx.interp_prop(c:x(), -1, fx.easing_const(1))",
     "Error: invalid layer op"},
    {"local c = fx.CreateAnimationContainer() fx.interp_prop(c:x(), 3.9, fx.easing_const(1))",
     "no error"},
    {"local c = fx.CreateAnimationContainer() fx.interp_prop(c:x(), 1, fx.easing_const(1), 1)",
     "expected value of type kestrel::Easing but got number"},
    {"fx.CreateAnimationContainer():getAnimator().x(5)",
     "expected self to be kestrel::PropTransform2D (method call with '.' instead of ':'?)"},
    {"fx.CreateAnimationContainer().getAnimator(display.CreateSprite())",
     "expected self to be AnimationContainer (method call with '.' instead of ':'?)"},
    {"fx.CreateAnimationContainer().alpha()",
     "expected self to be AnimationContainer (method call with '.' instead of ':'?)"},
    {"fx.CreateAnimationContainer(5)", "attempt to index a number value"},
    {"fx.CreateTextFieldCounter(nil)", "expected text"},
    {"fx.CreateTextFieldCounter(fx.CreateAnimationContainer())",
     "expected value of type kestrel::Text but got kestrel::AnimationContainer"},
    {"fx.show(5, true)", "attempt to index a number value"},
    {"fx.show({getDisplayObject = function() return 5 end}, true)",
     "expected value of type kestrel::DisplayObject but got number"},
};

using LuaFXErrorsTest = FXLuaTest;

// A mismatch does not stop the loop, so one run reports every row that differs, each with its
// snippet. Changing a message in the module, even its punctuation, means changing the rows that
// quote it.
TEST_F(LuaFXErrorsTest, EveryRefusalHasItsText) {
    for (const ErrorCase& c : Cases)
        EXPECT_EQ(errorOf(c.statements), c.expected) << c.statements;
}

}  // namespace
}  // namespace kestrel::fxtest
