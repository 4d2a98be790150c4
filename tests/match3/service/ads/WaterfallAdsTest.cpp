// The waterfall over scripted providers on the headless host's clock: runs in list order,
// shows on the provider that prepared, joined runs, overlapping shows, keep-loaded and the
// bound on each provider's prepare step.
#include "match3/service/ads/WaterfallAds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/service/ads/AdResult.h"
#include "promise/Promise.h"
#include "promise/PromiseTestFixture.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

// A provider whose prepares answer as scripted: "success", "failed", "reject", "raise",
// "none" (no promise) or "hold" (the test settles it through `held`). Shows answer success.
class ScriptedAds : public IAds {
public:
    explicit ScriptedAds(std::string name) : name(std::move(name)) {}

    // Rewarded and video calls draw on the same answers and counters, so a test that mixes the
    // kinds on one provider cannot tell them apart by the counts.
    PromisePtr prepareRewardAd() override { return prepare(); }
    PromisePtr prepareVideoAd() override { return prepare(); }
    PromisePtr showRewardAd(kestrel::ApplicationContext*) override { return show(); }
    PromisePtr showVideoAd(kestrel::ApplicationContext*) override { return show(); }
    // Fixed at false, so where a test sees the waterfall report a rewarded ad, the answer comes
    // from the waterfall's own state and not from asking the provider.
    bool hasRewardAd() override { return false; }
    bool hasVideoAd() override { return video; }

    // Uses up one scripted answer per call and answers success once the list is empty, so a test
    // lists only the answers up to the last one that matters.
    PromisePtr prepare() {
        ++prepares;
        // A copy and not a reference, because pop_front destroys the front element just below.
        const std::string answer = answers.empty() ? "success" : answers.front();
        if (!answers.empty())
            answers.pop_front();
        // Thrown out of the call itself, before there is a promise, unlike "reject", which returns
        // a promise that is rejected.
        if (answer == "raise")
            throw kestrel::Error(name + " broke");
        if (answer == "none")
            return nullptr;
        if (answer == "reject")
            return Promise::Reject(Value(name + " rejected"));
        // The same promise is kept for the test and returned to the waterfall. Another "hold"
        // replaces the kept one, so a test that needs the earlier promise has to save it first.
        if (answer == "hold") {
            held = Promise::Create();
            return held;
        }
        // "failed" is a fulfilled promise with a failed result. A word that none of the branches
        // knows ends up here as a failure too.
        return Promise::Resolve(Value(answer == "success"
                                          ? AdResult::Success(Value(name))
                                          : AdResult::Failed(Value(name + " no ad"))));
    }
    PromisePtr show() {
        ++shows;
        if (holdShows) {
            heldShow = Promise::Create();
            return heldShow;
        }
        // The source differs from the one prepare() gives, "p1 shown" against "p1", so a summary
        // tells which step of which provider a result came from.
        return Promise::Resolve(Value(AdResult::Success(Value(name + " shown"))));
    }

    const std::string name;
    std::deque<std::string> answers;
    PromisePtr held;
    PromisePtr heldShow;
    bool holdShows = false;
    bool video = false;
    int prepares = 0;
    int shows = 0;
};

class WaterfallAdsTest : public promise_testing::PromiseTest {
protected:
    // Keeps the scripted providers in `providers` and hands the same objects to the waterfall, so
    // a test can script and count them afterwards. It appends, so a second call in one test needs
    // a clear() first, or the index 0 would still mean the old provider.
    WaterfallAds make(size_t count) {
        std::vector<std::shared_ptr<IAds>> list;
        for (size_t i = 0; i < count; ++i) {
            providers.push_back(std::make_shared<ScriptedAds>("p" + std::to_string(i)));
            list.push_back(providers.back());
        }
        return WaterfallAds(list);
    }
    void drain() {
        for (int i = 0; i < 5; ++i)
            frame(0);
    }
    static std::shared_ptr<AdResult> ResultOf(const promise_testing::Outcome& o) {
        return o.success ? o.value.objectAs<AdResult>() : nullptr;
    }
    // Puts an outcome into one text for comparing: "pending", "rejected Ad is already showing", or
    // the status with its source or error, such as "success p1 shown" and "failed No ad
    // available".
    static std::string Summary(const promise_testing::Outcome& o) {
        if (!o.settled)
            return "pending";
        if (!o.success)
            return "rejected " + messageOf(o.value);
        const auto r = ResultOf(o);
        if (!r)
            return "no result";
        return r->getStatus() + " " +
               (r->getStatus() == AdResult::StatusSuccess ? r->getSource() : r->getError())
                   .asString();
    }

    std::vector<std::shared_ptr<ScriptedAds>> providers;
};

TEST_F(WaterfallAdsTest, AnEmptyListHasNoAdAndAShowResolvesWithThatFailure) {
    WaterfallAds ads = make(0);
    auto prepared = watch(ads.prepareRewardAd());
    drain();
    EXPECT_EQ(Summary(*prepared), "failed No ad available");
    // A failed prepare leaves its mark on the state, whereas a failed show ends in IDLE, as
    // checked below.
    EXPECT_EQ(ads.rewardedAdState().status(), WaterfallAdState::ALL_FAILED);
    // Time passes between the failed prepare and the show. The preload time of 0 below shows that
    // these 40 ms are not counted as waiting for an ad.
    frame(40);
    auto shown = watch(ads.showRewardAd(nullptr));
    drain();
    EXPECT_EQ(Summary(*shown), "failed No ad available");
    EXPECT_EQ(ResultOf(*shown)->getPreloadTime(), 0);
    EXPECT_EQ(ads.rewardedAdState().status(), WaterfallAdState::IDLE);
    EXPECT_FALSE(ads.hasRewardAd());
}

TEST_F(WaterfallAdsTest, AProviderThatDoesNotPrepareIsPassedAndTheNextOneShows) {
    // The four ways of not preparing: a failed result, a rejected promise, an error thrown by the
    // call and no promise at all. All of them have to lead to the next provider.
    for (const char* first : {"failed", "reject", "raise", "none"}) {
        SCOPED_TRACE(first);
        // make() appends, so without this the checks below would look at the providers of the
        // first pass.
        providers.clear();
        WaterfallAds ads = make(3);
        providers[0]->answers = {first};
        auto prepared = watch(ads.prepareRewardAd());
        drain();
        EXPECT_EQ(Summary(*prepared), "success p1");
        EXPECT_TRUE(ads.hasRewardAd());
        // The run stops at the first provider that has an ad, so the third one is not asked.
        EXPECT_EQ(providers[2]->prepares, 0);
        auto shown = watch(ads.showRewardAd(nullptr));
        drain();
        EXPECT_EQ(Summary(*shown), "success p1 shown");
        // Together with the next line this shows that the first provider was not shown at all: the
        // sum is 1 and the second provider has that one.
        EXPECT_EQ(providers[0]->shows + providers[1]->shows, 1);
        EXPECT_EQ(providers[1]->shows, 1);
        // Preparing again after a ready ad used the same run.
        EXPECT_EQ(providers[1]->prepares, 1);
    }
}

TEST_F(WaterfallAdsTest, AShowJoinsTheRunningPrepareAndASecondShowIsRejected) {
    WaterfallAds ads = make(1);
    providers[0]->answers = {"hold"};
    providers[0]->holdShows = true;
    auto prepared = watch(ads.prepareVideoAd());
    drain();
    // The first show claims the slot while the prepare is still held, so the second one is refused
    // although no ad is on the screen yet.
    auto shown = watch(ads.showVideoAd(nullptr));
    auto again = watch(ads.showVideoAd(nullptr));
    drain();
    EXPECT_EQ(Summary(*again), "rejected Ad is already showing");
    EXPECT_EQ(providers[0]->prepares, 1);
    // The drains run zero-length frames, so this is the only time that passes, and it comes back
    // below as the preload time.
    frame(250);
    providers[0]->held->resolve(Value(AdResult::Success(Value("p0"))));
    drain();
    EXPECT_EQ(Summary(*prepared), "success p0");
    ASSERT_EQ(providers[0]->shows, 1);
    // The provider's show has begun, but its promise is still held, and the waterfall's promise
    // waits for it.
    EXPECT_FALSE(shown->settled);
    providers[0]->heldShow->resolve(Value(AdResult::Success(Value("p0 shown"))));
    drain();
    EXPECT_EQ(Summary(*shown), "success p0 shown");
    EXPECT_EQ(ResultOf(*shown)->getPreloadTime(), 250);
    EXPECT_EQ(ads.videoAdState().status(), WaterfallAdState::IDLE);
    EXPECT_FALSE(ads.videoAdState().showing());
}

TEST_F(WaterfallAdsTest, KeepLoadedRunsAgainFromTheFirstProviderAfterEveryShow) {
    WaterfallAds ads = make(2);
    // One answer per run. Run one: p0 fails and p1 is ready. Run two, after the first show: p0 is
    // ready. Run three, after the second show: p0 fails and p1 prepares for the second time.
    providers[0]->answers = {"failed", "success", "failed"};
    // Turning it on starts a run at once; no prepare or show has been called yet.
    ads.setPreloadRewarded(true);
    drain();
    EXPECT_TRUE(ads.hasRewardAd());
    EXPECT_EQ(providers[0]->prepares, 1);
    EXPECT_EQ(providers[1]->prepares, 1);
    // The ad was ready: its preload time is what the settled prepare took to deliver.
    auto shown = watch(ads.showRewardAd(nullptr));
    drain();
    EXPECT_EQ(Summary(*shown), "success p1 shown");
    EXPECT_EQ(ResultOf(*shown)->getPreloadTime(), 0);
    EXPECT_EQ(providers[0]->prepares, 2);
    EXPECT_EQ(ads.rewardedAdState().status(), WaterfallAdState::READY);
    // The index is back at 0 although p1 has just shown, so a new run does not go on from the last
    // provider that worked.
    EXPECT_EQ(ads.rewardedAdState().providerIndex(), 0u);
    shown = watch(ads.showRewardAd(nullptr));
    drain();
    EXPECT_EQ(Summary(*shown), "success p0 shown");
    EXPECT_EQ(providers[0]->prepares, 3);
    EXPECT_EQ(providers[1]->prepares, 2);
    // Interstitials have no keep-loaded: nothing was asked for them.
    EXPECT_EQ(ads.videoAdState().status(), WaterfallAdState::IDLE);
}

// Unlike the rewarded ad, the interstitial is asked of the providers directly: no prepare has run
// here, and the flag of the second provider is enough.
TEST_F(WaterfallAdsTest, AnyProviderWithAnInterstitialAnswersHasVideoAd) {
    WaterfallAds ads = make(2);
    EXPECT_FALSE(ads.hasVideoAd());
    providers[1]->video = true;
    EXPECT_TRUE(ads.hasVideoAd());
}

TEST_F(WaterfallAdsTest, APrepareStepUnansweredForThirtySecondsPassesToTheNextProvider) {
    WaterfallAds ads = make(2);
    providers[0]->answers = {"hold"};
    // No prepare was asked for, so the show starts the run itself.
    auto shown = watch(ads.showRewardAd(nullptr));
    drain();
    // One millisecond short of the bound: the first provider still has its turn and the second has
    // not been asked.
    frame(29999);
    drain();
    EXPECT_FALSE(shown->settled);
    EXPECT_EQ(providers[1]->prepares, 0);
    frame(1);
    drain();
    EXPECT_EQ(Summary(*shown), "success p1 shown");
    // The time spent waiting for the provider that was passed over counts as preload time, though
    // the second one answered at once.
    EXPECT_EQ(ResultOf(*shown)->getPreloadTime(), 30000);
    // The late answer reaches its provider's promise but not the waterfall.
    const PromisePtr late = providers[0]->held;
    late->resolve(Value(AdResult::Success(Value("p0"))));
    drain();
    // The late success must not turn the state to READY, as the run it belongs to is over and its
    // ad has been shown by p1.
    EXPECT_EQ(ads.rewardedAdState().status(), WaterfallAdState::IDLE);
    EXPECT_EQ(providers[0]->shows, 0);
}

}  // namespace
}  // namespace match3
