// The "debug", "ironsrc", "ga" and "kochava" contexts over the scripted native half: the
// ironSource events by status, its lifecycle calls before initialisation, the dropped log
// lines before a logger, and the native exception that saves and then exits.
#include <gtest/gtest.h>

#include "../ScriptedContextTest.h"
#include "ane/IGA.h"
#include "ane/IIronsrc.h"
#include "ane/IKochava.h"
#include "ane/debug/DebugExtension.h"
#include "ane/ironsrc/event/AdEvents.h"
#include "lifecycle/Application.h"

namespace kestrel {
namespace {

// Loads a script of canned native answers, then plays both sides of the ad, analytics and debug
// contexts. A test takes a context from the TessaroANE singleton, hands it callbacks, sends native
// statuses with emit and compares what the callbacks heard with the recorded native calls.
// Statuses take effect inside emit, so no frame has to pass before the checks. Most tests must
// hand over their logger or listener before they send statuses, because a line sent earlier has
// nowhere to go.
const char* const NetworkScript = R"({"contexts": {
    "debug": {"answers": {"initialize": [{"value": null}], "get_log": [{"value": "line 1"}],
                          "native_log": [{"value": null}], "update_user_info": [{"value": null}]}},
    "ironsrc": {"answers": {"initialize": [{"value": null}], "lifecycle": [{"value": null}],
                            "is_rewarded_video_available": [{"value": true}, {"value": "yes"}],
                            "get_gaid": [{"value": "gaid-1"}]}},
    "ga": {"answers": {"initialize": [{"value": null}]}},
    "kochava": {"answers": {"initialize": [{"value": null}]}}
}})";

class DebugAndAdNetworkExtensionsTest : public ane_testing::ScriptedContextTest {
protected:
    DebugAndAdNetworkExtensionsTest() { install(NetworkScript); }
    // The exit replacement is static and would outlive the test, along with the references its
    // lambda holds to the test's locals, so it is cleared after every test, including one that
    // stopped early.
    ~DebugAndAdNetworkExtensionsTest() override { DebugExtension::SetExitForTesting(nullptr); }
};

TEST_F(DebugAndAdNetworkExtensionsTest, IronsourceStatusesBecomeTheirEvents) {
    auto ironsrc = TessaroANE::Instance().getIronsrc();
    std::vector<std::string> logged;
    ironsrc->initialize([&](const std::string& m) { logged.push_back(m); }, "app-key", nullptr);
    std::vector<std::string> heard;
    ironsrc->setEventListener([&](const std::string& type, const Value& event) {
        std::string line = type;
        // objectAs gives null for an event of another class, so a code is added for the two error
        // events and the rest keep the bare type name.
        if (auto e = event.objectAs<AdRewardedErrorEvent>())
            line += " " + e->code;
        else if (auto i = event.objectAs<AdInterstitialErrorEvent>())
            line += " " + i->code;
        // This is a separate check on the event's class, so the expected list also proves that the
        // reward event has its own class while "adRewardedOpened" does not.
        if (event.objectAs<AdRewardedRewardEvent>())
            line += " (reward)";
        heard.push_back(line);
    });
    struct Row {
        const char* code;
        const char* level;
    };
    // Eleven statuses give eight events and nine log lines. The two "rewarded_avail" rows raise
    // events without logging. "ad_skipped" and "odd" are logged but raise no event, and "mystery"
    // gives just the unknown-status line.
    for (const Row& r :
         {Row{"rewarded_avail", "true"}, Row{"rewarded_avail", "false"},
          Row{"rewarded_error", "508"}, Row{"rewarded_event", "ad_opened"},
          Row{"rewarded_event", "rewarded"}, Row{"rewarded_event", "ad_skipped"},
          Row{"interstitial_show_failed", "520"}, Row{"interstitial_load_failed", "509"},
          Row{"interstitial_event", "show_success"}, Row{"interstitial_event", "odd"},
          Row{"mystery", "1"}})
        emit("ironsrc", r.code, r.level);
    EXPECT_EQ(heard,
              (std::vector<std::string>{
                  "adRewardedAvailable", "adRewardedNotAvailable", "adRewardedFailedToLoad 508",
                  "adRewardedOpened", "adRewardedReward (reward)", "adInterstitialFailedToShow 520",
                  "adInterstitialFailedToLoad 509", "adInterstitialShowSuccess"}));
    EXPECT_EQ(logged,
              (std::vector<std::string>{
                  "rewarded_error: 508", "rewarded_event: ad_opened", "rewarded_event: rewarded",
                  "rewarded_event: ad_skipped", "interstitial_show_failed: 520",
                  "interstitial_load_failed: 509", "interstitial_event: show_success",
                  "interstitial_event: odd", "unknown status dispatched: 'mystery' with '1'"}));
    EXPECT_TRUE(ironsrc->isRewardVideoAvailable());
    // Script answers are used up in order: the first was the flag true, this one is the text
    // "yes". A value that is not a flag counts as false, not as truthy.
    EXPECT_FALSE(ironsrc->isRewardVideoAvailable());
    EXPECT_EQ(ironsrc->getGAID(), "gaid-1");
}

TEST_F(DebugAndAdNetworkExtensionsTest, IronsourceLifecycleRunsBeforeInitialisation) {
    auto ironsrc = TessaroANE::Instance().getIronsrc();
    // Neither initialize nor an "init" status comes first, yet both changes reach the native half.
    // The Facebook context, by contrast, holds such calls back until "init".
    Application::Instance().setState(ApplicationState::Inactive);
    Application::Instance().setState(ApplicationState::Active);
    EXPECT_EQ(calls("ironsrc"),
              (std::vector<std::string>{R"(lifecycle("pause"))", R"(lifecycle("resume"))"}));
}

TEST_F(DebugAndAdNetworkExtensionsTest, DebugLinesBeforeALoggerAreDropped) {
    auto debug = TessaroANE::Instance().getDebug();
    // No logger is set yet. The line is lost and not queued: the list checked below starts with
    // "native line", although initialize follows.
    emit("debug", "log", "too early");
    std::vector<std::string> logged;
    int ready = 0;
    debug->initialize([&](const std::string& m) { logged.push_back(m); }, false,
                      "0123456789ABCDEF0123456789ABCDEF", [&] { ++ready; });
    emit("debug", "log", "native line");
    // "init" does two things: it logs "initialized" and runs the ready callback, which is counted
    // once below.
    emit("debug", "init", "");
    emit("debug", "other", "x");
    EXPECT_EQ(logged, (std::vector<std::string>{"native line", "initialized",
                                                "unknown status dispatched: 'other' with 'x'"}));
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(debug->getLog(), "line 1");
    debug->nativeLog("game line");
    debug->updateUserInfo("u-1", "", "");
    // Both callbacks stay on the C++ side, so the native initialize gets just the flag and the
    // text. Empty user fields are sent as empty texts and not left out.
    EXPECT_EQ(calls("debug"),
              (std::vector<std::string>{R"(initialize(false, "0123456789ABCDEF0123456789ABCDEF"))",
                                        "get_log()", R"(native_log("game line"))",
                                        R"(update_user_info("u-1", "", ""))"}));
}

// Writes into the same list as the exit replacement, so one comparison proves the order of the two
// steps. It keeps a reference, so the list must outlive the hook.
class SavingHook : public IPreExitCallback {
public:
    explicit SavingHook(std::vector<std::string>& order) : order_(order) {}
    bool onApplicationPreExit() override {
        order_.push_back("saved");
        return true;
    }

private:
    std::vector<std::string>& order_;
};

TEST_F(DebugAndAdNetworkExtensionsTest, ANativeExceptionRunsTheSaveHooksThenExits) {
    auto debug = TessaroANE::Instance().getDebug();
    std::vector<std::string> order;
    SavingHook hook(order);
    // The application gets the address of a local object, so the hook has to be removed again
    // before this test returns.
    Application::Instance().addPreExitCallback(&hook);
    // Must be in place before the exception status is sent, because that status runs the exit step
    // within emit.
    DebugExtension::SetExitForTesting([&] { order.push_back("exit"); });
    emit("debug", "exception", "java.lang.IllegalStateException");
    // EXPECT and not ASSERT: a failed ASSERT would return here and leave the application holding a
    // pointer to a destroyed hook.
    EXPECT_EQ(order, (std::vector<std::string>{"saved", "exit"}));
    Application::Instance().removePreExitCallback(&hook);
}

TEST_F(DebugAndAdNetworkExtensionsTest, GameAnalyticsAndKochavaInitialise) {
    auto ga = TessaroANE::Instance().getGA();
    auto kochava = TessaroANE::Instance().getKochava();
    // Both loggers write to one list, and the prefixes tell them apart and show their relative
    // order.
    std::vector<std::string> logged;
    int ready = 0;
    ga->initialize([&](const std::string& m) { logged.push_back("ga " + m); }, "1.2", "game",
                   "secret");
    kochava->initialize([&](const std::string& m) { logged.push_back("kochava " + m); }, "guid",
                        [&] { ++ready; });
    emit("ga", "log", "started");
    // The "ga" context has no "init" status and reports it as unknown, while the same code on
    // "kochava" logs "initialized" and runs its ready callback.
    emit("ga", "init", "");
    emit("kochava", "init", "");
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(logged, (std::vector<std::string>{"ga started",
                                                "ga unknown status dispatched: 'init' with ''",
                                                "kochava initialized"}));
    EXPECT_EQ(calls("ga"), std::vector<std::string>{R"(initialize("1.2", "game", "secret"))"});
    EXPECT_EQ(calls("kochava"), std::vector<std::string>{R"(initialize("guid"))"});
}

}  // namespace
}  // namespace kestrel
