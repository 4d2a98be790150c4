// The Android application's advertisements as the start-up makes them: the host session over
// the build's constants, the scripted native extension and an Android device in a country;
// the waterfall over AdMob and Yandex prepares at start and shows through the "admob" context,
// or through the "yandex" one where AdMob does not serve.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ane/TessaroANE.h"
#include "ane/utils/ExtensionBase.h"
#include "app/EnvironmentConfig.h"
#include "app/Platform.h"
#include "config/DeveloperData.h"
#include "match3/service/HostSession.h"
#include "match3/service/ads/AdMobMobile.h"
#include "match3/service/ads/AdResult.h"
#include "match3/service/ads/WaterfallAds.h"
#include "match3/service/ads/YandexMobile.h"
#include "match3/service/app/AndroidSupport.h"
#include "match3/service/app/FakeAndroidSupport.h"
#include "platform/LocalRecords.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

using kestrel::Value;
using kestrel::platform::ScriptedNativeExtension;
using Answer = ScriptedNativeExtension::Answer;

// Reads the whole settings file from the test data folder into one string, as the parser takes
// text and not a stream.
kestrel::EnvironmentConfig AndroidConstants() {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/env/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    return kestrel::EnvironmentConfig::FromSettings(kestrel::JsonParser::parse(text.str()));
}

class AndroidAdsEmbedTest : public promise_testing::PromiseTest {
protected:
    // Scripts both native contexts and installs the extension before a test embeds the session,
    // since embedding already starts native calls. The first number of Later is the delay in
    // milliseconds on the test's clock. A single listed answer also serves repeated calls: the
    // first test loads twice from one entry.
    AndroidAdsEmbedTest() {
        ScriptedNativeExtension::Script script;
        script.extensionId = kestrel::ExtensionBase::ExtensionID;
        auto& admob = script.contexts["admob"];
        admob.answers["initialize"] = {Answer::Later(10, 1, 0, "")};
        admob.answers["is_privacy_options_required"] = {Answer::Of(true)};
        admob.answers["rewarded_load"] = {Answer::Later(20, 1, 1, "true")};
        admob.answers["rewarded_is_loaded"] = {Answer::Of(true)};
        admob.answers["rewarded_show"] = {Answer::Later(100, 1, 1, "true")};
        auto& yandex = script.contexts["yandex"];
        yandex.answers["initialize_metrica"] = {Answer::Later(10, 1, 0, "")};
        yandex.answers["initialize_ads"] = {Answer::Later(10, 1, 0, "")};
        yandex.answers["rewarded_load"] = {Answer::Later(20, 1, 1, "true")};
        yandex.answers["rewarded_is_loaded"] = {Answer::Of(true)};
        yandex.answers["rewarded_show"] = {Answer::Later(100, 1, 1, "true")};
        yandex.answers["metrica_send_event"] = {Answer::Of(kestrel::platform::NativeValue())};
        native = std::make_unique<ScriptedNativeExtension>(script);
        // install() gets a bare pointer and the fixture keeps the ownership, so the destructor has
        // to uninstall it before `native` is freed.
        kestrel::platform::NativeExtension::install(native.get());
    }
    // Members are destroyed after this body, so the scripted extension still exists while the
    // session, the shared wrapper and the installed pointer are put back.
    ~AndroidAdsEmbedTest() override {
        // Embeds once more as a Linux desktop without constants, so the shared session does not
        // stay on the Android set-up of the test.
        embed(kestrel::platform::SystemInfo{"Desktop", "Linux 6.1", "1.0", 96}, nullptr);
        kestrel::TessaroANE::Instance().resetForTesting();
        kestrel::platform::NativeExtension::install(nullptr);
        AndroidSupport::SetInstanceForTesting(nullptr);
    }

    // Embeds the session for the system described by the strings; the platform is detected from
    // them and not passed in. The constants may be null, as the destructor does it.
    void embed(const kestrel::platform::SystemInfo& system,
               const kestrel::EnvironmentConfig* constants) {
        const kestrel::Platform platform = kestrel::Platform::Detect(system);
        const kestrel::DeveloperData flags(kestrel::platform::LocalRecords::current());
        HostSession::Surroundings around{platform, nullptr, flags, "googleplay", constants};
        HostSession::Embed({}, around);
    }
    // The fake device with its country is set before embed(), because the choice of networks
    // during embedding depends on the country: with "ru" the AdMob context is not even opened.
    void embedOnAndroidIn(const std::string& country) {
        auto device = std::make_shared<testing::FakeAndroidSupport>();
        device->countryCode = country;
        AndroidSupport::SetInstanceForTesting(std::make_unique<AndroidSupport>(device));
        embed({"Desktop", "Android 13", "AND 13", 420}, &constants);
    }
    // Moves the clock in frames of 10 ms, so a step started by one answer gets later frames of its
    // own. The time is rounded up to whole frames: run(25) would pass 30 ms.
    void run(int64_t ms) {
        for (int64_t passed = 0; passed < ms; passed += 10)
            frame(10);
    }

    // A member and not a local, as embed() receives a pointer to it. It is read before the
    // constructor's body runs.
    kestrel::EnvironmentConfig constants = AndroidConstants();
    std::unique_ptr<ScriptedNativeExtension> native;
};

TEST_F(AndroidAdsEmbedTest, TheWaterfallPreparesAtStartAndShowsThroughTheAdMobContext) {
    embedOnAndroidIn("de");
    auto* waterfall = dynamic_cast<WaterfallAds*>(HostSession::Instance().ads.get());
    ASSERT_NE(waterfall, nullptr);
    ASSERT_EQ(waterfall->providers().size(), 2u);
    // The order of the list is the order of preference, AdMob before Yandex, and the entries are
    // the very objects that the session also holds by name.
    EXPECT_EQ(waterfall->providers()[0], HostSession::Instance().admobAds);
    EXPECT_EQ(waterfall->providers()[1], HostSession::Instance().yandexAds);
    // Nothing asks for an ad here: embedding has started the run by itself. Initialising takes 10
    // ms and loading 20 ms, so the ad is ready well within 100 ms.
    run(100);
    EXPECT_TRUE(waterfall->hasRewardAd());
    EXPECT_EQ(native->callNames("admob"),
              (std::vector<std::string>{"initialize", "rewarded_load"}));
    const std::string block = "ca-app-pub-0000000000000000/2000000000";
    // The list holds the calls of both contexts. The first AdMob call is the initialisation, so
    // the entry after it is taken as the load, whose first argument is the block id.
    const auto load = std::find_if(native->calls().begin(), native->calls().end(),
                                   [](const auto& call) { return call.context == "admob"; });
    ASSERT_NE(load, native->calls().end());
    EXPECT_EQ((load + 1)->args[0].text, block);

    auto shown = watch(waterfall->showRewardAd(nullptr));
    // The show answers after 100 ms and the load that follows it after 20 ms, so both fit into the
    // 200 ms.
    run(200);
    ASSERT_TRUE(shown->success);
    const auto result = shown->value.objectAs<AdResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getStatus(), AdResult::StatusSuccess);
    EXPECT_EQ(result->getSource(), Value("admob-rewarded-main"));
    // After the show a rewarded ad is loaded again.
    EXPECT_EQ(native->callNames("admob"),
              (std::vector<std::string>{"initialize", "rewarded_load", "rewarded_is_loaded",
                                        "rewarded_show", "rewarded_load"}));
    EXPECT_TRUE(waterfall->hasRewardAd());
    auto* admob = dynamic_cast<AdMobMobile*>(HostSession::Instance().admobAds.get());
    ASSERT_NE(admob, nullptr);
    // Answered by the scripted is_privacy_options_required. It is asked only now, after the call
    // names were compared, so it does not appear among them.
    EXPECT_TRUE(admob->hasPrivacyOptions());
}

TEST_F(AndroidAdsEmbedTest, OutsideTheAllowedCountriesTheWaterfallShowsTheYandexAd) {
    embedOnAndroidIn("ru");
    // The show is asked right after embedding, before any frame has run, so it has to wait for the
    // initialisation and the load: about 10 + 20 + 100 ms of the 300 below.
    auto shown = watch(HostSession::Instance().ads->showRewardAd(nullptr));
    run(300);
    ASSERT_TRUE(shown->success);
    const auto result = shown->value.objectAs<AdResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getStatus(), AdResult::StatusSuccess);
    EXPECT_EQ(result->getSource(), Value("yandex-rewarded-main"));
    // AdMob is left out altogether and not tried first and passed over, which is why the very
    // first native call below can be taken for Yandex's AppMetrica initialisation with its id.
    EXPECT_EQ(native->opens("admob"), 0);
    EXPECT_EQ(native->calls()[0].args[0].text, "00000000-0000-4000-8000-000000000000");
    // The Yandex network is a member of the app's analytics fan-out.
    const auto& sinks = HostSession::Instance().analyticsSinks;
    ASSERT_FALSE(sinks.empty());
    // The provider is both an ad provider and an analytics sink. The cast gives the address of its
    // IAnalytics part, which is what the sink list holds and may differ from the address of the
    // whole object.
    EXPECT_EQ(sinks.front().get(), static_cast<kestrel::IAnalytics*>(YandexMobile::Instance()));
}

}  // namespace
}  // namespace match3
