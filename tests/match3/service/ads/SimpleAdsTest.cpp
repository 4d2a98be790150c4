// The two simple advertisement providers: the developers' one that always succeeds after its
// delays, and the placeholder whose rewarded ad the scripts stage in a coroutine.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lua/LuaContext.h"
#include "match3/service/ads/AdResult.h"
#include "match3/service/ads/DebugAds.h"
#include "match3/service/ads/PlaceholderAds.h"
#include "promise/PromiseTestFixture.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using kestrel::PromisePtr;
using kestrel::Value;

// Runs on the test's clock, so the delays of the providers are checked to the millisecond without
// real waiting.
class SimpleAdsTest : public promise_testing::PromiseTest {
protected:
    // The result of a fulfilled outcome, or null.
    static std::shared_ptr<AdResult> ResultOf(const promise_testing::Outcome& o) {
        return o.success ? o.value.objectAs<AdResult>() : nullptr;
    }
    // Frames of zero length let chained promise callbacks run without moving the clock, so a drain
    // does not use up any of a delay under test.
    void drain() {
        for (int i = 0; i < 10; ++i)
            frame(0);
    }
};

// Preparing a rewarded ad takes 1000 ms and the other three calls 3000 ms. Each case is checked on
// both sides of its delay: a show is still pending at 2999 ms and settles with the next one.
TEST_F(SimpleAdsTest, DebugAdsSucceedAfterTheirDelays) {
    DebugAds ads;
    struct Case {
        const char* name;
        // A function and not a ready promise, so the delay starts when the loop reaches the case
        // and not when the table is built.
        std::function<PromisePtr()> start;
        int64_t ms;
    };
    const Case cases[] = {
        {"show reward", [&] { return ads.showRewardAd(nullptr); }, 3000},
        {"prepare reward", [&] { return ads.prepareRewardAd(); }, 1000},
        {"show video", [&] { return ads.showVideoAd(nullptr); }, 3000},
        {"prepare video", [&] { return ads.prepareVideoAd(); }, 3000},
    };
    for (const Case& c : cases) {
        auto o = watch(c.start());
        frame(c.ms - 1);
        EXPECT_FALSE(o->settled) << c.name;
        frame(1);
        drain();
        const auto result = ResultOf(*o);
        ASSERT_NE(result, nullptr) << c.name;
        EXPECT_EQ(result->getStatus(), AdResult::StatusSuccess) << c.name;
        EXPECT_EQ(result->getSource(), Value("debug")) << c.name;
    }
    EXPECT_TRUE(ads.hasRewardAd());
    EXPECT_TRUE(ads.hasVideoAd());
}

TEST_F(SimpleAdsTest, ThePlaceholderHasRewardedAdsOnly) {
    PlaceholderAds& ads = PlaceholderAds::Instance();
    EXPECT_TRUE(ads.hasRewardAd());
    EXPECT_FALSE(ads.hasVideoAd());
    auto prepared = watch(ads.prepareRewardAd());
    auto video = watch(ads.showVideoAd(nullptr));
    auto preparedVideo = watch(ads.prepareVideoAd());
    drain();
    ASSERT_NE(ResultOf(*prepared), nullptr);
    EXPECT_EQ(ResultOf(*prepared)->getSource(), Value("placeholder"));
    // The missing video ad is a fulfilled promise with a failed result, not a rejection, so a
    // caller has to look at the status.
    for (const auto& o : {video, preparedVideo}) {
        ASSERT_NE(ResultOf(*o), nullptr);
        EXPECT_EQ(ResultOf(*o)->getStatus(), AdResult::StatusFailed);
        EXPECT_EQ(ResultOf(*o)->getError(), Value("no placeholder video ad"));
    }
}

// The three cases run in one Lua context, so a function defined by one script stays there until
// the next script replaces it.
TEST_F(SimpleAdsTest, TheScriptsStageTheRewardedAdInACoroutine) {
    auto lua = std::make_shared<kestrel::LuaContext>("test");
    struct Case {
        const char* name;
        const char* script;
        const char* status;
        std::string error;  // a part of the error text
    };
    // The first script returns false and still counts as a success: finishing without an error is
    // what matters, not the returned value. The last one sets the function to nil, as otherwise
    // the raising version of the case before would be called.
    const Case cases[] = {
        {"finishes", "shown = 0 function ShowPlaceholderAd() shown = shown + 1 return false end",
         AdResult::StatusSuccess, ""},
        {"raises", "function ShowPlaceholderAd() local stage = nil return stage.shown end",
         AdResult::StatusFailed, "attempt to index a nil value (local 'stage')"},
        {"missing", "ShowPlaceholderAd = nil", AdResult::StatusFailed, "nil"},
    };
    for (const Case& c : cases) {
        // loadString leaves the compiled chunk on the stack, and call(0, 0) runs it with no
        // arguments and no results, which defines the global function.
        lua->loadString(c.script);
        lua->call(0, 0);
        // Noted after the script has run. Stage has to leave the Lua stack at this height, also
        // when the function raises or is missing, or repeated shows would fill the stack.
        const int top = lua->getTop();
        // Made anew for each case, so the warnings of an earlier case are not counted in a later
        // one.
        testing_support::LogCapture log;
        auto o = watch(PlaceholderAds::Stage(*lua));
        EXPECT_EQ(lua->getTop(), top) << c.name;
        drain();
        const auto result = ResultOf(*o);
        ASSERT_NE(result, nullptr) << c.name;
        EXPECT_EQ(result->getStatus(), c.status) << c.name;
        // An empty error text marks the case that has to succeed, which must also log no warning
        // from any sender.
        if (c.error.empty()) {
            EXPECT_EQ(result->getSource(), Value("placeholder")) << c.name;
            EXPECT_TRUE(log.at("warning").empty()) << c.name;
        } else {
            ASSERT_TRUE(result->getError().isString()) << c.name;
            EXPECT_NE(result->getError().asString().find(c.error), std::string::npos) << c.name;
            std::vector<std::string> fromAds;
            // Only the lines of the "ad" sender are counted, so a warning logged by another part
            // along the way does not upset the count of one.
            for (const auto& line : log.at("warning"))
                if (line.sender == "ad")
                    fromAds.push_back(line.text);
            ASSERT_EQ(fromAds.size(), 1u) << c.name;
            // Searching backwards from position 0 can match only at the start, so this tests the
            // prefix.
            EXPECT_EQ(fromAds[0].rfind("Ad show error: ", 0), 0u) << c.name;
            EXPECT_NE(fromAds[0].find(c.error), std::string::npos) << c.name;
        }
    }
}

// With a null application context there is no game to stage the ad. The show still waits its 1000
// ms, then is fulfilled with a failed result and logs a single warning.
TEST_F(SimpleAdsTest, APlaceholderShowWithoutAGameFailsAfterItsSecond) {
    testing_support::LogCapture log;
    auto o = watch(PlaceholderAds::Instance().showRewardAd(nullptr));
    frame(999);
    EXPECT_FALSE(o->settled);
    frame(1);
    drain();
    ASSERT_NE(ResultOf(*o), nullptr);
    EXPECT_EQ(ResultOf(*o)->getStatus(), AdResult::StatusFailed);
    EXPECT_EQ(log.at("warning").size(), 1u);
}

}  // namespace
}  // namespace match3
