/*
 * Checks reactive values and observers as Lua scripts use them. Scripts create variables, proxies
 * and expressions in globals, and render reads their current value. An observer depends on what it
 * rendered during its run, so the tests count runs in a Lua global, change a value and compare the
 * count. Creating an observer already runs it once, which the counts include. Failures inside
 * observed functions go to the error log and not to the caller, so those tests capture the log.
 */
#include <gtest/gtest.h>

#include <iterator>

#include "adaptive/rx/RXValues.h"
#include "shell/adaptive/AdaptiveLuaTestSupport.h"
#include "support/LogCapture.h"

namespace kestrel::adaptivetest {
namespace {

class LuaAdaptiveRXTest : public AdaptiveLuaTest {};

TEST_F(LuaAdaptiveRXTest, ArithmeticWorksWithANumberOnEitherSideAndFollowsTheVariable) {
    // The nine expressions are built once and rendered twice, so the second set of results can
    // only come from their following v.
    run("v = rx.CreateVariable(5)"
        " sums = {v + 1, 1 + v, v - 1, 1 - v, v * 2, 10 / v, v % 3, 2 ^ v, -v}");
    const char* reads =
        "local out = {} for i, e in ipairs(sums) do out[i] = e:render() end return out";
    // The entries match sums by position. With v = 5, 5 % 3 is 2 and 2 ^ 5 is 32; with v = 7 they
    // become 1 and 128.
    const double before[] = {6, 6, 4, -4, 10, 2, 2, 32, -5};
    const double after[] = {8, 8, 6, -6, 14, 10.0 / 7, 1, 128, -7};
    Value values = eval(reads);
    for (size_t i = 0; i < std::size(before); ++i)
        EXPECT_DOUBLE_EQ(values.asArray()->at(i).asNumber(), before[i]) << i;
    run("v:setValue(7)");
    values = eval(reads);
    for (size_t i = 0; i < std::size(after); ++i)
        EXPECT_DOUBLE_EQ(values.asArray()->at(i).asNumber(), after[i]) << i;
    EXPECT_EQ(text("class(v + 1)"), "IRXValue");
    EXPECT_EQ(text("class(-rx.CreateProxy())"), "IRXValue");
}

TEST_F(LuaAdaptiveRXTest, ComparisonsOfPlainOperandsAreConstants) {
    run("lt = rx.LT(1, 2)");
    EXPECT_TRUE(eval("return lt:render()").asBool());
    // Neither operand is reactive, so the result needs no dependencies and is a plain constant.
    EXPECT_NE(dynamic_cast<RXConstant*>(reactive("lt").get()), nullptr);
    // Text is compared as a number here: '5' equals 5, and Max gives 12, although as text '5'
    // would sort after '12'.
    run("v = rx.CreateVariable(5) eq = rx.EQ(v, '5') ne = rx.NE(v, '5') mx = rx.Max(v, '12')");
    EXPECT_TRUE(eval("return eq:render()").asBool());
    EXPECT_FALSE(eval("return ne:render()").asBool());
    EXPECT_DOUBLE_EQ(number("mx:render()"), 12);
    // Some rows yield a reactive value and some already render and compare, giving a plain
    // boolean. The snippet in the loop renders only the first kind.
    const std::pair<const char*, bool> table[] = {
        {"rx.LT(v, 6)", true},
        {"rx.GT(v, 6)", false},
        {"rx.LE(5, v)", true},
        {"rx.GE(4, v)", false},
        {"rx.EQ(v, 5)", true},
        {"rx.Min(v, 2):render() == 2", true},
        {"rx.If(rx.GT(v, 1), 'big', 'small'):render() == 'big'", true},
        {"rx.If(false, 1, 'no'):render() == 'no'", true},
    };
    for (const auto& [expression, expected] : table)
        EXPECT_EQ(eval(std::string("local r = ") + expression +
                       " if type(r) == 'boolean' then return r end return r:render()")
                      .asBool(),
                  expected)
            << expression;
}

TEST_F(LuaAdaptiveRXTest, AVariableKeepsATextThatArithmeticReadsAsANumber) {
    run("v = rx.CreateVariable('12') w = rx.CreateVariable(1)");
    EXPECT_EQ(text("type(v:getValue())"), "string");
    EXPECT_DOUBLE_EQ(number("(w + '12'):render()"), 13);
    EXPECT_DOUBLE_EQ(number("(v + 1):render()"), 13);
    // Text that is no number gives NaN, the one number that differs from itself, so two equal
    // expressions render to unequal results.
    EXPECT_EQ(text("(w + 'x'):render() ~= (w + 'x'):render() and 'nan' or 'number'"), "nan");
}

TEST_F(LuaAdaptiveRXTest, RenderConvertsEveryKindOfValue) {
    // The five variables hold an array, a record, nothing, a boolean and a layout block.
    run("t = rx.CreateVariable({1, 2, 3}) r = rx.CreateVariable({a = 'x'})"
        " n = rx.CreateVariable() b = rx.CreateVariable(true) h = rx.CreateVariable(s)");
    EXPECT_DOUBLE_EQ(number("t:render()[3]"), 3);
    EXPECT_EQ(text("r:render().a"), "x");
    EXPECT_TRUE(eval("return n:render() == nil").asBool());
    EXPECT_TRUE(eval("return b:render()").asBool());
    // A held block comes back as the same block.
    EXPECT_TRUE(eval("return h:render() == s").asBool());
}

TEST_F(LuaAdaptiveRXTest, AValuePushedTwiceIsTheSameObject) {
    run("v = rx.CreateVariable(1) p = rx.CreateProxy(v)");
    // The two sides compare equal although class reports IRXValue for one and RXVariable for the
    // other, so equality follows the reactive value and not the type it was pushed with.
    EXPECT_TRUE(eval("return p:getTarget() == v and s.width == s.width").asBool());
    EXPECT_EQ(text("class(p:getTarget())"), "IRXValue");
    EXPECT_EQ(text("class(v)"), "RXVariable");
    // The target pushed with the base type leaves the variable's own handle as it was.
    run("v:setValue(3)");
    EXPECT_DOUBLE_EQ(number("p:render()"), 3);
}

TEST_F(LuaAdaptiveRXTest, GetTargetIsNilWithoutATargetAndAConstantNilAfterSetTargetNil) {
    run("p = rx.CreateProxy()");
    // A proxy that never had a target gives nil itself, while setTarget(nil) installs a constant
    // that renders nil. Scripts testing for nil see a difference.
    EXPECT_TRUE(eval("return p:getTarget() == nil").asBool());
    run("p:setTarget(nil) t = p:getTarget()");
    EXPECT_EQ(text("class(t)"), "IRXValue");
    EXPECT_TRUE(eval("return t:render() == nil").asBool());
    EXPECT_NE(dynamic_cast<RXConstant*>(reactive("t").get()), nullptr);
}

TEST_F(LuaAdaptiveRXTest, AnFXVariableIsAReactiveNumber) {
    // Text that is not a number starts an FX variable at 0 and raises no error.
    run("f = rx.CreateFXVariable(3) g = rx.CreateFXVariable('x') d = f * 2");
    EXPECT_DOUBLE_EQ(number("f:getValue()"), 3);
    EXPECT_DOUBLE_EQ(number("g:getValue()"), 0);
    run("f:setValue(5)");
    EXPECT_DOUBLE_EQ(number("d:render()"), 10);
    EXPECT_EQ(text("class(f)"), "RXFXProperty");
}

TEST_F(LuaAdaptiveRXTest, AnObserverRunsOnceAfterEachChange) {
    run("runs = 0 p = rx.CreateProxy(rx.CreateVariable(1)) e = p + 1"
        " o = rx.CreateObserver(function() runs = runs + 1 seen = p:render() + e:render() end)");
    EXPECT_EQ(number("runs"), 1);
    EXPECT_EQ(text("class(o)"), "ObserverController");
    // Both the proxy and the expression over it change: one run.
    run("p:setTarget(rx.CreateVariable(10))");
    EXPECT_EQ(number("runs"), 2);
    // The proxy now gives 10 and the expression over it 11, so the single run saw both new values
    // and no mix of old and new.
    EXPECT_EQ(number("seen"), 21);
    run("v = rx.CreateVariable(0) p:setTarget(v)");
    EXPECT_EQ(number("runs"), 3);
    // Changes are not gathered: two calls in one chunk cause two runs, from 3 to 5.
    run("v:setValue(4) v:setValue(5)");
    EXPECT_EQ(number("runs"), 5);
    // Setting the value it already has is no change and causes no run, whereas invoke below runs
    // the function regardless.
    run("v:setValue(5)");
    EXPECT_EQ(number("runs"), 5);
    run("o:invoke()");
    EXPECT_EQ(number("runs"), 6);
    // A second dispose is harmless, and a disposed observer ignores later changes.
    run("o:dispose() o:dispose() v:setValue(6)");
    EXPECT_EQ(number("runs"), 6);
}

TEST_F(LuaAdaptiveRXTest, AnObserverThatFailsKeepsWhatItReadBeforeTheError) {
    testing_support::LogCapture log;
    // The render must come before the error, since it is what makes v a dependency despite the
    // failure.
    run("runs = 0 v = rx.CreateVariable(1)"
        " o = rx.CreateObserver(function() runs = runs + 1 v:render() error('boom') end)");
    run("v:setValue(2)");
    EXPECT_EQ(number("runs"), 2);
    // Both the run on creation and the run after the change log an error. ASSERT stops the test
    // here if entries are missing, because the next line indexes the list.
    ASSERT_EQ(log.at("error").size(), 2u);
    EXPECT_NE(log.at("error")[0].text.find("Lua error in lua observer:"), std::string::npos);
}

TEST_F(LuaAdaptiveRXTest, AnObserverOfANonFunctionLogsOnceAndNeverRunsAgain) {
    testing_support::LogCapture log;
    run("o = rx.CreateObserver(5)");
    EXPECT_EQ(log.at("error").size(), 1u);
    run("v = rx.CreateVariable(1) v:setValue(2)");
    EXPECT_EQ(log.at("error").size(), 1u);
}

TEST_F(LuaAdaptiveRXTest, WhatWithObserverReadsIsNoDependency) {
    // WithObserver passes 2 and 3 to the function and hands back all its results, 5 and 'ok'. The
    // function reads w, but the surrounding observer does not come to depend on it.
    run("runs = 0 v = rx.CreateVariable(1) w = rx.CreateVariable(1)"
        " o = rx.CreateObserver(function() runs = runs + 1 v:render()"
        "   a, b = rx.WithObserver(function(x, y) w:render() return x + y, 'ok' end, 2, 3) end)");
    EXPECT_EQ(number("a"), 5);
    EXPECT_EQ(text("b"), "ok");
    run("w:setValue(2)");
    EXPECT_EQ(number("runs"), 1);
    // The observer is the watcher again after WithObserver.
    run("v:setValue(2)");
    EXPECT_EQ(number("runs"), 2);
}

// A failing function is logged and gives no results; it is not called a second time.
TEST_F(LuaAdaptiveRXTest, WithObserverOfAFailingFunctionReturnsNothing) {
    testing_support::LogCapture log;
    // Counting with select tells no results apart from a single nil.
    run("calls = 0 count = select('#', rx.WithObserver(function() calls = calls + 1 error('x') "
        "end, 7))");
    EXPECT_EQ(number("count"), 0);
    EXPECT_EQ(number("calls"), 1);
    EXPECT_EQ(log.at("error").size(), 1u);
    // A function that returns nothing also gives zero results, so the count alone does not reveal
    // a failure.
    EXPECT_EQ(number("select('#', rx.WithObserver(function() end))"), 0);
}

TEST_F(LuaAdaptiveRXTest, AnObserverCollectedUndisposedNoLongerRuns) {
    // The returned observer is dropped at once, leaving Lua no reference to it. Storing it in a
    // global would keep it running.
    run("runs = 0 v = rx.CreateVariable(1) rx.CreateObserver(function() runs = runs + 1 v:render() "
        "end)");
    // In Lua an object with a finalizer is freed only in a cycle after the finalizer ran, so one
    // collection may not be enough.
    run("collectgarbage() collectgarbage() v:setValue(2)");
    EXPECT_EQ(number("runs"), 1);
}

}  // namespace
}  // namespace kestrel::adaptivetest
