// The ad policy of every host as a table: placement model, pre-roll, interstitial mode and
// cooldown, the first matching row winning; and the queries over the current provider.
#include "match3/service/ads/AdsScheme.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/ads/DebugAds.h"

namespace match3 {
namespace {

// The tests work on the one shared HostSession, so a case has to fill it through host() before it
// asks the scheme anything.
class AdsSchemeTest : public ::testing::Test {
protected:
    // The session outlives the fixture. Without this reset the target, embedder and provider of
    // the last case would still be set when the next test starts.
    ~AdsSchemeTest() override { HostSession::Instance() = HostSession{}; }

    // Gives the shared session itself and not a copy, so a second call overwrites what the first
    // one set. The embedder may be null, as in the iOS and desktop rows.
    static HostSession& host(const HostTarget* target, const HostEmbed* embedder) {
        HostSession& h = HostSession::Instance();
        h.target = target;
        h.embedder = embedder;
        // A page provider that has interstitials.
        h.ads = std::make_shared<DebugAds>();
        return h;
    }
};

// The model alone does not decide the rest of a row: GameDistribution, CrazyGames and Y8 share
// "gd", yet the first has a cooldown of 420 seconds, the second the "auto" mode and the third
// neither.
TEST_F(AdsSchemeTest, EveryHostGetsTheFirstMatchingRowAndItsCooldown) {
    struct Case {
        const char* name;
        const HostTarget* target;
        const HostEmbed* embedder;
        std::string model;
        bool preroll;
        std::string inter;
        bool cooldown;
        // Compared even where the cooldown is off, so a disabled cooldown has to report 0 seconds.
        double seconds;
        bool interstitials;
        bool preload;
    };
    const HostTarget* web = &HostTarget::Web;
    const std::vector<Case> cases = {
        {"yandex", web, &HostEmbed::Yandex, "yandex", true, "button", true, 180, true, false},
        {"gamepush", web, &HostEmbed::GamePush, "yandex", true, "button", true, 180, true, false},
        {"gamedistribution", web, &HostEmbed::GameDistribution, "gd", false, "button", true, 420,
         true, false},
        {"crazygames", web, &HostEmbed::CrazyGames, "gd", false, "auto", false, 0, true, false},
        {"y8", web, &HostEmbed::Y8, "gd", false, "button", false, 0, true, false},
        {"vk", web, &HostEmbed::VK, "vk", false, "button", false, 0, true, false},
        // The page provider has interstitials, but this host offers none.
        {"ok", web, &HostEmbed::OK, "ok", false, "none", false, 0, false, false},
        {"android", &HostTarget::AndroidApp, &HostEmbed::GooglePlay, "android", false, "button",
         false, 0, true, true},
        {"poki", web, &HostEmbed::Poki, "poki", true, "button", false, 0, true, false},
        {"facebook", web, &HostEmbed::Facebook, "standard", false, "button", false, 0, true, false},
        {"my", web, &HostEmbed::MY, "standard", false, "button", false, 0, true, false},
        {"external", web, &HostEmbed::External, "standard", false, "button", false, 0, true, false},
        {"ios", &HostTarget::IOSApp, nullptr, "standard", false, "button", false, 0, true, false},
        {"desktop", &HostTarget::DesktopApp, nullptr, "standard", false, "button", false, 0, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostSession& h = host(c.target, c.embedder);
        const AdsScheme scheme = AdsScheme::For(h);
        EXPECT_EQ(scheme.model->id, c.model);
        EXPECT_EQ(scheme.hasPreroll, c.preroll);
        EXPECT_EQ(scheme.inter_mode->id, c.inter);
        // The cooldown is looked up by the embedder alone. For iOS and desktop that is a null
        // pointer, which has to answer disabled with 0 seconds.
        const AdsCooldown cooldown = AdsScheme::Cooldown(h.embedder);
        EXPECT_EQ(cooldown.enabled, c.cooldown);
        EXPECT_EQ(cooldown.seconds, c.seconds);
        EXPECT_EQ(scheme.hasInterstitialAds(h), c.interstitials);
        // Equal to the policy flag here because host() has put a provider in the session; the next
        // test takes the provider away and the two part.
        EXPECT_EQ(scheme.hasPrerollAds(h), c.preroll);
        EXPECT_EQ(AdsScheme::ShouldPreload(h), c.preload);
    }
}

TEST_F(AdsSchemeTest, WithoutACurrentProviderOnlyTheAndroidAppHasInterstitials) {
    HostSession& android = host(&HostTarget::AndroidApp, &HostEmbed::GooglePlay);
    // Interstitials are still expected after this, so for the Android application the answer
    // cannot come from the session's current provider.
    android.ads.reset();
    EXPECT_TRUE(AdsScheme::For(android).hasInterstitialAds(android));
    // A host with a pre-roll has none to show without a provider.
    HostSession& yandex = host(&HostTarget::Web, &HostEmbed::Yandex);
    // host() has just put a new DebugAds into the same session that `android` also refers to, so
    // the provider has to be dropped a second time.
    yandex.ads.reset();
    // hasPreroll is the policy of the row and stays true without a provider, while hasPrerollAds
    // also depends on the session having one.
    const AdsScheme scheme = AdsScheme::For(yandex);
    EXPECT_TRUE(scheme.hasPreroll);
    EXPECT_FALSE(scheme.hasPrerollAds(yandex));
    EXPECT_FALSE(scheme.hasInterstitialAds(yandex));
}

}  // namespace
}  // namespace match3
