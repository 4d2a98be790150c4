// The Yandex network over the scripted "yandex" context: AppMetrica's gate (held calls, the
// failed initialisation, the cap of held calls), the copies and JSON texts of the analytics
// calls, the status events as AppMetrica events, and its ads with the Yandex texts.
#include "match3/service/ads/YandexMobile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ane/TessaroANE.h"
#include "ane/utils/ExtensionBase.h"
#include "match3/service/ads/AdResult.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

using kestrel::Record;
using kestrel::Value;
using kestrel::platform::ScriptedNativeExtension;
using Answer = ScriptedNativeExtension::Answer;

// Both unit names of a kind on one block id, as the Android build has them.
const char* const YandexConfig = R"({
    "metrica_id": "00000000-0000-4000-8000-000000000000",
    "ads": {
        "rewarded": {"main": {"block-id": "R-2"}, "lite": {"block-id": "R-2"}},
        "interstitial": {"main": {"block-id": "R-1"}}
    }
})";

// A test changes `script` first and calls start() after that, because start() builds the native
// side from it.
class YandexMobileTest : public promise_testing::PromiseTest {
protected:
    YandexMobileTest() {
        script.extensionId = kestrel::ExtensionBase::ExtensionID;
        auto& yandex = script.contexts["yandex"];
        // AppMetrica answers after 50 ms while the ads are initialised without a delay. This gap
        // is the window in which the tests make calls that have to be held.
        yandex.answers["initialize_metrica"] = {Answer::Later(50, 1, 0, "")};
        yandex.answers["initialize_ads"] = {Answer::Later(0, 1, 0, "")};
        yandex.answers["rewarded_load"] = {Answer::Later(0, 1, 1, "true")};
        yandex.answers["rewarded_is_loaded"] = {Answer::Of(true)};
        yandex.answers["rewarded_show"] = {Answer::Later(100, 1, 1, "true")};
        for (const char* call :
             {"metrica_send_event", "metrica_update_user", "metrica_reset_user", "ads_debug"})
            yandex.answers[call] = {Answer::Of(kestrel::platform::NativeValue())};
    }
    // The bare pointer given to install() is withdrawn here, while `native` still exists: the
    // members are destroyed only after this body.
    ~YandexMobileTest() override {
        provider.reset();
        kestrel::TessaroANE::Instance().resetForTesting();
        kestrel::platform::NativeExtension::install(nullptr);
    }

    // Sets up the native side and makes the provider over it, in that order, since making it
    // already calls the native side. The closing drain is enough for the ads, which answer with no
    // delay, but leaves AppMetrica pending: a test that needs it working has to pass 50 ms more.
    YandexMobile& start() {
        kestrel::TessaroANE::Instance().resetForTesting();
        native = std::make_unique<ScriptedNativeExtension>(script);
        kestrel::platform::NativeExtension::install(native.get());
        made = YandexMobile::Make({kestrel::JsonParser::parse(YandexConfig), {}});
        // The maker gives an interface pointer. The cast shares ownership with it and gives the
        // concrete type the tests need, or null if another provider was made.
        provider = std::dynamic_pointer_cast<YandexMobile>(made.ads);
        EXPECT_TRUE(provider);
        drain();
        return *provider;
    }
    void drain() {
        for (int i = 0; i < 5; ++i)
            frame(0);
    }
    // The AppMetrica calls that reached the native side: method and arguments, tab-separated.
    std::vector<std::string> metricaCalls() const {
        std::vector<std::string> out;
        for (const auto& call : native->calls()) {
            // Keeps the names that begin with "metrica_". That leaves out the ad calls and also
            // "initialize_metrica", so the result is empty until an analytics call has gone
            // through.
            if (call.name.rfind("metrica_", 0) != 0)
                continue;
            std::string line = call.name;
            for (const auto& arg : call.args)
                line += "\t" + arg.text;
            out.push_back(line);
        }
        return out;
    }
    // The captured lines of one sender, each with its level in front, such as "trace Ads
    // initialized successfully".
    std::vector<std::string> lines(const std::string& sender) const {
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (line.sender == sender)
                out.push_back(line.level + " " + line.text);
        return out;
    }
    static std::string Summary(const promise_testing::Outcome& o) {
        if (!o.settled)
            return "pending";
        if (!o.success)
            return "rejected " + messageOf(o.value);
        const auto r = o.value.objectAs<AdResult>();
        if (!r)
            return "no result";
        const Value& detail =
            r->getStatus() == AdResult::StatusSuccess ? r->getSource() : r->getError();
        // The detail is added only when it is text: a canceled result has a null error and gives
        // just its status.
        return r->getStatus() + (detail.isString() ? " " + detail.asString() : "");
    }
    // The text metricaCalls() gives for a status event: the call, the event name and a JSON object
    // with the block, separated by tabs.
    static std::string Event(const std::string& id, const std::string& block) {
        return "metrica_send_event\t" + id + "\t{\"block\":\"" + block + "\"}";
    }

    ScriptedNativeExtension::Script script;
    std::unique_ptr<ScriptedNativeExtension> native;
    // Holds both roles, ads and analytics, of what the maker returned; `provider` is the ads role
    // in its concrete type.
    ProviderFactory::Made made;
    std::shared_ptr<YandexMobile> provider;
};

TEST_F(YandexMobileTest, CallsMadeBeforeAppMetricaAnswersArriveInOrderRightAfterIt) {
    YandexMobile& yandex = start();
    // The maker gives both roles of one provider, the rewarded unit "main" chosen.
    EXPECT_EQ(made.analytics.get(), static_cast<kestrel::IAnalytics*>(&yandex));
    EXPECT_EQ(YandexMobile::Instance(), &yandex);
    ASSERT_TRUE(yandex.rewardedUnit());
    EXPECT_EQ(yandex.rewardedUnit()->name(), "rewarded-main");
    EXPECT_EQ(native->callNames("yandex"),
              (std::vector<std::string>{"initialize_metrica", "initialize_ads"}));
    EXPECT_EQ(native->calls()[0].args[0].text, "00000000-0000-4000-8000-000000000000");
    // A Value refers to its record, so the change made further down goes into this same object.
    // "First" still arrives with 1 and "Third" with 2, since each call took its own copy.
    Value props = kestrel::JsonParser::parse(R"({"n": 1})");
    yandex.send("First", props);
    yandex.updateUser("coins", Value(40.0));
    // The copy is taken at the call: a later change is not seen.
    props.asRecord()->set("n", Value(2.0));
    yandex.send("Third", props);
    // Events and user updates share one queue, which is what keeps their order among each other.
    EXPECT_EQ(yandex.metricaQueued(), 3u);
    EXPECT_TRUE(metricaCalls().empty());
    // Exactly the delay of the AppMetrica answer, which lets the three held calls go.
    frame(50);
    drain();
    EXPECT_EQ(yandex.metricaStatus(), YandexMobile::METRICA_STATUS_WORKING);
    EXPECT_EQ(metricaCalls(), (std::vector<std::string>{
                                  "metrica_send_event\tFirst\t{\"n\":1}",
                                  "metrica_update_user\t{\"coins\":40}",
                                  "metrica_send_event\tThird\t{\"n\":2}",
                              }));
    EXPECT_EQ(yandex.metricaQueued(), 0u);
    // The ads come first because they answer without a delay, and AppMetrica only after its 50 ms.
    EXPECT_EQ(lines("yandex"),
              (std::vector<std::string>{"trace Ads initialized successfully",
                                        "trace Metrica initialized successfully"}));
    // Working, a call goes at once.
    yandex.resetUser(std::nullopt, Record{});
    // No frame runs between the call and this check, so the call did not pass through the queue.
    EXPECT_EQ(native->calls().back().name, "metrica_reset_user");
    // An absent user id has to reach the native side as a null and not as an empty text.
    EXPECT_EQ(native->calls().back().args[0].kind, kestrel::platform::NativeValue::Kind::Null);
}

TEST_F(YandexMobileTest, WithoutTheContextTheMakerGivesNothingAndLeavesNoInstance) {
    // Makes the opening of the context fail, before any call on it could be answered.
    script.contexts["yandex"].openError = "no Yandex SDK";
    native = std::make_unique<ScriptedNativeExtension>(script);
    kestrel::platform::NativeExtension::install(native.get());
    // Called directly and not through start(), which expects to get a provider.
    const ProviderFactory::Made none = YandexMobile::Make({Value(), {}});
    EXPECT_FALSE(none.ads);
    EXPECT_FALSE(none.analytics);
    EXPECT_EQ(YandexMobile::Instance(), nullptr);
    // The failure is reported as a log line with the reason and does not come out of Make as an
    // exception.
    EXPECT_EQ(log.lines.back().text, "YandexMobile: no Yandex SDK");
}

TEST_F(YandexMobileTest, AFailedInitialisationDropsTheHeldCallsAndEveryLaterOne) {
    // The second argument is 0 here where the successful answers have 1, and the text is the
    // reason that ends up in the log.
    script.contexts["yandex"].answers["initialize_metrica"] = {
        Answer::Later(50, 0, 0, "bad api key")};
    YandexMobile& yandex = start();
    yandex.send("Held", Value());
    frame(50);
    drain();
    // "Held" was sent while the answer was pending and this one after the failure. Neither may
    // stay queued, as no later answer would ever release it.
    yandex.send("Later", Value());
    yandex.updateUser("coins", Value(1.0));
    EXPECT_EQ(yandex.metricaStatus(), YandexMobile::METRICA_STATUS_ERROR);
    EXPECT_EQ(yandex.metricaQueued(), 0u);
    EXPECT_TRUE(metricaCalls().empty());
    EXPECT_EQ(lines("yandex").back(), "warning Metrica initialization failed: bad api key");
    // The ads do not depend on AppMetrica.
    EXPECT_TRUE(yandex.adsInitialized());
}

TEST_F(YandexMobileTest, AtMostAThousandCallsAreHeldAndTheOldestGoWithOneWarning) {
    // With no answer at all the gate stays closed for the whole test, so the queue can only grow
    // up to its cap.
    script.contexts["yandex"].answers["initialize_metrica"] = {Answer::Never()};
    YandexMobile& yandex = start();
    // Start-up has already logged under the same sender. Without this the comparison with a single
    // warning would fail.
    log.lines.clear();
    // Five calls over the cap of 1000, so five are dropped, and still just one warning is
    // expected.
    const size_t sent = YandexMobile::MetricaQueueLimit + 5;
    for (size_t i = 0; i < sent; ++i)
        yandex.send("E" + std::to_string(i), Value());
    EXPECT_EQ(yandex.metricaQueued(), YandexMobile::MetricaQueueLimit);
    EXPECT_EQ(lines("yandex"),
              std::vector<std::string>{"warning AppMetrica has not answered its initialisation: "
                                       "1000 calls are held, older ones are dropped"});
}

TEST_F(YandexMobileTest, TheHeldCallsKeepTheNewestThousand) {
    script.contexts["yandex"].answers["initialize_metrica"] = {Answer::Later(50, 1, 0, "")};
    YandexMobile& yandex = start();
    // 1002 calls, E0 to E1001, so the two oldest have to go and the queue starts at E2.
    const size_t sent = YandexMobile::MetricaQueueLimit + 2;
    for (size_t i = 0; i < sent; ++i)
        yandex.send("E" + std::to_string(i), Value());
    frame(50);
    drain();
    const std::vector<std::string> calls = metricaCalls();
    // Stops the test on a wrong size, since front() and back() need a list that is not empty.
    ASSERT_EQ(calls.size(), YandexMobile::MetricaQueueLimit);
    // A null Value as the properties is sent as the JSON text "null" and not left out.
    EXPECT_EQ(calls.front(), "metrica_send_event\tE2\tnull");
    EXPECT_EQ(calls.back(), "metrica_send_event\tE1001\tnull");
}

// start() leaves AppMetrica pending, so a call that got through the check would be seen in the
// queue. The error has to come from the call itself, while the caller can still be told, and not
// later when the queue is sent.
TEST_F(YandexMobileTest, PropertiesThatAreNotPlainDataRaiseAtTheCallAndNothingIsHeld) {
    YandexMobile& yandex = start();
    // An AdResult wrapped in a Value is an object and not plain data, so it has no JSON form.
    const Value object(AdResult::Canceled());
    const std::vector<std::function<void()>> calls = {
        [&] {
            yandex.send("Bad", Value(Record{{"result", object}}));
        },
        [&] { yandex.updateUser("bad", object); },
        [&] {
            yandex.resetUser("u", Record{{"result", object}});
        },
    };
    for (const auto& call : calls) {
        try {
            call();
            // Reached only if the call did not raise. It records the failure and lets the loop go
            // on to the next call.
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            // Only the beginning is compared; the rest of the message is printed if the check
            // fails.
            EXPECT_EQ(std::string(e.what()).rfind("cannot slice ", 0), 0u) << e.what();
        }
    }
    EXPECT_EQ(yandex.metricaQueued(), 0u);
    // These two belong to the analytics interface but are not provided by this network, and they
    // say so with an error instead of doing nothing.
    for (const auto& call : std::vector<std::function<void()>>{[&] { yandex.setListener({}); },
                                                               [&] { yandex.getProperties(); }}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "not implemented");
        }
    }
}

TEST_F(YandexMobileTest, TheAppMetricaCallsCarryTheGoldenJsonTexts) {
    YandexMobile& yandex = start();
    // Past the gate, so the calls below go out at once.
    frame(50);
    drain();
    // Takes in the cases where a JSON text can go wrong: a nested list, a fraction, a boolean, a
    // null, letters outside ASCII, and a quote, a backslash and a tab that need escaping.
    yandex.send("Level.Start", kestrel::JsonParser::parse(
                                   R"({"level": 12, "tags": ["a", "b"], "ratio": 0.25, "won": true,
                                      "none": null, "name": "ключ \"q\" \\ tab\tend"})"));
    yandex.updateUser("coins", kestrel::JsonParser::parse(R"({"gold": 40, "gems": [1, 2.5]})"));
    yandex.resetUser("player-1",
                     *kestrel::JsonParser::parse(R"({"level": 3, "skin": "gemvale"})").asRecord());
    std::ifstream in(GEMVALE_TEST_DATA "/analytics/metrica.txt");
    // Stops here when the file is missing, as the comparison would then only show an empty list.
    ASSERT_TRUE(in) << "run tests/tools/metrica_golden.py";
    std::vector<std::string> golden;
    // The golden file has one call per line, in the tab-separated form that metricaCalls() builds.
    for (std::string line; std::getline(in, line);)
        golden.push_back(line);
    EXPECT_EQ(metricaCalls(), golden);
}

TEST_F(YandexMobileTest, StatusEventsBecomeAppMetricaEventsAfterTheUnitAndTheListener) {
    YandexMobile& yandex = start();
    frame(50);
    drain();
    struct Case {
        const char* code;
        const char* level;
        std::vector<std::string> sent;
    };
    // The native code chooses the kind of ad and the level holds the event and the block. What is
    // passed on depends on both: an impression is sent for an interstitial but not for a rewarded
    // ad, and "rewarded" the other way round. The block R-9 is in no configured unit and is still
    // reported.
    const std::vector<Case> cases = {
        {"rewarded_ad_status", "rewarded:R-2", {Event("Ad.Rewarded.RewardGiven", "R-2")}},
        {"rewarded_ad_status", "impression:R-2", {}},
        {"rewarded_ad_status", "shown:R-2", {Event("Ad.Rewarded.Shown", "R-2")}},
        {"inter_ad_status", "impression:R-1", {Event("Ad.Interstitial.Impression", "R-1")}},
        {"inter_ad_status", "returned:R-9", {Event("Ad.Interstitial.Returned", "R-9")}},
        {"inter_ad_status", "rewarded:R-1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The calls pile up over the cases, so only those after this count belong to the current
        // one.
        const size_t before = metricaCalls().size();
        // The events are compared without a frame in between, so they have to be sent while the
        // status event is being handled.
        native->emit("yandex", c.code, c.level);
        const std::vector<std::string> calls = metricaCalls();
        EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<long>(before), calls.end()),
                  c.sent);
    }
    // A click counts on the unit made last for the block, then the listener hears it, then
    // AppMetrica.
    yandex.setRewardedUnit("lite");
    std::vector<std::string> order;
    // The listener writes down what is already done when it is called: a click count of 1 shows
    // that the unit came before it, and a sent count equal to `before` shows that AppMetrica comes
    // after it.
    yandex.setClickListener([&](const std::string& type) {
        order.push_back("listener " + type + " clicks " +
                        std::to_string(yandex.rewardedUnit()->clicks()) + " sent " +
                        std::to_string(metricaCalls().size()));
    });
    const size_t before = metricaCalls().size();
    native->emit("yandex", "rewarded_ad_status", "clicked:R-2");
    EXPECT_EQ(order, std::vector<std::string>{"listener rewarded clicks 1 sent " +
                                              std::to_string(before)});
    EXPECT_EQ(metricaCalls().back(), Event("Ad.Rewarded.Clicked", "R-2"));
}

TEST_F(YandexMobileTest, AdsCarryTheYandexSourceAndNoAdError) {
    // The first load finds no ad and the second one does. Both calls succeed; only the text tells
    // the difference.
    script.contexts["yandex"].answers["rewarded_load"] = {Answer::Later(0, 1, 1, "false"),
                                                          Answer::Later(0, 1, 1, "true")};
    YandexMobile& yandex = start();
    auto none = watch(yandex.prepareRewardAd());
    drain();
    EXPECT_EQ(Summary(*none), "failed yandex-noad");
    // Nothing was left ready by the failed prepare, so the show loads again and takes the second
    // scripted answer.
    auto shown = watch(yandex.showRewardAd(nullptr));
    drain();
    // The delay of the scripted rewarded_show; until then the show is pending.
    frame(100);
    drain();
    // The source is the network's prefix with the name of the unit, "rewarded-main", and not the
    // block id.
    EXPECT_EQ(Summary(*shown), "success yandex-rewarded-main");
    // No interstitial chosen yet.
    auto video = watch(yandex.showVideoAd(nullptr));
    drain();
    // The configuration does have an interstitial block, but unlike the rewarded unit it is not
    // chosen by the maker. The show is fulfilled with a failed result and is not rejected.
    EXPECT_EQ(Summary(*video), "failed no interstitial block set");
    EXPECT_FALSE(yandex.hasVideoAd());
    yandex.openDebug();
    EXPECT_EQ(native->calls().back().name, "ads_debug");
}

TEST_F(YandexMobileTest, KeepLoadedRequestsFollowTheCurrentRewardedUnit) {
    YandexMobile& yandex = start();
    // Keeps the first unit alive and within reach after the provider has moved on to another.
    const std::shared_ptr<AdUnit> main = yandex.rewardedUnit();
    yandex.setPreloadRewarded(true);
    // Repeated on purpose: turning it on twice must count as one request on the unit, or a single
    // turning off would not end it.
    yandex.setPreloadRewarded(true);
    EXPECT_EQ(main->keepLoadedRequests(), 1);
    yandex.setRewardedUnit("lite");
    // The request moves with the choice of unit. If it stayed, the unit no longer in use would go
    // on being kept loaded.
    EXPECT_EQ(main->keepLoadedRequests(), 0);
    EXPECT_EQ(yandex.rewardedUnit()->keepLoadedRequests(), 1);
    yandex.setPreloadRewarded(false);
    EXPECT_EQ(yandex.rewardedUnit()->keepLoadedRequests(), 0);
}

}  // namespace
}  // namespace match3
