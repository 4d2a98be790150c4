// The AdMob provider over the scripted "admob" context: the country allow-list, the SDK's
// initialisation, unit loads, verifies and shows with their clicks, the 5 s load limit with
// and without a fallback unit, and the keep-loaded requests.
#include "match3/service/ads/AdMobMobile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ane/TessaroANE.h"
#include "ane/utils/ExtensionBase.h"
#include "error/Error.h"
#include "match3/service/ads/AdResult.h"
#include "match3/service/app/AndroidSupport.h"
#include "match3/service/app/FakeAndroidSupport.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

using kestrel::Value;
using kestrel::platform::NativeValue;
using kestrel::platform::ScriptedNativeExtension;
using Answer = ScriptedNativeExtension::Answer;

// Two rewarded units sharing nothing, "main" falling back to "backup", a unit "twin" with
// main's block id, and one interstitial.
const char* const Config = R"({
    "countries": ["us", "de"],
    "ads": {
        "rewarded": {
            "main": {"block-id": "blk-main", "fallback": "backup"},
            "backup": {"block-id": "blk-backup"},
            "plain": {"block-id": "blk-plain"},
            "twin": {"block-id": "blk-plain"},
            "loop-a": {"block-id": "blk-a", "fallback": "loop-b"},
            "loop-b": {"block-id": "blk-b", "fallback": "loop-a"}
        },
        "interstitial": {"main": {"block-id": "blk-inter"}}
    }
})";

// A native reply that arrives after the delay with its result as text. "false" is still a
// completed call, such as a load that found no ad, and differs from the failing replies below that
// carry an error message.
Answer Bool(bool value, int64_t afterMs = 0) {
    return Answer::Later(afterMs, 1, 1, value ? "true" : "false");
}

// Each test adjusts the script first, then calls start, which builds the extension, the device and
// the provider in that order. Time moves only through frame, so limits and show durations can be
// hit to the millisecond.
class AdMobMobileTest : public promise_testing::PromiseTest {
protected:
    // Scripts a network on which everything succeeds; a test then replaces only the replies it is
    // about.
    AdMobMobileTest() {
        script.extensionId = kestrel::ExtensionBase::ExtensionID;
        auto& admob = script.contexts["admob"];
        admob.answers["initialize"] = {Answer::Later(0, 1, 0, "")};
        admob.answers["is_privacy_options_required"] = {Answer::Of(true)};
        admob.answers["show_privacy_options"] = {Answer::Later(0, 1, 0, "shown")};
        admob.answers["rewarded_load"] = {Bool(true)};
        admob.answers["rewarded_is_loaded"] = {Answer::Of(true)};
        // The show lasts 100 ms, which leaves a test room to act while the ad is on screen;
        // frame(100) then ends it.
        admob.answers["rewarded_show"] = {Bool(true, 100)};
        admob.answers["interstitial_load"] = {Bool(true)};
        admob.answers["interstitial_is_loaded"] = {Answer::Of(true)};
        admob.answers["interstitial_show"] = {Bool(true)};
    }
    // The provider goes first, while the native side it works with is still installed. The
    // installed extension is a raw pointer to a member, so it is cleared before that member is
    // destroyed.
    ~AdMobMobileTest() override {
        provider.reset();
        kestrel::TessaroANE::Instance().resetForTesting();
        kestrel::platform::NativeExtension::install(nullptr);
        AndroidSupport::SetInstanceForTesting(nullptr);
    }

    // The provider for a device in the country, over the script as it stands now.
    AdMobMobile& start(const std::string& country, const char* unit = "plain") {
        kestrel::TessaroANE::Instance().resetForTesting();
        native = std::make_unique<ScriptedNativeExtension>(script);
        kestrel::platform::NativeExtension::install(native.get());
        auto device = std::make_shared<testing::FakeAndroidSupport>();
        device->countryCode = country;
        AndroidSupport::SetInstanceForTesting(std::make_unique<AndroidSupport>(device));
        // Without this the assignment below would build the new provider while the old one still
        // lives, the overlap that a later test sets up deliberately.
        provider.reset();
        provider = std::make_unique<AdMobMobile>(kestrel::JsonParser::parse(Config));
        // With a null unit the provider starts with no rewarded unit, so a test can clear the log
        // and catch the lines written when a unit is chosen.
        if (unit)
            provider->setRewardedUnit(unit);
        drain();
        return *provider;
    }
    // Runs five frames of zero length: chained callbacks get their turns while the clock stands
    // still, so draining never uses up part of a time limit.
    void drain() {
        for (int i = 0; i < 5; ++i)
            frame(0);
    }
    std::vector<std::string> calls() const { return native->callNames("admob"); }
    std::vector<std::string> lines(const std::string& sender) const {
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (line.sender == sender)
                out.push_back(line.level + " " + line.text);
        return out;
    }
    // Folds a promise's outcome into one text for comparison, such as "pending", "rejected
    // timeout" or "success admob-rewarded-plain clicks 0". A "failed" text is a fulfilled promise
    // whose result reports a failure; "rejected" means the promise itself failed.
    static std::string Summary(const promise_testing::Outcome& o) {
        if (!o.settled)
            return "pending";
        if (!o.success)
            return "rejected " + messageOf(o.value);
        const auto r = o.value.objectAs<AdResult>();
        if (!r)
            return "no result";
        std::string text = r->getStatus();
        // A success is described by its source and any other status by its error. A detail that is
        // not a text is left out, which is why a closed ad reads just "canceled".
        const Value& detail =
            r->getStatus() == AdResult::StatusSuccess ? r->getSource() : r->getError();
        if (detail.isString())
            text += " " + detail.asString();
        // The count appears only if the result says that it detects clicks, so "clicks 0" and no
        // count at all are different outcomes.
        if (r->doesDetectClicks())
            text += " clicks " + std::to_string(r->getClickCount());
        return text;
    }

    ScriptedNativeExtension::Script script;
    std::unique_ptr<ScriptedNativeExtension> native;
    std::unique_ptr<AdMobMobile> provider;
};

TEST_F(AdMobMobileTest, OnlyAnAllowedCountryInItsExactCaseEnablesTheProvider) {
    AdMobMobile& enabled = start("de");
    EXPECT_TRUE(enabled.enabled());
    EXPECT_TRUE(enabled.adsInitialized());
    EXPECT_EQ(AdMobMobile::Instance(), &enabled);
    // Whether privacy options are required is not asked at the start; initialisation is the only
    // native call.
    EXPECT_EQ(calls(), std::vector<std::string>{"initialize"});
    EXPECT_EQ(lines("admob"),
              (std::vector<std::string>{"trace Country code: de", "trace Initialization requested",
                                        "trace Ads initialized successfully"}));
    // "DE" is refused although "de" is allowed, because the comparison respects case.
    for (const char* country : {"DE", "ru"}) {
        SCOPED_TRACE(country);
        log.lines.clear();
        AdMobMobile& ads = start(country);
        EXPECT_FALSE(ads.enabled());
        // Each start makes a new extension, so this counts only the present country: a disabled
        // provider does not even open the native context.
        EXPECT_EQ(native->opens("admob"), 0);
        EXPECT_EQ(lines("admob"),
                  (std::vector<std::string>{std::string("trace Country code: ") + country,
                                            "trace Disabled for the user"}));
        // Loads and shows on a disabled provider still fulfil their promises, with a failed result
        // that callers can read; only the privacy form rejects.
        std::vector<std::shared_ptr<promise_testing::Outcome>> outcomes = {
            watch(ads.prepareRewardAd()), watch(ads.showRewardAd(nullptr)),
            watch(ads.prepareVideoAd()), watch(ads.showVideoAd(nullptr))};
        auto privacy = watch(ads.showPrivacyOptions());
        drain();
        for (const auto& o : outcomes)
            EXPECT_EQ(Summary(*o), "failed admob not enabled");
        EXPECT_EQ(Summary(*privacy), "rejected not initialized");
        EXPECT_FALSE(ads.hasRewardAd());
        EXPECT_FALSE(ads.hasVideoAd());
        EXPECT_FALSE(ads.hasPrivacyOptions());
    }
}

// C++ does not run the destructor of an object whose constructor throws, so a provider failing
// there cannot rely on its destructor to clear the instance.
TEST_F(AdMobMobileTest, AContextThatDoesNotOpenLeavesNoInstanceBehind) {
    script.contexts["admob"].openError = "no AdMob SDK";
    EXPECT_THROW(start("us"), kestrel::Error);
    EXPECT_EQ(AdMobMobile::Instance(), nullptr);
}

// A load does not depend on the initialisation, but a show does. The show is refused before it
// reaches the native side, so the calls end with the one load from the prepare.
TEST_F(AdMobMobileTest, AfterAFailedInitialisationLoadsRunAndShowsAreRefused) {
    script.contexts["admob"].answers["initialize"] = {Answer::Later(0, 0, 0, "no network")};
    AdMobMobile& ads = start("us");
    EXPECT_FALSE(ads.adsInitialized());
    EXPECT_EQ(lines("admob").back(), "warning Ads initialization failed: no network");
    auto prepared = watch(ads.prepareRewardAd());
    auto shown = watch(ads.showRewardAd(nullptr));
    drain();
    EXPECT_EQ(Summary(*prepared), "success admob-rewarded-plain");
    EXPECT_EQ(Summary(*shown), "failed not initialized");
    EXPECT_EQ(calls(), (std::vector<std::string>{"initialize", "rewarded_load"}));
}

TEST_F(AdMobMobileTest, ALoadGivesTheUnitsSourceTheNetworksNoAdErrorOrTheNativeError) {
    struct Case {
        const char* name;
        Answer load;
        std::string result;
        AdUnit::Status status;
        std::vector<std::string> lines;
    };
    // "No ad" is a completed load with the result false and gets its own error, while the two
    // failures pass on the native message and log no load line. Everything but a successful load
    // leaves the unit idle. The times read 0 sec because the replies have no delay and draining
    // does not advance the clock.
    const std::vector<Case> cases = {
        {"loaded",
         Bool(true),
         "success admob-rewarded-plain",
         AdUnit::STATUS_LOADED,
         {"trace Block rewarded-plain loaded in 0 sec, result true"}},
        {"no ad",
         Bool(false),
         "failed admob-noad",
         AdUnit::STATUS_IDLE,
         {"trace Block rewarded-plain loaded in 0 sec, result false"}},
        {"native failure",
         Answer::Later(0, 0, 0, "quota"),
         "failed quota",
         AdUnit::STATUS_IDLE,
         {}},
        {"raised", Answer::Fail("bad block"), "failed bad block", AdUnit::STATUS_IDLE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.contexts["admob"].answers["rewarded_load"] = {c.load};
        // Starts without a unit so that the log can be cleared before the unit is made; its line
        // about the missing fallback is then the first one expected below.
        AdMobMobile& ads = start("us", nullptr);
        log.lines.clear();
        ads.setRewardedUnit("plain");
        auto prepared = watch(ads.prepareRewardAd());
        drain();
        EXPECT_EQ(Summary(*prepared), c.result);
        EXPECT_EQ(ads.rewardedUnit()->status(), c.status);
        std::vector<std::string> expected = {"trace Block blk-plain doesn't have fallback"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(lines("admob-ad"), expected);
    }
}

TEST_F(AdMobMobileTest, ALoadedUnitIsVerifiedAndLoadsAgainWhenItsAdExpired) {
    // Replies are used in order: the first check finds the ad still loaded, the second finds it
    // expired.
    script.contexts["admob"].answers["rewarded_is_loaded"] = {Answer::Of(true), Answer::Of(false)};
    AdMobMobile& ads = start("us");
    // The first prepare loads without a check, since nothing was loaded yet. The second only
    // checks; the third checks, gets false and loads again, so the calls below hold two checks and
    // two loads.
    watch(ads.prepareRewardAd());
    drain();
    log.lines.clear();
    auto again = watch(ads.prepareRewardAd());
    drain();
    EXPECT_EQ(Summary(*again), "success admob-rewarded-plain");
    auto expired = watch(ads.prepareRewardAd());
    drain();
    EXPECT_EQ(Summary(*expired), "success admob-rewarded-plain");
    EXPECT_EQ(lines("admob-ad"),
              (std::vector<std::string>{
                  "trace Block rewarded-plain already loaded",
                  "trace Block rewarded-plain reported as unloaded, loading again...",
                  "trace Block rewarded-plain loaded in 0 sec, result true"}));
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"initialize", "rewarded_load", "rewarded_is_loaded",
                                        "rewarded_is_loaded", "rewarded_load"}));
}

TEST_F(AdMobMobileTest, AShowWaitsFiveSecondsForTheLoadThenTakesTheFallbackOrTimesOut) {
    for (const char* unit : {"plain", "main"}) {
        SCOPED_TRACE(unit);
        // The first load never answers, the fallback's does.
        script.contexts["admob"].answers["rewarded_load"] = {Answer::Never(), Bool(true)};
        AdMobMobile& ads = start("us", unit);
        auto shown = watch(ads.showRewardAd(nullptr));
        drain();
        // At 4999 ms the show still waits; the single millisecond after it reaches the limit of
        // 5000.
        frame(4999);
        drain();
        EXPECT_FALSE(shown->settled);
        frame(1);
        drain();
        if (std::string(unit) == "plain") {
            EXPECT_EQ(Summary(*shown), "rejected timeout");
            continue;
        }
        // The fallback's show takes its own 100 ms on top of the five seconds waited.
        frame(100);
        drain();
        EXPECT_EQ(Summary(*shown), "success admob-rewarded-backup clicks 0");
        ASSERT_EQ(native->calls().back().name, "rewarded_show");
        // The native side has to receive the fallback's block id, not that of the unit the caller
        // chose.
        EXPECT_EQ(native->calls().back().args[0].text, "blk-backup");
    }
}

TEST_F(AdMobMobileTest, ClicksDuringAShowAreCountedOnTheUnitOfTheirBlock) {
    struct Case {
        const char* name;
        bool watched;
        int clicks;
        std::string result;
    };
    // A watched ad reports its clicks even when there were none, while a closed one mentions them
    // only if there were some.
    const Case cases[] = {
        {"closed after two clicks", false, 2, "canceled clicks 2"},
        {"closed without clicks", false, 0, "canceled"},
        {"watched without clicks", true, 0, "success admob-rewarded-plain clicks 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.contexts["admob"].answers["rewarded_show"] = {Bool(c.watched, 100)};
        AdMobMobile& ads = start("us");
        std::vector<std::string> heard;
        ads.setClickListener([&](const std::string& type) { heard.push_back(type); });
        auto shown = watch(ads.showRewardAd(nullptr));
        drain();
        // Drained frames take no time, so the 100 ms show is still running here and the clicks
        // below fall inside it.
        ASSERT_EQ(ads.rewardedUnit()->status(), AdUnit::STATUS_SHOWING);
        // The event names the block id and not the unit, so the provider has to find the unit from
        // the block.
        for (int i = 0; i < c.clicks; ++i)
            native->emit("admob", "rewarded_ad_status", "clicked:blk-plain");
        frame(100);
        drain();
        EXPECT_EQ(Summary(*shown), c.result);
        // The listener hears the ad type once for each click, and nothing when there were none.
        EXPECT_EQ(heard, std::vector<std::string>(c.clicks, "rewarded"));
        // A finished show uses up the ad: the unit is idle again and needs another load before the
        // next show.
        EXPECT_EQ(ads.rewardedUnit()->status(), AdUnit::STATUS_IDLE);
    }
}

// The clock does not move between the first show and the later requests, so both arrive mid-show.
// Each is turned down with its own message, and the running show still ends as a success.
TEST_F(AdMobMobileTest, AUnitAlreadyShowingIsNotShownAgain) {
    AdMobMobile& ads = start("us");
    auto first = watch(ads.showRewardAd(nullptr));
    drain();
    auto load = watch(ads.prepareRewardAd());
    auto second = watch(ads.showRewardAd(nullptr));
    drain();
    EXPECT_EQ(Summary(*load), "failed already showing ad");
    EXPECT_EQ(Summary(*second), "failed not loaded");
    frame(100);
    drain();
    EXPECT_EQ(Summary(*first), "success admob-rewarded-plain clicks 0");
}

TEST_F(AdMobMobileTest, TwoUnitsOfOneBlockCountClicksOnTheLastMade) {
    AdMobMobile& ads = start("us");
    // Held in its own pointer, because choosing another unit replaces the one the provider
    // returns.
    const std::shared_ptr<AdUnit> plain = ads.rewardedUnit();
    ads.setRewardedUnit("twin");
    const std::shared_ptr<AdUnit> twin = ads.rewardedUnit();
    // "plain" and "twin" share the block blk-plain, so the event alone cannot tell them apart; the
    // click goes to the unit made last. The block in the next event belongs to no unit and changes
    // neither count.
    native->emit("admob", "rewarded_ad_status", "clicked:blk-plain");
    native->emit("admob", "inter_ad_status", "clicked:blk-unknown");
    EXPECT_EQ(twin->clicks(), 1);
    EXPECT_EQ(plain->clicks(), 0);
}

TEST_F(AdMobMobileTest, AProviderGoingAfterTheNextWasMadeLeavesTheContextToTheNext) {
    start("us");
    // Made while the fixture's provider still exists, so the instance already belongs to this one
    // when the older provider is destroyed.
    auto next = std::make_unique<AdMobMobile>(kestrel::JsonParser::parse(Config));
    next->setRewardedUnit("plain");
    provider.reset();
    EXPECT_EQ(AdMobMobile::Instance(), next.get());
    // A click that still arrives proves more than the instance check: the older provider's end did
    // not cut the context's events off from its successor.
    native->emit("admob", "rewarded_ad_status", "clicked:blk-plain");
    EXPECT_EQ(next->rewardedUnit()->clicks(), 1);
    // Gives the provider to the fixture, whose destructor then removes it before resetting the
    // native side.
    provider = std::move(next);
}

TEST_F(AdMobMobileTest, KeepLoadedRequestsReachTheFallbackAndNeverGoBelowZero) {
    AdMobMobile& ads = start("us", "main");
    const std::shared_ptr<AdUnit> main = ads.rewardedUnit();
    ASSERT_TRUE(main->fallback());
    // One request on "main" also counts on its fallback and loads both units without a show being
    // asked for.
    main->addKeepLoadedRequest();
    drain();
    EXPECT_EQ(main->keepLoadedRequests(), 1);
    EXPECT_EQ(main->fallback()->keepLoadedRequests(), 1);
    EXPECT_EQ(main->status(), AdUnit::STATUS_LOADED);
    EXPECT_EQ(main->fallback()->status(), AdUnit::STATUS_LOADED);
    main->removeKeepLoadedRequest();
    // The second removal has no request to match; both counts have to stay at zero, since a
    // negative one would swallow a later request.
    main->removeKeepLoadedRequest();
    EXPECT_EQ(main->keepLoadedRequests(), 0);
    EXPECT_EQ(main->fallback()->keepLoadedRequests(), 0);
}

TEST_F(AdMobMobileTest, UnitsMissingOrLoopingInTheSettingsAreReportedAndNeverStopTheProvider) {
    AdMobMobile& ads = start("us", nullptr);
    log.lines.clear();
    // No interstitial chosen yet.
    auto video = watch(ads.prepareVideoAd());
    auto videoShow = watch(ads.showVideoAd(nullptr));
    EXPECT_FALSE(ads.hasVideoAd());
    // A name that is not in the settings leaves no unit chosen and is reported as a warning rather
    // than thrown.
    ads.setRewardedUnit("absent");
    auto reward = watch(ads.prepareRewardAd());
    drain();
    EXPECT_EQ(Summary(*video), "failed no interstitial block set");
    EXPECT_EQ(Summary(*videoShow), "failed no interstitial block set");
    EXPECT_EQ(Summary(*reward), "failed no rewarded block set");
    EXPECT_EQ(lines("admob"), (std::vector<std::string>{
                                  "warning No rewarded unit absent with a block-id in the settings",
                                  "trace No rewarded block set"}));
    log.lines.clear();
    // The two units name each other as fallback. The chain is cut where it would come back to its
    // start: loop-a keeps loop-b, and loop-b gets none, so a walk along the fallbacks ends.
    ads.setRewardedUnit("loop-a");
    EXPECT_EQ(lines("admob"),
              std::vector<std::string>{"error The rewarded units' fallbacks form a loop: loop-a -> "
                                       "loop-b -> loop-a; loop-b has no fallback"});
    ASSERT_TRUE(ads.rewardedUnit());
    ASSERT_TRUE(ads.rewardedUnit()->fallback());
    EXPECT_FALSE(ads.rewardedUnit()->fallback()->fallback());
    // The privacy form is the native one.
    EXPECT_TRUE(ads.hasPrivacyOptions());
    auto privacy = watch(ads.showPrivacyOptions());
    drain();
    EXPECT_TRUE(privacy->success);
    // The promise passes on the text of the native reply as scripted in the constructor.
    EXPECT_EQ(privacy->value, Value("shown"));
}

}  // namespace
}  // namespace match3
