/*
 * Checks how LuaGameScreenCallback turns C++ calls into calls of Lua functions, and how it takes
 * back answers, delays and errors. A test compiles a Lua source into a table, builds the callback
 * from it, calls an operation, and then reads the outcome from Lua globals, captured log lines or
 * counters held by C++ lambdas. Scripts that keep a function they were given store it in a global,
 * so a later chunk can call it while the callback is still alive. The cases share one Lua state
 * per test, so globals and log lines carry over unless a case resets them.
 */
#include "match3/game/screen/LuaGameScreenCallback.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "match3/engine/prelevel/PrelevelBoost.h"
#include "match3/game/ScriptTableTest.h"
#include "shell/display/LuaDisplayTypes.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

// Notes every call with its argument count and its arguments (the two display objects as
// "first" and "second"), keeps the functions it is given, and answers `delay`.
constexpr const char* RecordingScreen = R"(
calls = {}
local function note(name, ...)
    local parts = { name, tostring(select('#', ...)) }
    for i = 1, select('#', ...) do
        local v = select(i, ...)
        parts[#parts + 1] = (v == nil and 'nil') or (v == firstView and 'first')
            or (v == secondView and 'second') or tostring(v)
    end
    calls[#calls + 1] = table.concat(parts, ' ')
end
return {
    showTutorial = function(...) note('showTutorial', ...) end,
    showSkipTutorial = function(...) note('showSkipTutorial', ...) end,
    showHint = function(...) note('showHint', ...) end,
    showBuyMoves = function(f, ...) note('showBuyMoves', type(f), ...) buy = f end,
    shootPrelevelBoost = function(...) note('shootPrelevelBoost', ...) return delay end,
    hidePrelevelBoost = function(...) note('hidePrelevelBoost', ...) end,
    onPrelevelBoostersStart = function(f, ...) note('onPrelevelBoostersStart', type(f), ...) start = f end,
}
)";

// Every function raises, so one table covers the failure path of each operation. The word boom is
// searched for in the logged text to show that the script's own message gets through.
constexpr const char* RaisingScreen = R"(
local function boom() error('boom') end
return {
    showTutorial = boom, showSkipTutorial = boom, showHint = boom, showBuyMoves = boom,
    shootPrelevelBoost = boom, hidePrelevelBoost = boom, onPrelevelBoostersStart = boom,
}
)";

// A widget that only has a name: the pushes below stand in for its Lua object.
class NamedWidget final : public IGameFieldWidget {
public:
    explicit NamedWidget(std::string name) : name(std::move(name)) {}
    // A reference cannot be null, so an unexpected use of the presenter throws and fails the test
    // instead of returning something invalid.
    GameField& presenter() override { throw std::logic_error("no presenter"); }
    GameField* livePresenter() noexcept override { return nullptr; }
    // The remaining overrides do nothing, since the tests use a widget just as an argument to be
    // pushed.
    void playLevel(Level&, int32_t, bool, const Match3EnginePreset&, const Match3Environment&,
                   const Match3PlayConfig&) override {}
    void setPlaying(bool) override {}
    void updateGame(double) override {}
    std::string name;
};

class LuaGameScreenCallbackTest : public testsupport::ScriptTableTest {
protected:
    void SetUp() override {
        ScriptTableTest::SetUp();
        // The global names must match the ones RecordingScreen compares with; otherwise `note`
        // would print the object's tostring text instead of "first" or "second".
        first = globalObject("firstView");
        second = globalObject("secondView");
    }

    // Builds the callback from the table that the Lua source returns. The lambda is the widget
    // push: it leaves one string on the stack, so `widget` reaches the script as "widget:primary".
    std::unique_ptr<LuaGameScreenCallback> callback(const std::string& source) {
        return std::make_unique<LuaGameScreenCallback>(
            *lua, table(source), [](kestrel::LuaState& l, IGameFieldWidget& widget) {
                // The cast is unchecked, so tests using this helper may pass no widget type other
                // than NamedWidget.
                l.pushString(("widget:" + static_cast<NamedWidget&>(widget).name).c_str());
            });
    }

    kestrel::DisplayObjectRef first;
    kestrel::DisplayObjectRef second;
    NamedWidget widget{"primary"};
};

TEST_F(LuaGameScreenCallbackTest, EachOperationPassesItsArgumentsToItsFunction) {
    const struct {
        const char* name;
        std::function<void(LuaGameScreenCallback&)> act;
        // The expected line is the function name, the argument count and the arguments. The count
        // comes from select('#'), which includes nils, so "showHint 4 nil nil nil false" proves
        // that absent values are still passed in their positions.
        const char* call;
    } cases[] = {
        {"tutorial", [](auto& c) { c.showTutorial("tut.swap", "Swap two chips"); },
         "showTutorial 2 tut.swap Swap two chips"},
        {"skip tutorial", [](auto& c) { c.showSkipTutorial(true); }, "showSkipTutorial 1 true"},
        {"hint", [this](auto& c) { c.showHint("hint.row", first.get(), second.get(), true); },
         "showHint 4 hint.row first second true"},
        // The observer's empty id is no hint.
        {"no hint", [](auto& c) { c.showHint("", nullptr, nullptr, false); },
         "showHint 4 nil nil nil false"},
        {"buy moves", [](auto& c) { c.showBuyMoves([](int32_t) {}, [] {}); },
         "showBuyMoves 1 function"},
        {"shoot",
         [this](auto& c) { c.shootPrelevelBooster(widget, PrelevelBoost::AddBomb, 12.5, -3); },
         "shootPrelevelBoost 4 widget:primary prelevel.add_bomb 12.5 -3"},
        {"hide", [](auto& c) { c.hidePrelevelBoosters(); }, "hidePrelevelBoost 0"},
        {"start", [](auto& c) { c.onPrelevelBoostersStart([] {}); },
         "onPrelevelBoostersStart 1 function"},
    };
    for (const auto& c : cases) {
        // Loading the source again runs `calls = {}`, so each case sees only its own call.
        auto screen = callback(RecordingScreen);
        // Taken after construction, so the later comparison shows whether the operation itself
        // left values on the Lua stack or removed too many.
        const int top = lua->getTop();
        c.act(*screen);
        EXPECT_EQ(calls(), std::vector<std::string>{c.call}) << c.name;
        EXPECT_EQ(lua->getTop(), top) << c.name;
    }
    EXPECT_TRUE(log.at("error").empty());
}

TEST_F(LuaGameScreenCallbackTest, AMissingOrFailingFunctionIsLoggedWithItsLabelAndNothingElse) {
    const struct {
        // The label is the wording expected in the log, which is not always the Lua function's
        // name: "show_hint" stands for showHint.
        const char* label;
        std::function<void(LuaGameScreenCallback&, int& started, int& answered)> act;
        int started;
        // A failed dialog is a cancel, so the field waits for no answer.
        int answered = 0;
    } cases[] = {
        {"show tutorial", [](auto& c, int&, int&) { c.showTutorial("s", "t"); }, 0},
        {"show skip tutorial", [](auto& c, int&, int&) { c.showSkipTutorial(false); }, 0},
        {"show_hint", [](auto& c, int&, int&) { c.showHint("h", nullptr, nullptr, true); }, 0},
        {"buy moves",
         [](auto& c, int&, int& answered) {
             // A failed dialog must end in the cancel function alone; reaching the purchase
             // function fails the test at once.
             c.showBuyMoves([](int32_t) { ADD_FAILURE() << "bought"; },
                            [&answered] { ++answered; });
         },
         0, 1},
        {"shoot booster",
         [this](auto& c, int&, int&) {
             // With no usable result from the script the delay is zero.
             EXPECT_EQ(c.shootPrelevelBooster(widget, PrelevelBoost::AddTint, 1, 2), 0.0);
         },
         0},
        {"hide boosters", [](auto& c, int&, int&) { c.hidePrelevelBoosters(); }, 0},
        // The boosts must not wait on a script that failed.
        {"prelevel boosters start",
         [](auto& c, int& started, int&) { c.onPrelevelBoostersStart([&started] { ++started; }); },
         1},
    };
    const struct {
        const char* source;
        const char* error;
    } tables[] = {
        {"return {}", "attempt to call a nil value"},
        {RaisingScreen, "boom"},
    };
    // Runs the seven operations against both tables, first with the functions absent and then with
    // functions that raise.
    for (const auto& t : tables) {
        for (const auto& c : cases) {
            auto screen = callback(t.source);
            // Cleared after the callback is built, so that the single expected error can come only
            // from the operation.
            log.lines.clear();
            const int top = lua->getTop();
            int started = 0;
            int answered = 0;
            c.act(*screen, started, answered);
            const auto errors = log.at("error");
            // Stops the test on a wrong count, because errors[0] is read next.
            ASSERT_EQ(errors.size(), 1u) << c.label;
            EXPECT_EQ(errors[0].sender, "lua");
            // rfind with position 0 matches only at the start, so this is a prefix test; the Lua
            // message follows on the next line of the text.
            EXPECT_EQ(errors[0].text.rfind(std::string("Lua error in ") + c.label + ":\n", 0), 0u)
                << errors[0].text;
            EXPECT_NE(errors[0].text.find(t.error), std::string::npos) << errors[0].text;
            EXPECT_EQ(started, c.started) << c.label;
            EXPECT_EQ(answered, c.answered) << c.label;
            EXPECT_EQ(lua->getTop(), top) << c.label;
        }
    }
}

// The start function runs at most once, whether the script or a failure triggers it. In the last
// case the script keeps `f` and raises: the failure starts the boosts, so the later kept() only
// adds a warning, giving 1 start, 1 error and 1 warning. When `f` was called before the error, the
// failure adds no second start and no warning.
TEST_F(LuaGameScreenCallbackTest, TheBoostsStartOnceWhenTheScriptSaysSoOrFails) {
    const struct {
        const char* function;
        const char* later;
        int started;
        size_t errors;
        size_t warnings;
    } cases[] = {
        {"function(f) f() end", "", 1, 0, 0},
        {"function(f) error('boom') end", "", 1, 1, 0},
        {"function(f) f() error('boom') end", "", 1, 1, 0},
        {"function(f) f() f() end", "", 1, 0, 1},
        {"function(f) kept = f end", "", 0, 0, 0},
        {"function(f) kept = f end", "kept()", 1, 0, 0},
        {"function(f) kept = f end", "kept() kept()", 1, 0, 1},
        {"function(f) kept = f error('boom') end", "kept()", 1, 1, 1},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.function) + " / " + c.later;
        log.lines.clear();
        auto screen =
            callback(std::string("return { onPrelevelBoostersStart = ") + c.function + " }");
        int started = 0;
        screen->onPrelevelBoostersStart([&started] { ++started; });
        // Runs while `screen` is alive, as a script would that calls the kept function after the
        // operation has returned.
        run(c.later);
        EXPECT_EQ(started, c.started) << what;
        EXPECT_EQ(log.at("error").size(), c.errors) << what;
        // Every Lua error is noted as a warning too; only this function's own count here.
        std::vector<testing_support::CapturedLine> warnings;
        for (const auto& w : log.at("warning"))
            if (w.tmpl.rfind("exact error", 0) != 0)
                warnings.push_back(w);
        ASSERT_EQ(warnings.size(), c.warnings)
            << what << (warnings.empty() ? "" : warnings[0].text);
        if (!warnings.empty()) {
            EXPECT_EQ(warnings[0].text,
                      "The start function given to onPrelevelBoostersStart was called again "
                      "after the boosts started; ignored");
        }
    }
}

// Covers how an answer becomes a count. Fractions are cut, so 5.7 buys 5 while 0.5 becomes 0 and
// cancels; numeric strings are converted; a missing count reads as 0; NaN and both infinities
// cancel; 1e12 is capped at the int32_t maximum. A refused purchase still uses up the answer, so
// the buy(true, 2) after it is ignored.
TEST_F(LuaGameScreenCallbackTest, TheFirstAnswerToTheBuyMovesDialogCounts) {
    constexpr const char* Again =
        "The buy-moves function given to showBuyMoves was called again after its dialog was "
        "answered; ignored";
    const struct {
        const char* answers;
        std::vector<int32_t> bought;
        int canceled;
        std::vector<std::string> warnings;
    } cases[] = {
        {"buy(true, 5)", {5}, 0, {}},
        {"buy(true, 5.7)", {5}, 0, {}},
        {"buy(true, '3')", {3}, 0, {}},
        {"buy(false)", {}, 1, {}},
        {"buy(nil, 5)", {}, 1, {}},
        {"buy(true, 5) buy(true, 3)", {5}, 0, {Again}},
        {"buy(true, 5) buy(false)", {5}, 0, {Again}},
        {"buy(false) buy(true, 5)", {}, 1, {Again}},
        // No purchase is a cancel: the field waits for no second answer.
        {"buy(true, 0.5) buy(true, 2)",
         {},
         1,
         {"The buy-moves function given to showBuyMoves bought 0.5 moves: a purchase adds 1 or "
          "more; taken as a cancel",
          Again}},
        {"buy(true)",
         {},
         1,
         {"The buy-moves function given to showBuyMoves bought 0 moves: a purchase adds 1 or "
          "more; taken as a cancel"}},
        {"buy(true, -4)", {}, 1, {""}},
        {"buy(true, 0/0)", {}, 1, {""}},
        {"buy(true, 1/0)", {}, 1, {""}},
        {"buy(true, -1/0)", {}, 1, {""}},
        {"buy(true, 1e12)", {std::numeric_limits<int32_t>::max()}, 0, {}},
    };
    for (const auto& c : cases) {
        log.lines.clear();
        auto screen = callback(RecordingScreen);
        std::vector<int32_t> bought;
        int canceled = 0;
        screen->showBuyMoves([&bought](int32_t count) { bought.push_back(count); },
                             [&canceled] { ++canceled; });
        // Opening the dialog alone must buy nothing; the script answers later through the global
        // `buy`.
        EXPECT_TRUE(bought.empty());
        run(c.answers);
        EXPECT_EQ(bought, c.bought) << c.answers;
        EXPECT_EQ(canceled, c.canceled) << c.answers;
        const auto warnings = log.at("warning");
        // The loop below indexes the expected texts by the number of captured warnings, so the
        // sizes must agree first.
        ASSERT_EQ(warnings.size(), c.warnings.size()) << c.answers;
        for (size_t i = 0; i < warnings.size(); ++i)
            if (!c.warnings[i].empty()) {
                // Reached only for cases that give a text; for the others the number of warnings
                // is the whole check.
                EXPECT_EQ(warnings[i].text, c.warnings[i]) << c.answers;
            }
        EXPECT_TRUE(log.at("error").empty()) << c.answers;
    }
}

// Unlike the purchase count, a numeric string is not converted here: '2' gives 0. Negative,
// infinite, NaN and non-number results also give 0, without an error being logged.
TEST_F(LuaGameScreenCallbackTest, TheShotsDelayIsAFiniteNumberOfAtLeastZero) {
    const struct {
        const char* delay;
        double seconds;
    } cases[] = {
        {"0.75", 0.75}, {"3", 3},   {"0", 0},   {"-1", 0}, {"0/0", 0},  {"1/0", 0},
        {"-1/0", 0},    {"'2'", 0}, {"nil", 0}, {"{}", 0}, {"true", 0},
    };
    // One screen serves all cases because the script reads the global `delay` at the moment of the
    // call.
    auto screen = callback(RecordingScreen);
    for (const auto& c : cases) {
        run(std::string("delay = ") + c.delay);
        const int top = lua->getTop();
        EXPECT_EQ(screen->shootPrelevelBooster(widget, PrelevelBoost::DoubleFly, 0, 0), c.seconds)
            << c.delay;
        EXPECT_EQ(lua->getTop(), top) << c.delay;
    }
    EXPECT_TRUE(log.at("error").empty());
}

TEST_F(LuaGameScreenCallbackTest, TheTableGoesAtOnceAndTheFunctionsWithDisposeOrTheCallback) {
    // Weak keys: what only this table holds goes with the next collection.
    constexpr const char* Source = R"(
weak = setmetatable({}, { __mode = 'k' })
local t = {}
for _, key in ipairs({ 'showTutorial', 'showSkipTutorial', 'showHint', 'showBuyMoves',
                       'shootPrelevelBoost', 'hidePrelevelBoost', 'onPrelevelBoostersStart' }) do
    t[key] = function() return key end
    weak[t[key]] = key
end
weak[t] = 'table'
return t
)";
    // Collects garbage, then returns how many entries of `weak` survive and whether the table is
    // among them.
    constexpr const char* Left =
        "collectgarbage() collectgarbage() local n, table = 0, false "
        "for _, v in pairs(weak) do n = n + 1 table = table or v == 'table' end "
        "return n .. ' ' .. tostring(table)";
    for (bool dispose : {true, false}) {
        auto screen = callback(Source);
        // "7 false" means the seven functions are still held while the table that carried them is
        // already gone, so the callback keeps the functions and not their table.
        EXPECT_EQ(eval(Left), "7 false") << dispose;
        if (dispose) {
            screen->dispose();
            int started = 0;
            // After dispose no Lua function is left to call the start function, so it must run
            // directly; otherwise the boosts would wait forever.
            screen->onPrelevelBoostersStart([&started] { ++started; });
            EXPECT_EQ(started, 1) << "a disposed screen starts the boosts at once";
        } else {
            screen.reset();
        }
        // Both ways of letting go must release all seven functions.
        EXPECT_EQ(eval(Left), "0 false") << dispose;
    }
    EXPECT_TRUE(log.at("error").empty());
}

// Each construction has one bad argument and one good one, so the exception can be put down to the
// null table or the empty push alone.
TEST_F(LuaGameScreenCallbackTest, NeedsATableAndAWidgetPush) {
    const auto push = [](kestrel::LuaState& l, IGameFieldWidget&) { l.pushNil(); };
    EXPECT_THROW(LuaGameScreenCallback(*lua, nullptr, push), std::invalid_argument);
    EXPECT_THROW(LuaGameScreenCallback(*lua, table("return {}"), nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace match3
