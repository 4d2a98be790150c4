/*
 * Runs short Lua snippets that must fail and compares the error text they produce. Most of the
 * work sits in a table: each row holds statements and an expected message, and one loop passes the
 * statements to errorOf and checks the result. Rows share one Lua context and the fixture's
 * globals rx, layout and s, so a row should keep what it makes in locals or temporaries. A second
 * test covers operators where the message comes from Lua itself and only its common part is
 * checked.
 */
#include <gtest/gtest.h>

#include "shell/adaptive/AdaptiveLuaTestSupport.h"

namespace kestrel::adaptivetest {
namespace {

// One row of the table. The statements run as a chunk of their own, so a local made in one row is
// not visible in the next.
struct ErrorCase {
    const char* statements;
    // Two forms share this field. A leading '=' marks a complete message, compared without that
    // character; anything else is a type name to be wrapped by SelfError. A row with "RXProxy"
    // therefore expects "expected self to be RXProxy (method call ...)".
    const char* expected;
};

// The message for a method that got no usable self, as in rx.CreateVariable(1).render(), where the
// dot passes nothing as the first argument.
std::string SelfError(const std::string& type) {
    return "expected self to be " + type + " (method call with '.' instead of ':'?)";
}

// Every refusal of the two modules, exactly as the script sees it.
const ErrorCase Cases[] = {
    // Reactive values: the self errors with each type text.
    {"rx.CreateVariable(1).render()", "IRXValue"},
    {"rx.CreateVariable(1).render(5)", "IRXValue"},
    {"rx.CreateVariable(1).setValue(5, 1)", "RXVariable"},
    {"rx.CreateVariable(1).getValue()", "RXVariable"},
    {"rx.CreateFXVariable(1).setValue(nil, 2)", "RXFXProperty"},
    {"rx.CreateFXVariable(1).getValue({})", "RXFXProperty"},
    {"rx.CreateProxy().setTarget(1)", "RXProxy"},
    {"rx.CreateProxy().getTarget()", "RXProxy"},
    {"rx.CreateObserver(function() end).invoke(5)", "ObserverController"},
    {"local v = rx.CreateVariable(1) v.setValue(rx.CreateProxy(), 2)",
     "=expected value of type RXVariable but got RXProxy"},
    {"local p = rx.CreateProxy() p.getTarget(rx.CreateFXVariable(1))",
     "=expected value of type RXProxy but got RXFXProperty"},
    // Conversions and functions.
    {"rx.CreateVariable(function() end)", "=Error: can't convert function"},
    {"rx.CreateVariable(coroutine.create(function() end))", "=Error: can't convert thread"},
    {"rx.CreateVariable(1):setValue(print)", "=Error: can't convert function"},
    {"rx.WithObserver()", "=expected function"},
    {"rx.WithObserver(5, 1)", "=expected function"},
    // Block methods: the self errors.
    {"s.pad(nil, 1)", "ILayoutBlock"},
    {"s.slice(rx.CreateVariable(1), 'top')", "ILayoutBlock"},
    {"s.divide(5, 'left-to-right')", "ILayoutBlock"},
    {"s:flex('left-to-right').pack(s, {size = 1})", "FlexLayout"},
    {"s:flex('left-to-right').pack(nil, {size = 1})", "FlexLayout"},
    {"layout.CreateVariableBlock().setTarget(s, s)", "VariableBlock"},
    {"layout.CreateVariableBlock().setTarget()", "VariableBlock"},
    // pad, slice, fuse, flow, weight and block errors.
    {"s:pad()",
     "=expected either (uniform_pad), (hor_pad, vert_pad), or (left_pad, top_pad, "
     "right_pad, bottom_pad)"},
    {"s:pad(1, 2, 3)",
     "=expected either (uniform_pad), (hor_pad, vert_pad), or (left_pad, "
     "top_pad, right_pad, bottom_pad)"},
    {"s:pad(1, 2, 3, 4, 5)",
     "=expected either (uniform_pad), (hor_pad, vert_pad), or "
     "(left_pad, top_pad, right_pad, bottom_pad)"},
    {"s:slice(10)", "=slice side not selected"},
    {"s:slice('middle', 10)", "=invalid side 'middle'"},
    {"s:slice('top', 10, 'Left', 5)", "=invalid side 'Left'"},
    {"s:slice('50')", "=invalid side '50'"},
    {"s:fuse()", "=expected LayoutBlock as argument 2"},
    {"s:fuse(nil, 'left')", "=expected LayoutBlock as argument 2"},
    {"s:fuse(5)", "=expected value of type ILayoutBlock but got number"},
    {"s:fuse(rx.CreateVariable(1))", "=expected value of type ILayoutBlock but got RXVariable"},
    {"s:divide('sideways', 1, 2)", "=expected flow direction"},
    {"s:divide(5, 1)", "=expected flow direction"},
    {"s:divide()", "=expected flow direction"},
    {"s:flex('up')", "=expected flow direction"},
    {"s:flex()", "=expected flow direction"},
    {"s:flex('left-to-right'):pack({})", "=required weight or size"},
    {"s:flex('left-to-right'):pack({weight = nil, size = nil, other = 1})",
     "=required weight or size"},
    {"layout.CreateVariableBlock():setTarget(5)",
     "=expected value of type ILayoutBlock but got number"},
    {"layout.CreateProxyBlock(5)", "=expected rx value"},
    {"layout.CreateProxyBlock(s)", "=expected rx value"},
    {"layout.CreateProxyBlock()", "=expected rx value"},
    {"layout.CreateProxyBlock(rx.CreateVariable(5)).left:render()",
     "=Error: proxy block value is not a layout block"},
};

class LuaAdaptiveErrorsTest : public AdaptiveLuaTest {};

TEST_F(LuaAdaptiveErrorsTest, EveryRefusalHasItsExactText) {
    for (const ErrorCase& c : Cases) {
        // The first character picks the form. Adding 1 to the pointer skips the '=' marker, so
        // "=expected function" is compared as "expected function".
        const std::string expected =
            c.expected[0] == '=' ? std::string(c.expected + 1) : SelfError(c.expected);
        // EXPECT lets the loop go on after a mismatch, and the streamed statements tell which row
        // failed.
        EXPECT_EQ(errorOf(c.statements), expected) << c.statements;
    }
}

// The operators reactive values do not define fail as Lua's own errors do.
TEST_F(LuaAdaptiveErrorsTest, UndefinedOperatorsRaiseLuasOwnErrors) {
    // The last entry compares v with itself on purpose: Lua takes no shortcut for <= on identical
    // objects, so it still needs an operator that the type lacks.
    for (const char* statements : {"local x = v // 2", "local x = v .. 'a'", "local x = #v",
                                   "local x = v < 1", "local x = v <= v"}) {
        // v has to be a global, because the statements are run separately and could not see a
        // local of this chunk.
        run("v = rx.CreateVariable(1)");
        // The rest of the message depends on the operator and operand types, so only the words
        // common to all five are searched for.
        EXPECT_NE(errorOf(statements).find("attempt to"), std::string::npos) << statements;
    }
}

}  // namespace
}  // namespace kestrel::adaptivetest
