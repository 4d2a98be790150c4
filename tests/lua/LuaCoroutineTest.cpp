/*
 * Runs coroutines on a real LuaContext and checks when they start, suspend, resume and end. The
 * globals wait_promise and wait_condvar suspend the calling coroutine on the fixture's promise and
 * condvar; a test then settles or signals from C++ and calls Drain to let the queued resumption
 * run. Scripts append to a Lua table named log, which logText joins with spaces, so one string
 * comparison checks both content and order. Promise and Async hold process-wide state, so it is
 * reset around each test.
 */
#include <gtest/gtest.h>

#include "error/KestrelError.h"
#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "lua/LuaResumer.h"
#include "lua/LuaTestSupport.h"
#include "support/LogCapture.h"

namespace kestrel {
namespace {

using luatest::Drain;
using luatest::Eval;

class LuaCoroutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Promise::ResetForTesting();
        Async::Instance().resetForTesting();
        // Promise reactions run from this hook, so a settled promise wakes its coroutine during
        // Drain and not inside resolve or reject.
        Async::Instance().registerPermanent([] { return Promise::Process(); });
        lua = std::make_unique<LuaContext>("test");
        lua->openLibs();
        // wait_promise(): waits on the test's current promise.
        lua->pushCFunction(
            [this](LuaState& l) { return l.yieldWithResumer(PromiseLuaResumer::Make(promise)); });
        lua->setGlobal("wait_promise");
        lua->pushCFunction([this](LuaState& l) { return l.yieldWithResumer(condvar); });
        lua->setGlobal("wait_condvar");
        Eval(*lua, "log = {}");
    }
    void TearDown() override {
        // The context goes while Async and Promise still hold their state; the resets then clear
        // what its teardown may have queued.
        lua.reset();
        Async::Instance().resetForTesting();
        Promise::ResetForTesting();
    }
    // table.concat takes only strings and numbers, so scripts pass booleans and nil through
    // tostring before they append them.
    std::string logText() { return Eval(*lua, "return table.concat(log, ' ')").asString(); }

    platform::HeadlessHost host;
    std::unique_ptr<LuaContext> lua;
    // Member initializers run before SetUp, so this promise already exists when
    // Promise::ResetForTesting is called there.
    PromisePtr promise = Promise::Create();
    std::shared_ptr<LuaCondVar> condvar = std::make_shared<LuaCondVar>();
};

TEST_F(LuaCoroutineTest, AsyncRunsAtTheNextDrain) {
    // async only queues the function and keeps its arguments 1 and 2 for the later call, so the
    // statement after it logs first.
    Eval(
        *lua,
        "async(function(a, b) log[#log + 1] = 'ran ' .. a .. b end, 1, 2) log[#log + 1] = 'after'");
    EXPECT_EQ(logText(), "after");
    Drain();
    EXPECT_EQ(logText(), "after ran 12");
}

// The callback's first argument tells success from failure. The results 1 and 2 are not handed on,
// so e is nil on success; on failure e holds the message together with a traceback.
TEST_F(LuaCoroutineTest, XasyncCallsBackWithTrueOrFalseAndTheMessage) {
    Eval(*lua, R"(
        xasync(function(ok, e) log[#log + 1] = tostring(ok) .. ':' .. tostring(e) end,
               function() return 1, 2 end)
        xasync(function(ok, e) log[#log + 1] = tostring(ok) .. ':' .. (e:match('boom') or '?') ..
                                             ':' .. (e:find('stack traceback', 1, true) and 'tb' or 'no tb') end,
               function() error('boom') end))");
    Drain();
    EXPECT_EQ(logText(), "true:nil false:boom:tb");
}

// Each case settles a fresh promise differently and logs what wait_promise returned. A table is
// logged through its field a, which shows that the Record arrived as a Lua table.
TEST_F(LuaCoroutineTest, APromiseResumerGivesTrueAndTheValueOrFalseAndTheText) {
    struct Case {
        std::function<void(PromisePtr&)> settle;
        const char* expected;
    };
    const Case cases[] = {
        {[](PromisePtr& p) {
             p->resolve(Value(Record{{"a", 1}}));
         },
         "true a=1"},
        {[](PromisePtr& p) { p->resolve(Value(nullptr)); }, "true nil"},
        {[](PromisePtr& p) { p->reject(Value("timeout")); }, "false timeout"},
    };
    for (const Case& c : cases) {
        // wait_promise reads the member when it is called, so the promise must be replaced before
        // the script runs.
        promise = Promise::Create();
        Eval(*lua, R"(log = {} async(function()
            local ok, v = wait_promise()
            log[#log + 1] = tostring(ok)
            log[#log + 1] = type(v) == 'table' and ('a=' .. v.a) or tostring(v)
        end))");
        Drain();
        // This drain has started the coroutine, which now waits; settling earlier would not test a
        // resumption.
        EXPECT_EQ(logText(), "");
        c.settle(promise);
        EXPECT_EQ(logText(), "");  // not inside the call that settles
        Drain();
        EXPECT_EQ(logText(), c.expected);
    }
    promise = Promise::Create();
    Eval(*lua,
         "log = {} async(function() local ok, v = wait_promise() log[1] = tostring(ok) log[2] = v "
         "end)");
    Drain();
    promise->reject(Value::error(KestrelError("net_down", "no network")));
    Drain();
    // Only 25 characters are compared: 6 for "false " and 19 for "net_down: no networ". Whatever
    // follows the message is left open.
    EXPECT_EQ(logText().substr(0, 25), "false net_down: no networ");
}

// Both coroutines end with "terminated", but only the one started by async logs it; the xasync one
// hands its error to the callback. Hence exactly one error is expected.
TEST_F(LuaCoroutineTest, DisposalTerminatesWaitingCoroutines) {
    testing_support::LogCapture log;
    Eval(*lua, R"(
        xasync(function(ok, e) result = tostring(ok) .. ':' .. e end, function() wait_promise() end)
        async(function() wait_promise() end))");
    Drain();
    std::string result;
    lua->pushCFunction([&](LuaState& l) {
        l.getGlobal("result");
        result = l.toString(-1).value_or("");
        return 0;
    });
    lua->setGlobal("report");
    // The xasync callback runs on the main state before the interpreter is closed.
    lua->getGlobal("report");
    // This reference outlives the context on purpose: afterwards it must report itself invalid,
    // give null from invoke and still accept dispose.
    std::shared_ptr<LuaReference> reportRef = lua->toReference(-1);
    lua->pop();
    lua->disposeContext();
    auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, "Error while executing lua thread: lua_run:\nterminated");
    EXPECT_FALSE(reportRef->isValid());
    EXPECT_EQ(reportRef->invoke(), Value(nullptr));
    reportRef->dispose();
    promise->resolve(Value(1));
    Drain();  // the settled promise finds nothing to resume
}

TEST_F(LuaCoroutineTest, XasyncCallbackGetsTerminated) {
    Eval(
        *lua,
        R"(xasync(function(ok, e) seen = tostring(ok) .. ':' .. e end, function() wait_promise() end))");
    Drain();
    std::vector<std::shared_ptr<LuaState>> keep;
    std::string seen;
    // Disposing the coroutines but not the main state keeps the interpreter open, so the callback
    // can set seen and the script below can read it.
    for (LuaState* s : lua->get_states())
        if (!s->isMain())
            s->disposeThread();
    seen = Eval(*lua, "return seen").asString();
    EXPECT_EQ(seen, "false:terminated");
}

// A signal is not stored for later waiters, and the condition variable takes one resumer at a
// time.
TEST_F(LuaCoroutineTest, CondVarSignalIsLostWithoutAWaiterAndASecondWaiterFails) {
    condvar->signal();
    Eval(*lua, R"(
        async(function() wait_condvar() log[#log + 1] = 'first' end)
        async(function() local ok, e = pcall(wait_condvar) log[#log + 1] = e end))");
    Drain();
    // The first coroutine has logged nothing, so the early signal did not wake it. The second
    // failed at once because the first is attached.
    EXPECT_EQ(logText(), "Error: resumer already attached");
    condvar->signal();
    // signal only schedules the resumption; "first" appears after the next drain.
    EXPECT_EQ(logText(), "Error: resumer already attached");
    Drain();
    EXPECT_EQ(logText(), "Error: resumer already attached first");
}

TEST_F(LuaCoroutineTest, CoroutinesOfTheCoroutineLibraryCallFunctionsButCannotWait) {
    lua->pushCFunction([](LuaState& l) {
        l.pushString("called on " + std::string(l.isForeign() ? "a library coroutine" : "ours"));
        return 1;
    });
    lua->setGlobal("where");
    // select(2, ...) drops the status of coroutine.resume, leaving the function's result here and
    // the error message in the next call.
    EXPECT_EQ(
        Eval(*lua,
             "return select(2, coroutine.resume(coroutine.create(function() return where() end)))"),
        Value("called on a library coroutine"));
    Value e = Eval(*lua,
                   "return select(2, coroutine.resume(coroutine.create(function() return "
                   "wait_promise() end)))");
    EXPECT_NE(e.asString().find("made by the coroutine library"), std::string::npos)
        << e.asString();
}

// A failed suspend must detach the resumer again, otherwise the next proper wait would fail with
// "resumer already attached".
TEST_F(LuaCoroutineTest, ASuspendWhereLuaCannotYieldLeavesNoResumerAttached) {
    Value e = Eval(*lua, "return select(2, pcall(wait_condvar))");
    EXPECT_NE(e.asString().find("cannot wait here"), std::string::npos) << e.asString();
    EXPECT_EQ(condvar->lua(), nullptr);
    // table.sort is a C function that calls its comparator directly, so Lua cannot yield through
    // it even inside a coroutine started by async.
    Eval(*lua, R"(async(function()
        local ok, e = pcall(table.sort, {3, 2, 1}, function(a, b) wait_condvar() return a < b end)
        log[#log + 1] = e:match('cannot wait here') or e
    end))");
    Drain();
    EXPECT_EQ(logText(), "cannot wait here");
    EXPECT_EQ(condvar->lua(), nullptr);
    // The condition variable still serves a proper wait.
    Eval(*lua, "async(function() wait_condvar() log[#log + 1] = 'woke' end)");
    Drain();
    condvar->signal();
    Drain();
    EXPECT_EQ(logText(), "cannot wait here woke");
}

TEST_F(LuaCoroutineTest, ResumeCountsAndScheduling) {
    lua->loadString("return function(...) coroutine.yield(1, 2) coroutine.yield() end");
    lua->call(0, 1);
    std::shared_ptr<LuaState> co = lua->newThread("t");
    // newThread leaves the thread on the stack above the function. Popping it puts the function on
    // top, where xmove takes it.
    lua->pop();
    lua->xmove(*co, 1);
    EXPECT_EQ(co->resume(0), 2);
    // The two yielded values stay on the coroutine's stack until the caller takes them off.
    co->pop(2);
    EXPECT_EQ(co->resume(0), 0);
    // The third resume runs the function to its end. ResumeCompleted differs from the 0 above,
    // which means a yield without values.
    EXPECT_EQ(co->resume(0), LuaState::ResumeCompleted);

    int errors = 0;
    std::shared_ptr<LuaState> waiting = lua->newThread("w");
    lua->pop();
    waiting->setCompletionCallback(nullptr, [&](LuaState&, const LuaError& e) {
        EXPECT_EQ(e.code(), 3);
        EXPECT_STREQ(e.what(), "terminated");
        ++errors;
    });
    waiting->disposeThread();
    // A second disposal does nothing, so the completion callback has run once, although the thread
    // was never started.
    waiting->disposeThread();
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(waiting->isValid());
}

TEST_F(LuaCoroutineTest, ReferencesInvokeAndDispose) {
    testing_support::LogCapture log;
    lua->loadString("return function() return 5 end, function() error('bad') end");
    lua->call(0, 2);
    auto five = lua->toReference(1);
    auto bad = lua->toReference(2);
    lua->setTop(0);
    EXPECT_EQ(five->invoke(), Value(5));
    // An error inside invoke is logged and turned into null; it does not reach the C++ caller as
    // an exception.
    EXPECT_EQ(bad->invoke(), Value(nullptr));
    EXPECT_EQ(log.at("error").size(), 1u);
    five->dispose();
    // isValid stays true after dispose because the context is still alive. Only using the
    // reference, as push does below, shows that it was disposed.
    EXPECT_TRUE(five->isValid());
    try {
        five->push(*lua);
        ADD_FAILURE();
    } catch (const KestrelError& e) {
        EXPECT_EQ(e.code(), "luaref-disposed");
        EXPECT_EQ(e.why(), "Lua reference was disposed");
    }
    EXPECT_EQ(lua->getTop(), 0);
}

TEST_F(LuaCoroutineTest, AReferenceBoundToADisposedCoroutineIsInvalid) {
    lua->loadString("return function() return 3 end");
    lua->call(0, 1);
    auto ref = lua->toReference(-1);
    lua->setTop(0);
    std::shared_ptr<LuaState> co = lua->newThread("bound");
    lua->pop();
    // From here the reference calls through the coroutine, so it becomes invalid with it even
    // though the main state lives on.
    ref->bind(*co);
    EXPECT_EQ(ref->invoke(), Value(3));
    co->disposeThread();
    co.reset();
    EXPECT_FALSE(ref->isValid());
    EXPECT_EQ(ref->invoke(), Value(nullptr));
    ref->dispose();
}

}  // namespace
}  // namespace kestrel
