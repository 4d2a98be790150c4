// The ads of "core.game.model" from Lua: the policy of every host, the choice of provider,
// the page's pre-roll calls, the outcomes of shows as AdResult userdata, and the Android app's
// networks: the waterfall's Yandex ad shown to a script and an AdMob click reaching the
// scripts' ReportAdClick.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../service/app/FakeAndroidSupport.h"
#include "ModelModulePreload.h"
#include "analytics/Analytics.h"
#include "ane/TessaroANE.h"
#include "ane/utils/ExtensionBase.h"
#include "app/EnvironmentConfig.h"
#include "app/Platform.h"
#include "config/DeveloperData.h"
#include "log/DebugFormat.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/ads/AdResult.h"
#include "match3/service/ads/DebugAds.h"
#include "match3/service/ads/IAds.h"
#include "match3/service/ads/PlaceholderAds.h"
#include "match3/service/ads/WaterfallAds.h"
#include "match3/service/app/AndroidSupport.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/jsapi/JSApi.h"
#include "platform/LocalRecords.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/JsonParser.h"
#include "support/FakePage.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

// A provider whose next show answers with the promise the test gives; counts the shows.
class ScriptedAds final : public IAds {
public:
    PromisePtr showRewardAd(kestrel::ApplicationContext*) override { return next(); }
    PromisePtr prepareRewardAd() override { return next(); }
    PromisePtr showVideoAd(kestrel::ApplicationContext*) override { return next(); }
    PromisePtr prepareVideoAd() override { return next(); }
    bool hasRewardAd() override { return true; }
    bool hasVideoAd() override { return true; }

    PromisePtr answer;
    int calls = 0;

private:
    PromisePtr next() {
        ++calls;
        return answer;
    }
};

class AdsModuleTest : public promise_testing::PromiseTest {
protected:
    AdsModuleTest() { open(); }
    ~AdsModuleTest() override {
        lua->disposeContext();
        JSApi::SetInstance(nullptr);
        HostSession::Instance() = HostSession{};
    }

    // A new context with a new module: the module keeps the policy of the host it first saw.
    void open() {
        if (lua)
            lua->disposeContext();
        lua = std::make_shared<kestrel::LuaContext>("test");
        lua->openLibs();
        modeltest::PreloadModelModule(*lua);
        lua->require(LuaGameModelModule::Name, 1);
        lua->setGlobal("model");
    }
    Value eval(const std::string& source) { return kestrel::luatest::Eval(*lua, source); }
    // The result as text, for readable failures: a text as it is, anything else formatted.
    std::string text(const std::string& source) {
        const Value v = eval(source);
        return v.isString() ? v.asString() : kestrel::DebugFormat::Format(v);
    }
    std::string errorOf(const std::string& source) {
        return kestrel::luatest::ErrorOf(*lua, source);
    }
    // Runs the body in a coroutine and the frames after it; the global `result` it sets.
    std::string inCoroutine(const std::string& body) {
        eval("result = nil async(function() " + body + " end)");
        for (int i = 0; i < 5; ++i)
            frame(0);
        return text("return result");
    }

    std::shared_ptr<kestrel::LuaContext> lua;
};

// Every host's row of the policy and its cooldown, as the scripts read them. The current
// provider has interstitials and no unit is chosen anywhere.
TEST_F(AdsModuleTest, EveryHostGivesTheScriptsItsPolicy) {
    const struct {
        const char* name;
        const HostTarget* target;
        const HostEmbed* embedder;
        const char* policy;
    } cases[] = {
        // model, inter mode, pre-roll, cooldown (2 results), interstitials, both preloads
        {"yandex", &HostTarget::Web, &HostEmbed::Yandex, "yandex button true true 180 true false"},
        {"gamepush", &HostTarget::Web, &HostEmbed::GamePush,
         "yandex button true true 180 true false"},
        {"gamedistribution", &HostTarget::Web, &HostEmbed::GameDistribution,
         "gd button false true 420 true false"},
        {"crazygames", &HostTarget::Web, &HostEmbed::CrazyGames,
         "gd auto false false 0 true false"},
        {"y8", &HostTarget::Web, &HostEmbed::Y8, "gd button false false 0 true false"},
        {"vk", &HostTarget::Web, &HostEmbed::VK, "vk button false false 0 true false"},
        // The page's provider has interstitials, but this host offers none.
        {"ok", &HostTarget::Web, &HostEmbed::OK, "ok none false false 0 false false"},
        {"android", &HostTarget::AndroidApp, &HostEmbed::GooglePlay,
         "android button false false 0 true true"},
        {"poki", &HostTarget::Web, &HostEmbed::Poki, "poki button true false 0 true false"},
        {"external", &HostTarget::Web, &HostEmbed::External,
         "standard button false false 0 true false"},
        {"desktop", &HostTarget::DesktopApp, nullptr, "standard button false false 0 true false"},
    };
    for (const auto& c : cases) {
        HostSession& host = HostSession::Instance();
        host.target = c.target;
        host.embedder = c.embedder;
        host.ads = std::make_shared<DebugAds>();
        open();
        EXPECT_EQ(text("local on, seconds = model.GetAdsCooldown() "
                       "assert(model.ShouldPreloadRewardAd() == model.ShouldPreloadInterAd()) "
                       "return table.concat({model.GetAdsModel(), model.GetAdsInterMode(), "
                       "tostring(model.HasPrerollAds()), tostring(on), tostring(seconds), "
                       "tostring(model.HasInterstitialAds()), "
                       "tostring(model.ShouldPreloadRewardAd())}, ' ')"),
                  c.policy)
            << c.name;
    }
    // Without a provider the Android app still offers interstitials (its units load on
    // demand); elsewhere none.
    HostSession::Instance().target = &HostTarget::AndroidApp;
    HostSession::Instance().embedder = &HostEmbed::GooglePlay;
    HostSession::Instance().ads.reset();
    open();
    EXPECT_EQ(text("return tostring(model.HasInterstitialAds())"), "true");
    EXPECT_EQ(text("return tostring(model.HasAds())"), "false");
}

TEST_F(AdsModuleTest, TheScriptsChooseTheProviderAndANetworkMissingHereLeavesNone) {
    HostSession& host = HostSession::Instance();
    host.target = &HostTarget::Web;
    host.embedder = &HostEmbed::Yandex;
    host.ads = std::make_shared<DebugAds>();
    open();
    testing_support::LogCapture log;
    eval("model.SetAdProvider('nowhere')");
    EXPECT_EQ(host.ads.get(), &PlaceholderAds::Instance());
    // nil reads as the empty name, which names no provider either.
    host.ads.reset();
    eval("model.SetAdProvider(nil)");
    EXPECT_EQ(host.ads.get(), &PlaceholderAds::Instance());
    // A network without units in this system does nothing, and says so.
    eval("model.SetInterstitialAdBlock('ironsource', 'main')");
    EXPECT_EQ(host.ads.get(), &PlaceholderAds::Instance());
    std::vector<std::string> warnings;
    for (const auto& line : log.at("warning"))
        warnings.push_back(line.sender + ": " + line.text);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "ad: unknown ad provider: nowhere", "ad: unknown ad provider: ",
                            "ad: core.game.model.SetInterstitialAdBlock: no ad units on the "
                            "network ironsource"}));
    // The page host has a pre-roll, but with no provider there is none to show.
    eval("model.SetAdProvider('admob')");
    EXPECT_EQ(text("return tostring(model.HasAds()) .. ' ' .. tostring(model.HasPrerollAds())"),
              "false false");
    EXPECT_THAT(errorOf("model.ShowRewardAd()"),
                ::testing::StartsWith("core.game.model.ShowRewardAd: no ad provider on this host"));
    EXPECT_THAT(
        errorOf("model.PrepareVideoAd()"),
        ::testing::StartsWith("core.game.model.PrepareVideoAd: no ad provider on this host"));
    EXPECT_THAT(errorOf("model.SetRewardedAdBlock('yandex', 'main')"),
                ::testing::StartsWith(
                    "core.game.model.SetRewardedAdBlock: the yandex network has no ad provider "
                    "on this host"));
    EXPECT_THAT(
        errorOf("model.SetInterstitialAdBlock('admob', 'main')"),
        ::testing::StartsWith("core.game.model.SetInterstitialAdBlock: the admob network has no ad "
                              "provider on this host"));
}

TEST_F(AdsModuleTest, ThePreRollCallsReachOnlyThePage) {
    EXPECT_EQ(text("return tostring(model.GetPrerollAdResult())"), "nil");
    eval("model.SetAllowPreroll(true)");

    testing_support::FakePage page;
    JSApi::SetInstance(std::make_unique<JSApi>(page));
    page.answer("get_preroll_result", "\"shown\"");
    page.answer("set_allow_preroll", "null");
    EXPECT_EQ(text("return model.GetPrerollAdResult()"), "shown");
    eval("model.SetAllowPreroll(1) model.SetAllowPreroll(nil)");
    EXPECT_EQ(page.argsOf("set_allow_preroll"), (std::vector<std::string>{"[true]", "[false]"}));
    // An answer that is no text is none.
    page.answer("get_preroll_result", "{}");
    EXPECT_EQ(text("return tostring(model.GetPrerollAdResult())"), "nil");
}

TEST_F(AdsModuleTest, AShowGivesTheScriptItsOutcomeOrTheProvidersRejection) {
    auto ads = std::make_shared<ScriptedAds>();
    HostSession::Instance().ads = ads;
    const std::string describe =
        "local ok, r = model.ShowRewardAd() "
        "if not ok then result = 'false ' .. r return end "
        "local t = r:getPreloadTime() "
        "result = table.concat({r:getStatus(), tostring(r:getSource()), tostring(r:getError()), "
        "tostring(r:getClicks()), t ~= t and 'nan' or tostring(t)}, ' ')";

    // A page's answer without click data.
    ads->answer = AdResult::FromAsync(
        Promise::Resolve(kestrel::JsonParser::parse(R"({"status":"success","source":"page"})")));
    EXPECT_EQ(inCoroutine(describe), "success page nil nil nan");
    ads->answer = AdResult::FromAsync(Promise::Resolve(Value("late")));
    EXPECT_EQ(inCoroutine(describe), "failed nil the ad answer late is no object nil nan");
    auto measured = AdResult::Success(Value("admob-rewarded-main"), 0);
    measured->setPreloadTime(250);
    ads->answer = Promise::Resolve(Value(measured));
    EXPECT_EQ(inCoroutine(describe), "success admob-rewarded-main nil 0 250");
    ads->answer = Promise::Reject(Value("timeout"));
    EXPECT_EQ(inCoroutine(describe), "false timeout");
    EXPECT_EQ(ads->calls, 4);

    // From the main state: the wait error, and no show starts.
    EXPECT_THAT(errorOf("model.ShowVideoAd()"),
                ::testing::HasSubstr("core.game.model.ShowVideoAd waits for its result: call it "
                                     "from a coroutine"));
    EXPECT_EQ(ads->calls, 4);
}

TEST_F(AdsModuleTest, AnAdResultMethodOnAnotherValueGivesTheWrongSelfError) {
    lua->pushObject(AdResult::Canceled());
    lua->setGlobal("r");
    EXPECT_EQ(text("return r:getStatus()"), "canceled");
    for (const char* call : {"r.getStatus(5)", "r.getClicks({})", "r.getPreloadTime()"})
        EXPECT_THAT(errorOf(call), ::testing::HasSubstr("expected self to be AdResult (method "
                                                        "call with '.' instead of ':'?)"))
            << call;
}

// The Android app as the start-up makes it: the scripted native extension and a device in a
// country, the module over a game model whose scripts count the clicks.
class AndroidAdsModuleTest : public AdsModuleTest {
protected:
    using Answer = kestrel::platform::ScriptedNativeExtension::Answer;

    AndroidAdsModuleTest() {
        kestrel::platform::ScriptedNativeExtension::Script script;
        script.extensionId = kestrel::ExtensionBase::ExtensionID;
        for (const char* network : {"admob", "yandex"}) {
            auto& context = script.contexts[network];
            context.answers["rewarded_load"] = {Answer::Later(20, 1, 1, "true")};
            context.answers["rewarded_is_loaded"] = {Answer::Of(true)};
            context.answers["rewarded_show"] = {Answer::Later(100, 1, 1, "true")};
        }
        script.contexts["admob"].answers["initialize"] = {Answer::Later(10, 1, 0, "")};
        script.contexts["yandex"].answers["initialize_metrica"] = {Answer::Later(10, 1, 0, "")};
        script.contexts["yandex"].answers["initialize_ads"] = {Answer::Later(10, 1, 0, "")};
        for (const char* call : {"metrica_send_event", "metrica_update_user", "metrica_reset_user"})
            script.contexts["yandex"].answers[call] = {
                Answer::Of(kestrel::platform::NativeValue())};
        native = std::make_unique<kestrel::platform::ScriptedNativeExtension>(script);
        kestrel::platform::NativeExtension::install(native.get());
    }
    ~AndroidAdsModuleTest() override {
        lua->disposeContext();
        model.reset();
        // A desktop start takes the Yandex sink out of the analytics fan-out again; the fan-out
        // itself goes too, while the session tracker its sinks listen to still exists.
        embed({"Desktop", "Linux 6.1", "1.0", 96});
        kestrel::Analytics::Install(nullptr);
        kestrel::TessaroANE::Instance().resetForTesting();
        kestrel::platform::NativeExtension::install(nullptr);
        AndroidSupport::SetInstanceForTesting(nullptr);
    }

    void embedOnAndroidIn(const std::string& country) {
        std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/env/settings.json");
        std::stringstream text;
        text << in.rdbuf();
        constants = std::make_unique<kestrel::EnvironmentConfig>(
            kestrel::EnvironmentConfig::FromSettings(kestrel::JsonParser::parse(text.str())));
        auto device = std::make_shared<testing::FakeAndroidSupport>();
        device->countryCode = country;
        AndroidSupport::SetInstanceForTesting(std::make_unique<AndroidSupport>(device));
        embed({"Desktop", "Android 13", "AND 13", 420});
        startScripts();
    }
    void embed(const kestrel::platform::SystemInfo& system) {
        const kestrel::Platform platform = kestrel::Platform::Detect(system);
        const kestrel::DeveloperData flags(kestrel::platform::LocalRecords::current());
        HostSession::Embed({}, {platform, nullptr, flags, "googleplay", constants.get()});
    }
    // A Lua context with its game model and the module over it; the scripts count the clicks.
    void startScripts() {
        lua->disposeContext();
        lua = std::make_shared<kestrel::LuaContext>("android");
        lua->openLibs();
        model = std::make_unique<GameModel>(lua, auth, SaveService::Settings{}, nullptr);
        modeltest::PreloadModelModule(
            *lua, std::make_shared<LuaGameModelModule>(
                      LuaGameModelModule::MatchServices{},
                      LuaGameModelModule::ModelServices{[this] { return model.get(); }, {}}));
        lua->require(LuaGameModelModule::Name, 1);
        lua->setGlobal("model");
        eval("clicks = '' function ReportAdClick(kind) clicks = clicks .. kind .. ';' end");
    }
    void run(int64_t ms) {
        for (int64_t passed = 0; passed < ms; passed += 10)
            frame(10);
    }

    std::unique_ptr<kestrel::platform::ScriptedNativeExtension> native;
    std::unique_ptr<kestrel::EnvironmentConfig> constants;
    AuthService auth{AuthService::Settings{}};
    std::unique_ptr<GameModel> model;
};

TEST_F(AndroidAdsModuleTest, WhereAdMobDoesNotServeTheScriptIsShownTheYandexAd) {
    embedOnAndroidIn("ru");
    const std::shared_ptr<IAds> waterfall = HostSession::Instance().ads;
    ASSERT_NE(dynamic_cast<WaterfallAds*>(waterfall.get()), nullptr);
    run(100);
    eval(
        "results = {} "
        "for i = 1, 2 do async(function() local ok, r = model.ShowRewardAd() "
        "results[i] = ok and (r:getStatus() .. ' ' .. r:getSource() .. ' ' .. r:getClicks()) "
        "or ('false ' .. r) end) end");
    run(300);
    // The second show finds the first one running.
    EXPECT_EQ(text("return results[1] .. ' / ' .. results[2]"),
              "success yandex-rewarded-main 0 / false Ad is already showing");
    EXPECT_EQ(text("return model.GetAdsModel()"), "android");
    eval("model.SetAdProvider('fake') model.SetAdProvider('waterfall-android')");
    EXPECT_EQ(HostSession::Instance().ads, waterfall);
}

TEST_F(AndroidAdsModuleTest, AnAdMobClickReachesTheScriptsUntilTheirContextGoes) {
    embedOnAndroidIn("de");
    run(100);
    eval("model.SetRewardedAdBlock('admob', 'main')");
    const std::string block = "ca-app-pub-0000000000000000/2000000000";
    native->emit("admob", "rewarded_ad_status", "clicked:" + block);
    run(10);
    EXPECT_EQ(text("return clicks"), "rewarded;");

    // After a reset the context the listener was installed from is gone: the click reaches
    // neither the old hub nor the new one.
    model->reset();
    startScripts();
    native->emit("admob", "rewarded_ad_status", "clicked:" + block);
    run(10);
    EXPECT_EQ(text("return clicks"), "");
}

}  // namespace
}  // namespace match3
