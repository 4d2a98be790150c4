/*
 * Tests the machine that runs console commands in a Lua context and reports their outcome to a
 * listener. The fixture gives the context a "wait_promise" function that suspends a command until
 * the fixture's promise settles, so both immediate and waiting commands can be tried. Outcomes
 * turns what the listener receives into texts. Promises move on only when the async queue is
 * drained, so a test resolves the promise, drains, and then looks at the outcome.
 */
#if defined(GEMVALE_DEVELOPER)

#include "lua/script/LuaScriptMachine.h"

#include <gtest/gtest.h>

#include "config/DeveloperData.h"
#include "lua/LuaPreload.h"
#include "lua/LuaResumer.h"
#include "lua/LuaTestSupport.h"
#include "lua/modules/LuaDevModule.h"
#include "support/LogCapture.h"
#include "support/MemoryRecords.h"

namespace kestrel {
namespace {

using luatest::Drain;
using luatest::Eval;

// "core.debug" as a table that names itself.
class FakeDebugModule : public ILuaCModule {
public:
    // Setting the field pops the string, so the table is left on top as the module's one result.
    int load(LuaState& lua) override {
        lua.createTable();
        lua.pushString("debug module");
        lua.setField(-2, "name");
        return 1;
    }
};

// Each outcome as one text: "result:" and the texts joined by "|", or "error:" and the text.
class Outcomes : public IScriptListener {
public:
    // The result is taken to be an array with one item for each value returned; a command without
    // values gives an empty array and the text "result:".
    void onScriptResult(const Value& result) override {
        std::string text = "result:";
        const ValueArray& items = *result.asArray();
        for (size_t i = 0; i < items.size(); ++i)
            text += (i ? "|" : "") + items[i].asString();
        seen.push_back(text);
    }
    // Errors arrive in two forms. A LuaError has its code added in parentheses, as in "terminated
    // (3)", while a plain string is shown as it is, so the expected texts also tell which form was
    // used.
    void onScriptError(const Value& error) override {
        if (error.isString()) {
            seen.push_back("error:" + error.asString());
        } else if (const LuaError* e = error.errorAs<LuaError>()) {
            seen.push_back("error:" + std::string(e->what()) + " (" + std::to_string(e->code()) +
                           ")");
        } else {
            seen.push_back("error:?");
        }
    }
    std::vector<std::string> seen;
};

class LuaScriptMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Promise and Async are shared by the whole process, so leftovers of an earlier test are
        // cleared before the promise step is registered again.
        Promise::ResetForTesting();
        Async::Instance().resetForTesting();
        Async::Instance().registerPermanent([] { return Promise::Process(); });
        lua->openLibs();
        preload->registerModule("core.dev", std::make_shared<LuaDevModule>(dev));
        lua->addProvider(preload);
        // Yields the calling coroutine with a resumer tied to the fixture's promise. The lambda
        // captures the fixture, which outlives the context because TearDown drops the context
        // first.
        lua->pushCFunction(
            [this](LuaState& l) { return l.yieldWithResumer(PromiseLuaResumer::Make(promise)); });
        lua->setGlobal("wait_promise");
    }
    // The machine and the context go before the queues are reset, so a command still waiting is
    // ended while Async and Promise are in working order.
    void TearDown() override {
        machine.reset();
        lua.reset();
        Async::Instance().resetForTesting();
        Promise::ResetForTesting();
    }
    // The outcome of one command that finishes at once.
    std::string run(const std::string& code) {
        // The listener is local, which is enough because eval returns false for a command that has
        // already reported and will not call it again.
        Outcomes outcomes;
        EXPECT_FALSE(machine->eval(code, outcomes)) << code;
        EXPECT_EQ(outcomes.seen.size(), 1u) << code;
        EXPECT_FALSE(machine->running());
        return outcomes.seen.empty() ? "" : outcomes.seen.back();
    }

    platform::HeadlessHost host;
    testsupport::MemoryRecords records;
    // Refers to records, which is therefore declared before it.
    DeveloperData dev{records};
    std::shared_ptr<LuaPreload> preload = std::make_shared<LuaPreload>();
    std::shared_ptr<LuaContext> lua = std::make_shared<LuaContext>("application");
    std::unique_ptr<LuaScriptMachine> machine = std::make_unique<LuaScriptMachine>(lua);
    PromisePtr promise = Promise::Create();
};

// The cases share one context and run in order: "x" gives 5 because "do x = 5 end" set the global
// two steps earlier. A bare assignment is refused by the compiler, so a statement has to be
// wrapped in a block, which returns no values. Strings are dumped with their quotes.
TEST_F(LuaScriptMachineTest, CommandsGiveTheirValuesAsDumpedTexts) {
    // Registered after the machine was constructed, and still found, since the machine looks for
    // its modules when a command is run.
    preload->registerModule("core.debug", std::make_shared<FakeDebugModule>());
    const struct {
        const char* code;
        const char* outcome;
    } cases[] = {
        {"1 + 1", "result:2"},
        {"1, \"a\"", "result:1|\"a\""},
        {"nil", "result:nil"},
        {"do x = 5 end", "result:"},
        {"x", "result:5"},
        {"dbg.name, dev ~= nil", "result:\"debug module\"|true"},
        {"x = 5", "error:command:1: <eof> expected near '=' (2)"},
        {"error('boom')", "error:command:1: boom"},
    };
    for (const auto& c : cases) {
        const std::string outcome = run(c.code);
        // A run-time error's message carries the traceback after its first line.
        EXPECT_EQ(outcome.substr(0, outcome.find('\n')), c.outcome) << c.code;
    }
    // Every command's coroutine is gone once it reported.
    EXPECT_EQ(lua->getTop(), 0);
}

// Here "core.debug" is not registered. The global stays nil, commands work as usual, and the
// second command does not repeat the warning.
TEST_F(LuaScriptMachineTest, AMissingModuleLeavesItsGlobalUnsetWithOneWarning) {
    testing_support::LogCapture log;
    EXPECT_EQ(run("dbg == nil and dev ~= nil"), "result:true");
    EXPECT_EQ(run("2"), "result:2");
    const std::vector<testing_support::CapturedLine> warnings = log.at("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].sender, "console");
    // Finding the text at position 0 tests for a prefix; what follows it is the loader's own
    // message.
    EXPECT_EQ(warnings[0].text.rfind("The global dbg is not set: ", 0), 0u) << warnings[0].text;
}

TEST_F(LuaScriptMachineTest, AWaitingCommandReportsWhenItsPromiseSettles) {
    Outcomes outcomes;
    EXPECT_TRUE(machine->eval("wait_promise()", outcomes));
    EXPECT_TRUE(machine->running());
    // A suspended command reports nothing yet, neither a result nor an error.
    EXPECT_TRUE(outcomes.seen.empty());
    promise->resolve(Value("late"));
    Drain();
    // The wait returns whether the promise was resolved and then its value, hence true before
    // "late".
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"result:true|\"late\""});
    EXPECT_FALSE(machine->running());
}

TEST_F(LuaScriptMachineTest, ANewCommandEndsTheRunningOne) {
    Outcomes first, second;
    EXPECT_TRUE(machine->eval("wait_promise()", first));
    // The waiting command is terminated first, then "3" runs and finishes at once, so eval returns
    // false.
    EXPECT_FALSE(machine->eval("3", second));
    EXPECT_EQ(first.seen, (std::vector<std::string>{"error:terminated (3)",
                                                    "error:script still running, terminated"}));
    EXPECT_EQ(second.seen, std::vector<std::string>{"result:3"});
    // Resolving the promise of the terminated command must not wake it: its listener still has the
    // two errors and no result.
    promise->resolve(Value("late"));
    Drain();
    EXPECT_EQ(first.seen.size(), 2u);
}

TEST_F(LuaScriptMachineTest, AMachineWhoseContextIsGoneRefusesCommands) {
    // This was the last owner, so the machine itself does not keep the context alive. A command
    // then fails with an error to its listener.
    lua.reset();
    Outcomes outcomes;
    EXPECT_FALSE(machine->eval("1", outcomes));
    EXPECT_EQ(outcomes.seen,
              std::vector<std::string>{"error:the script machine's Lua context is gone"});
}

// In contrast to being replaced by a new command, destruction tells the listener nothing, so a
// listener that is going away with the machine is not called.
TEST_F(LuaScriptMachineTest, DroppingAMachineEndsItsCommandSilently) {
    Outcomes outcomes;
    EXPECT_TRUE(machine->eval("wait_promise()", outcomes));
    machine.reset();
    promise->resolve(Value("late"));
    Drain();
    EXPECT_TRUE(outcomes.seen.empty());
}

}  // namespace
}  // namespace kestrel

#endif
