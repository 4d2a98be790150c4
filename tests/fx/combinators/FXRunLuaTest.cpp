/*
 * Tests the node that calls a Lua function when it is advanced, finished or interrupted, and that
 * lets a node returned by the function carry on in its place. The fixture opens a Lua state and
 * installs a reader that turns a returned number into a node registered by the test. What the Lua
 * side was called with is collected in a Lua table, while the returned nodes write to a C++ event
 * log.
 */
#include "fx/combinators/FXRunLua.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "fx/combinators/FXRecording.h"
#include "fx/combinators/FXRunContext.h"
#include "fx/combinators/fxb.h"
#include "lua/LuaTestSupport.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using fxtest::EventLog;
using fxtest::RecordingInterp;
using luatest::Eval;

// Lua functions log what they were called with in the global "calls"; a number they return
// stands for the test's node of that number.
class FXRunLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        lua = std::make_unique<LuaContext>("application");
        lua->openLibs();
        Eval(*lua, "calls = {}");
        ctx.setLua(lua.get());
        // The hook is static and captures this fixture, so it has to be cleared in TearDown before
        // the fixture goes away.
        FXRunLua::ReadNode = [this](LuaState& l, int idx) -> FX* {
            if (!l.isNumber(idx))
                return nullptr;
            // An unregistered number gives null just as a non-number does, which is how returning
            // 7 reaches the "expected an animation" error.
            auto it = nodes.find(static_cast<int>(l.toNumber(idx)));
            return it == nodes.end() ? nullptr : it->second;
        };
    }
    // The nodes are released while the Lua state is still open; the state is closed last.
    void TearDown() override {
        FXRunLua::ReadNode = nullptr;
        for (auto& [id, node] : nodes)
            node->decRef();
        lua.reset();
    }
    // A callback node over the Lua function that the source evaluates to.
    FX* callback(const std::string& source) {
        // Prefixing "return" turns the function expression into a chunk whose single result is the
        // function. Make reads it from the top of the stack, and the pop leaves the stack as it
        // was. The node comes back with one reference that the caller must drop.
        lua->loadNamedString("=test", "return " + source);
        lua->call(0, 1);
        FX* fx = FXRunLua::Make(*lua, -1);
        lua->pop();
        fx->incRef();
        return fx;
    }
    // A node the callbacks may return as id; the test keeps it counted.
    void node(int id, FX* fx) {
        fx->incRef();
        nodes[id] = fx;
    }
    // Returns the logged arguments joined by commas and empties the table. They go through
    // tostring because table.concat does not accept booleans.
    std::string calls() {
        return Eval(*lua,
                    "local t = {} for i, v in ipairs(calls) do t[i] = tostring(v) end "
                    "calls = {} return table.concat(t, ',')")
            .asString();
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    platform::HeadlessHost host;
    std::unique_ptr<LuaContext> lua;
    FXRunContext ctx;
    EventLog log;
    std::map<int, FX*> nodes;
};

constexpr const char* Recorder = "function(i) calls[#calls + 1] = i end";

TEST_F(FXRunLuaTest, CallsItsFunctionOnceWithWhetherItWasInterrupted) {
    const struct {
        const char* how;
        const char* calls;
    } cases[] = {{"advance", "false"}, {"finish", "false"}, {"interrupt", "true"}};
    for (const auto& c : cases) {
        FX* fx = callback(Recorder);
        fxtest::EndBy(fx, ctx, c.how);
        fx->finish(ctx);
        // The function has been called by now, so the node just reports its end; a second call
        // would show up in the list read next.
        EXPECT_EQ(nullptr, fx->advance(ctx, 0.1));
        EXPECT_EQ(c.calls, calls()) << c.how;
        fx->decRef();
    }
}

TEST_F(FXRunLuaTest, AReturnedNodeIsStartedAndTakesTheCallbacksPlaceWithTheStepsRest) {
    node(1, fxb::timescale(1, new RecordingInterp("A", log)));
    FX* fx = callback("function() return 1 end");
    ctx.timeLeft = 0.25;
    FX* next = fx->advance(ctx, 0.5);
    // The registered node itself takes over, not a copy of it.
    EXPECT_EQ(nodes[1], next);
    EXPECT_EQ("A.start,A=0.25", log.take()) << "advanced by timeLeft, not by dt";
    fx->decRef();

    node(2, fxb::timescale(1, new RecordingInterp("B", log)));
    FX* finished = callback("function() return 2 end");
    // Finishing hands no continuation back to the caller, so the returned node is started and
    // finished within this call.
    finished->finish(ctx);
    EXPECT_EQ("B.start,B=1", log.take());
    finished->decRef();
}

TEST_F(FXRunLuaTest, ErrorsAndResultsThatAreNoNodeAreLoggedAndCountAsNoNode) {
    const struct {
        const char* function;
        const char* logged;
    } cases[] = {
        {"function() error('boom') end", "boom"},
        {"function() return 'text' end", "expected an animation or nil but got string"},
        {"function() return 7 end", "expected an animation or nil but got number"},
    };
    for (const auto& c : cases) {
        testing_support::LogCapture capture;
        FX* fx = callback(c.function);
        ctx.timeLeft = 0.1;
        EXPECT_EQ(nullptr, fx->advance(ctx, 0.1)) << c.function;
        // A failed callback uses no time, so the whole step remains for whatever follows.
        EXPECT_DOUBLE_EQ(0.1, ctx.timeLeft);
        const auto errors = capture.at("error");
        // An assertion, not an expectation, because the lines below index the first entry.
        ASSERT_EQ(1u, errors.size()) << c.function;
        EXPECT_EQ("fx", errors[0].sender);
        EXPECT_EQ("Error in fx lua callback: $(error)", errors[0].tmpl);
        EXPECT_NE(std::string::npos, errors[0].text.find(c.logged)) << errors[0].text;
        // The error paths too must leave nothing on the Lua stack.
        EXPECT_EQ(0, lua->getTop());
        fx->decRef();
    }
}

TEST_F(FXRunLuaTest, ACopyCallsTheSameFunctionUntilTheOriginalHasCalledIt) {
    FX* fx = callback(Recorder);
    FX* copy = fx->clone();
    copy->incRef();
    copy->interrupt(ctx);
    EXPECT_EQ("true", calls());
    // The copy's call has not used up the function for the original, which still makes its own
    // call with its own flag.
    fx->advance(ctx, 0);
    EXPECT_EQ("false", calls());
    FX* late = fx->clone();
    late->incRef();
    EXPECT_EQ(nullptr, late->advance(ctx, 0.1));
    late->finish(ctx);
    EXPECT_EQ("", calls()) << "a copy of a called node ends at once";
    late->decRef();
    copy->decRef();
    fx->decRef();
}

}  // namespace
}  // namespace kestrel
