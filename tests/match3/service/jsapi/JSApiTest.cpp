/*
 * Both directions of the page bridge are tested against a scripted page: game calls into page
 * functions, and page callbacks into the game. A call is answered at once, or the page allocates
 * an id during the call, answers "promise" and settles that id later; pendingCount shows the ids
 * still open. Settled promises reach their final state when the promise queue runs, which the
 * fixture's outcome helper takes care of. The later tests cover log forwarding, bridge lifetime,
 * page unload and developer script commands, which touch process-wide state and have to put it
 * back.
 */
#include "match3/service/jsapi/JSApi.h"

#include <gtest/gtest.h>

#include "config/DeveloperData.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "lifecycle/Application.h"
#include "support/FakePage.h"
#include "support/LogCapture.h"

namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;
using match3::JSApi;
using testing_support::FakePage;
using testing_support::LogCapture;

class JSApiTest : public ::testing::Test {
protected:
    // The promise queue is global, so work left over from another test would otherwise run inside
    // this one.
    void SetUp() override { Promise::ResetForTesting(); }
    void TearDown() override {
        Promise::ResetForTesting();
        kestrel::Application::Instance().resetForTesting();
    }

    // The promise's outcome once the queue has run: "ok:" or "err:" and the value's text.
    static std::string Outcome(const PromisePtr& p) {
        // Suppressing first keeps an expected rejection from being raised as uncaught when the
        // queue runs on the next line.
        p->suppress();
        Promise::ProcessAll();
        if (p->status() == Promise::StatusPending)
            return "pending";
        // Strings are given without JSON quotes and everything else as compact JSON, so "blocked"
        // reads err:blocked and the number 2 reads ok:2.
        const std::string v = p->result().isString() ? p->result().asString()
                                                     : kestrel::JsonText::compact(p->result());
        return (p->status() == Promise::StatusFulfilled ? "ok:" : "err:") + v;
    }

    // The page must be declared before the bridge that is built on it, so that it also outlives
    // it.
    FakePage page;
    JSApi api{page};
};

TEST_F(JSApiTest, CallsThePageFunctionWithTheArgumentsAndTakesItsAnswer) {
    page.answer("get_locale", "\"de-DE\"");
    EXPECT_EQ(api.invoke("get_locale", {1, "two", nullptr}).asString(), "de-DE");
    ASSERT_EQ(page.calls().size(), 1u);
    EXPECT_EQ(page.calls()[0].name, "get_locale");
    EXPECT_EQ(page.calls()[0].argsJson, "[1,\"two\",null]");
}

TEST_F(JSApiTest, RegistersThePageCallbacks) {
    for (const char* name : {"allocate_callback", "invoke_callback", "on_unload", "log"})
        EXPECT_TRUE(page.hasCallback(name)) << name;
    EXPECT_EQ(page.hasCallback("cmd"), kestrel::DeveloperData::DeveloperBuild);
}

TEST_F(JSApiTest, AnAllocatedCallAnsweringPromiseGivesAPromiseSettledLater) {
    page.answerLater("show_ad");
    const Value result = api.invoke("show_ad", {"rewarded"});
    auto promise = result.objectAs<Promise>();
    ASSERT_TRUE(promise);
    // Asking for the outcome early is harmless: the promise stays open and can be asked again
    // after the page settles it.
    EXPECT_EQ(Outcome(promise), "pending");
    EXPECT_EQ(api.pendingCount(), 1u);
    page.settle(page.lastId(), true, "{\"status\":\"success\"}");
    EXPECT_EQ(Outcome(promise), "ok:{\"status\":\"success\"}");
    EXPECT_EQ(api.pendingCount(), 0u);
    // The id is free again; settling it once more does nothing.
    page.settle(page.lastId(), false, "\"late\"");
    EXPECT_EQ(Outcome(promise), "ok:{\"status\":\"success\"}");
}

TEST_F(JSApiTest, AFalseFlagRejectsWithTheValue) {
    page.answerLater("proxy_load");
    auto promise = api.invokeAsync("proxy_load", {"a.png"});
    page.settle(page.lastId(), false, "\"blocked\"");
    EXPECT_EQ(Outcome(promise), "err:blocked");
}

TEST_F(JSApiTest, AllocatingAndAnsweringOtherwiseIsAProtocolErrorAndTheCallStillSettles) {
    // The page takes an id but answers "done" in place of "promise". The call raises, yet the id
    // stays open until the page settles it, so the count goes from 1 to 0 below.
    page.script("show_ad", [](FakePage& p, const std::string&) {
        p.allocate();
        return std::string("\"done\"");
    });
    try {
        api.invoke("show_ad", {"rewarded"});
        FAIL() << "no error";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "js-flash promise protocol inconsistency!");
    }
    EXPECT_EQ(api.pendingCount(), 1u);
    page.settle(page.lastId(), false, "\"refused\"");
    EXPECT_EQ(api.pendingCount(), 0u);
    // Nobody holds the orphaned call, so its rejection is not reported as uncaught.
    EXPECT_NO_THROW(Promise::ProcessAll());
    // The next call is untouched by the failed one.
    page.answer("get_locale", "\"en-US\"");
    EXPECT_EQ(api.invoke("get_locale").asString(), "en-US");
}

// Without an allocated id the word "promise" is an ordinary answer. invoke hands it back as text,
// while invokeAsync must return a promise and so rejects with the answer as the value.
TEST_F(JSApiTest, PromiseWithoutAllocationIsTextToInvokeAndARejectionToInvokeAsync) {
    LogCapture log;
    page.answer("vk_purchase", "\"promise\"");
    EXPECT_EQ(api.invoke("vk_purchase", {"gems"}).asString(), "promise");
    auto promise = api.invokeAsync("vk_purchase", {"gems"});
    EXPECT_EQ(Outcome(promise), "err:promise");
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].sender, "jsapi");
    EXPECT_EQ(log.at("warning")[0].text,
              "Call to vk_purchase returns unexpected non-promise String");
}

TEST_F(JSApiTest, ANonPromiseAnswerIsNamedByItsTypeSoNoCredentialReachesTheLog) {
    LogCapture log;
    page.answer("load_local_user", "{\"uid\":\"u1\",\"pkey\":\"secret-key\"}");
    auto promise = api.invokeAsync("load_local_user", {""});
    // Finding "err:" at position 0 checks the prefix alone; the rejection value itself is left
    // open.
    EXPECT_EQ(Outcome(promise).rfind("err:", 0), 0u);
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].text,
              "Call to load_local_user returns unexpected non-promise Object");
}

TEST_F(JSApiTest, CallsSettleIndependentlyInThePagesOrder) {
    page.answerLater("a");
    auto first = api.invokeAsync("a");
    // The id has to be kept now, because the next call overwrites lastId.
    const int firstId = page.lastId();
    auto second = api.invokeAsync("a");
    const int secondId = page.lastId();
    ASSERT_NE(firstId, secondId);
    page.settle(secondId, true, "2");
    EXPECT_EQ(Outcome(first), "pending");
    EXPECT_EQ(Outcome(second), "ok:2");
    page.settle(firstId, false, "1");
    EXPECT_EQ(Outcome(first), "err:1");
}

TEST_F(JSApiTest, BadSettlementsAreIgnored) {
    page.answerLater("a");
    auto promise = api.invokeAsync("a");
    // In turn: an unknown id, no arguments, an id given as text, a fractional id, and an object in
    // place of the argument list. The open call has id 1, so turning "1" or 1.5 into an integer
    // would wrongly settle it.
    for (const char* args : {"[99,true,1]", "[]", "[\"1\",true,1]", "[1.5,true,1]", "{}"})
        page.callback("invoke_callback", args);
    EXPECT_EQ(Outcome(promise), "pending");
    EXPECT_EQ(api.pendingCount(), 1u);
}

TEST_F(JSApiTest, AnAllocationOutsideAnyCallIsRefusedWithAWarning) {
    LogCapture log;
    // No page call is running, so there is no slot to take id 5 and nothing becomes pending.
    page.callback("allocate_callback", "[5]");
    EXPECT_EQ(api.pendingCount(), 0u);
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].text, "Callback allocation 5 outside any page call refused");
}

TEST_F(JSApiTest, AMissingPageFunctionRaisesNamingIt) {
    try {
        api.invoke("nothing_here");
        FAIL() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "the page has no function jsapi_nothing_here");
    }
    // A call that raised must leave no state behind that would disturb the next one.
    page.answer("get_locale", "\"en-US\"");
    EXPECT_EQ(api.invoke("get_locale").asString(), "en-US");
}

// The page logs through the game while it handles a call: the inner page call has its own
// slot, so the outer call's allocation is still its own.
TEST_F(JSApiTest, NestedCallsKeepOneSlotEach) {
    page.answer("log", "null");
    page.answerLater("inner");
    PromisePtr inner;
    page.script("outer", [&](FakePage& p, const std::string&) {
        // The outer call takes its id before the nested calls start. If all calls shared one slot,
        // the calls to log and inner would overwrite it, and outer's "promise" answer would no
        // longer match its own id.
        const int id = p.allocate();
        api.invoke("log", {"info", "while handling outer"});
        inner = api.invokeAsync("inner");
        (void)id;
        return std::string("\"promise\"");
    });
    const Value result = api.invoke("outer");
    auto outer = result.objectAs<Promise>();
    ASSERT_TRUE(outer);
    ASSERT_TRUE(inner);
    EXPECT_NE(outer, inner);
    // Ids are handed out in order of allocation: outer got 1 and inner got 2. Settling inner first
    // shows that neither depends on the other.
    page.settle(2, true, "\"inner done\"");
    page.settle(1, true, "\"outer done\"");
    EXPECT_EQ(Outcome(outer), "ok:outer done");
    EXPECT_EQ(Outcome(inner), "ok:inner done");
}

TEST_F(JSApiTest, ExposedFunctionsTakeTheArgumentsAndAnswerAsJson) {
    api.expose("vk_update_purchases", [](const kestrel::ValueArray& args) {
        // Two arguments come in, so the answer is the count 2 followed by the first argument
        // unchanged.
        return Value(kestrel::ValueArray{static_cast<int>(args.size()), args.at(0)});
    });
    EXPECT_EQ(page.callback("vk_update_purchases", "[{\"a\":1},2]"), "[2,{\"a\":1}]");
}

TEST_F(JSApiTest, ACallbackThatFailsAnswersNullAndLogsAnError) {
    LogCapture log;
    api.expose("broken", [](const kestrel::ValueArray&) -> Value { throw kestrel::Error("bad"); });
    EXPECT_EQ(page.callback("broken", "[]"), "null");
    // Arguments that fail to parse take the same path as a callback that throws: the page gets
    // null, and the error line names the callback.
    EXPECT_EQ(page.callback("log", "not json"), "null");
    ASSERT_EQ(log.at("error").size(), 2u);
    EXPECT_EQ(log.at("error")[0].text, "Page callback broken failed: bad");
    EXPECT_EQ(log.at("error")[1].text,
              "Page callback log failed: invalid JSON at byte 1: invalid literal");
}

TEST_F(JSApiTest, PageLogLinesTakeTheLevelOfTheirName) {
    struct Case {
        const char* level;
        const char* expected;
    };
    // Level names are matched exactly, including case, so both "loud" and "WARNING" fall back to
    // error. Each case has its own capture, which is why exactly one line is expected.
    for (const Case& c :
         {Case{"trace", "trace"}, Case{"debug", "debug"}, Case{"info", "info"},
          Case{"warning", "warning"}, Case{"error", "error"}, Case{"critical", "critical"},
          Case{"loud", "error"}, Case{"WARNING", "error"}}) {
        LogCapture log;
        // The fourth argument fills the placeholder in the text: $(n) with n as 3 gives "got 3".
        page.callback("log", std::string("[\"") + c.level + "\",\"page\",\"got $(n)\",{\"n\":3}]");
        ASSERT_EQ(log.lines.size(), 1u) << c.level;
        EXPECT_EQ(log.lines[0].level, c.expected) << c.level;
        EXPECT_EQ(log.lines[0].sender, "page");
        EXPECT_EQ(log.lines[0].text, "got 3");
    }
}

TEST(JSApiLifetimeTest, CallbacksOfAnEndedBridgeRefuseNamingThemselves) {
    FakePage page;
    {
        // The bridge ends with this block while the page keeps the callbacks. Calling them
        // afterwards must raise an error naming the callback, for built-in and exposed ones alike,
        // and must not reach the destroyed bridge.
        JSApi api(page);
        api.expose("vk_update_purchases", [](const kestrel::ValueArray&) { return Value(); });
    }
    for (const char* name : {"log", "invoke_callback", "vk_update_purchases"}) {
        try {
            page.callback(name, "[]");
            ADD_FAILURE() << name;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("flashapi_") + name + " called after the page bridge ended");
        }
    }
}

TEST(JSApiLifetimeTest, ALaterBridgeKeepsItsCallbacksWhenAnEarlierOneEnds) {
    FakePage page;
    auto earlier = std::make_unique<JSApi>(page);
    JSApi later(page);
    // Both bridges registered the same callback names on one page, the later one last. Ending the
    // earlier one must not disable them: the allocation below still reaches the later bridge,
    // whose count becomes 1.
    earlier.reset();
    page.script("a", [](FakePage& p, const std::string&) {
        p.allocate();
        return std::string("\"promise\"");
    });
    EXPECT_TRUE(later.invoke("a").objectAs<Promise>());
    EXPECT_EQ(later.pendingCount(), 1u);
}

// Counts its calls, so the unload test can tell that saving ran once and ran before the hook.
class SavingCallback : public kestrel::IPreExitCallback {
public:
    bool onApplicationPreExit() override {
        ++saves;
        return true;
    }
    int saves = 0;
};

TEST_F(JSApiTest, UnloadMakesTheApplicationInactiveSavesAndRunsTheHook) {
    SavingCallback saving;
    auto& app = kestrel::Application::Instance();
    // Starting from Active makes the change to Inactive visible.
    app.setState(kestrel::ApplicationState::Active);
    app.addPreExitCallback(&saving);
    int hooked = 0;
    api.setUnloadHook([&] {
        // This check inside the hook fixes the order: saving has already happened when the hook
        // runs.
        EXPECT_EQ(saving.saves, 1);
        ++hooked;
    });
    page.callback("on_unload");
    // States are compared by address, so the application must point at the shared Inactive object
    // itself.
    EXPECT_EQ(app.getState(), &kestrel::ApplicationState::Inactive);
    EXPECT_EQ(saving.saves, 1);
    EXPECT_EQ(hooked, 1);
    // The callback lives on this test's stack and the application does not, so it must be removed
    // before the test returns.
    app.removePreExitCallback(&saving);
}

TEST_F(JSApiTest, ScriptOutcomesAreLogged) {
    LogCapture log;
    // A script result is logged as compact JSON, while an error given as a string is logged as
    // plain text without quotes.
    api.onScriptResult(Value(kestrel::ValueArray{"1", "x"}));
    api.onScriptError(Value("attempt to call nil"));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].level, "debug");
    EXPECT_EQ(log.lines[0].text, "Lua response: [\"1\",\"x\"]");
    EXPECT_EQ(log.lines[1].level, "error");
    EXPECT_EQ(log.lines[1].text, "Lua ERROR: attempt to call nil");
    EXPECT_EQ(log.lines[1].sender, "jsapi");
}

class RecordingMachine : public kestrel::IScriptMachine {
public:
    // The listener is called before eval returns, so the response is logged ahead of the "gone
    // async" line even when the return value is true.
    bool eval(const std::string& code, kestrel::IScriptListener& listener) override {
        codes.push_back(code);
        listener.onScriptResult(Value(kestrel::ValueArray{"ok"}));
        return goesAsync;
    }
    std::vector<std::string> codes;
    bool goesAsync = false;
};

TEST_F(JSApiTest, DeveloperCommandsRunOnTheScriptMachineWhenTheFlagIsSet) {
    if (!kestrel::DeveloperData::DeveloperBuild)
        GTEST_SKIP() << "the page's developer commands exist only in developer builds";
    auto machine = std::make_shared<RecordingMachine>();
    // With the flag cleared a command is dropped without any log line; with the flag set but no
    // machine, it is dropped with a warning. Neither reaches the machine set later, so its list
    // holds just "return 2".
    kestrel::DeveloperData::Instance().write("developer", nullptr);
    {
        LogCapture log;
        page.callback("cmd", "[\"print(1)\"]");
        EXPECT_TRUE(log.lines.empty());
    }
    kestrel::DeveloperData::Instance().write("developer", true);
    {
        LogCapture log;
        page.callback("cmd", "[\"print(1)\"]");
        ASSERT_EQ(log.at("warning").size(), 1u);
        EXPECT_EQ(log.at("warning")[0].text,
                  "No script machine for the Lua command print(1); dropped");
    }
    api.setScriptMachine(machine);
    machine->goesAsync = true;
    LogCapture log;
    page.callback("cmd", "[\"return 2\"]");
    // The flag sits in a process-wide object, so it is cleared before the assertions, which could
    // leave the test early.
    kestrel::DeveloperData::Instance().write("developer", nullptr);
    EXPECT_EQ(machine->codes, std::vector<std::string>{"return 2"});
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0].text, "Executing lua command: return 2");
    EXPECT_EQ(log.lines[1].text, "Lua response: [\"ok\"]");
    EXPECT_EQ(log.lines[2].text, "Lua command has gone async...");
}

}  // namespace
