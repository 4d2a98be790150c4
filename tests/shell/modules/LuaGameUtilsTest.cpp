// The scripts' host utilities, "core.game.utils", in a started game.

#include "match3/app/modules/LuaGameUtils.h"

#include <gtest/gtest.h>

#ifndef __EMSCRIPTEN__
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ane/IAndroidSupport.h"
#include "ane/TessaroANE.h"
#include "ane/utils/ExtensionBase.h"
#include "app/BuildID.h"
#include "app/EnvironmentConfig.h"
#include "app/Platform.h"
#include "config/DeveloperData.h"
#include "lua/LuaTestSupport.h"
#include "match3/app/GameLauncher.h"
#include "match3/debug/DebugServer.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostSkin.h"
#include "match3/service/HostTarget.h"
#include "match3/service/ads/AdMobMobile.h"
#include "match3/service/ads/YandexMobile.h"
#include "match3/service/app/AndroidSupport.h"
#include "match3/service/app/FakeAndroidSupport.h"
#include "match3/service/app/OpenURL.h"
#include "platform/Desktop.h"
#include "platform/Http.h"
#include "platform/headless/ScriptedNativeExtension.h"
#include "render/GpuWorkarounds.h"
#include "serialize/JsonParser.h"
#include "shell/ShellTestSupport.h"
#include "support/LogCapture.h"
#include "text/Locale.h"
#include "text/TextManager.h"
#include "updater/VersionChecker.h"
#include "updater/VersionResponse.h"
#include "updater/VersionState.h"

namespace match3 {
namespace {

using kestrel::Value;
using kestrel::luatest::ErrorOf;
using kestrel::luatest::Eval;

// Expectations that differ between developer and release builds are chosen by this constant, so
// the same tests hold in both.
constexpr bool Developer = kestrel::DeveloperData::DeveloperBuild;

// A file that cannot be opened reads as an empty text without an error here; the failure then
// shows where the text is parsed.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

#ifndef __EMSCRIPTEN__
// Listens on a loopback port and never accepts: connections complete in the kernel's backlog
// and every request waits for ever.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        // The port in the address is still 0, so the kernel picks a free one and runs side by side
        // do not collide. getsockname below writes the chosen port back, in network byte order,
        // hence ntohs.
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(listen(fd_, 8), 0);
        EXPECT_EQ(getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() { close(fd_); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};
#endif

// Takes the place of the host's opener through SetURLOpener. The addresses add up over a test, so
// tests with several cases clear them before each one.
class RecordingOpener : public kestrel::platform::IAddressOpener {
public:
    void open(const std::string& address) override { opened.push_back(address); }
    std::vector<std::string> opened;
};

// Every setting has an address of its own, so an opened address also tells which setting it came
// from. %LANG% is filled in by the module when a legal page is opened. No coupon settings are
// given here.
LuaGameUtils::Settings TestSettings() {
    LuaGameUtils::Settings s;
    s.telegramSupportUrl = "https://t.example.test/support";
    s.telegramChannelUrl = "https://t.example.test/channel";
    s.vkGroupUrl = "https://vk.example.test/group";
    s.eulaUrl = "https://legal.example.test/%LANG%/terms";
    s.privacyUrl = "https://legal.example.test/%LANG%/privacy";
    s.androidReleaseUrl = "https://play.example.test/store/apps/details?id=com.zandol.gemvale";
    s.valdruneVkUrl = "https://vk.example.test/valdrune";
    s.valdruneVkMobileUrl = "https://m.vk.example.test/valdrune";
    return s;
}

class LuaGameUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the launch, so TearDown goes back to the session as it was before the test
        // and not to what the launch may have put there.
        const HostSession& h = HostSession::Instance();
        saved = {h.target, h.embedder, h.skin, h.locale, h.referrer};
        launcher = kestrel::shelltest::LaunchBareGame(host);
        // A failure here ends SetUp and skips the test's body, but TearDown still runs.
        ASSERT_NE(lua(), nullptr);
        // A global, because a local would end with this chunk and the later ones could not reach
        // the module.
        eval("utils = require('core.game.utils')");
        LuaGameUtils::Configure(TestSettings());
        SetURLOpener(&opener);
    }
    void TearDown() override {
        // The opener is a member of this fixture and is destroyed with it, so the process-wide
        // pointer to it has to go.
        SetURLOpener(nullptr);
        HostSession& h = HostSession::Instance();
        h.target = saved.target;
        h.embedder = saved.embedder;
        h.skin = saved.skin;
        h.locale = saved.locale;
        h.referrer = saved.referrer;
        // These two switches are process-wide and not part of the session, so they are put back by
        // hand; the version text test turns them on.
        kestrel::GpuWorkarounds::NeedIOS14Fix = false;
        kestrel::Platform::UseExternalImageLoader = false;
        if (Developer)
            kestrel::DeveloperData::Instance().write("no-server-save", Value(nullptr));
        kestrel::VersionChecker::Instance().resetForTesting();
        // The game is destroyed before the process-wide state is reset, so that state does not
        // disappear under a running game.
        launcher.reset();
        kestrel::shelltest::ResetProcessWide();
    }
    // Borrowed from the running game: the pointer is good only until TearDown drops the launcher.
    kestrel::LuaContext* lua() { return launcher->game().context().mainLua().get(); }
    Value eval(const std::string& source) { return Eval(*lua(), source); }
    std::string error(const std::string& source) { return ErrorOf(*lua(), source); }
    // The session keeps the addresses of the arguments, not copies, so they must be long-lived
    // objects such as the predefined targets, embedders and skins. A null embedder means a host
    // without one, and leaving out the skin puts the default one back.
    void hostOn(const HostTarget& target, const HostEmbed* embedder,
                const HostSkin& skin = HostSkin::Default) {
        HostSession& h = HostSession::Instance();
        h.target = &target;
        h.embedder = embedder;
        h.skin = &skin;
    }
    // Runs the source in a coroutine, `frames` frames of `ms` each at most, until it sets the
    // global "done"; returns the fake time that passed.
    int64_t runAsync(const std::string& source, int frames = 200, int64_t ms = 16) {
        // done is cleared first, or the value of an earlier run would end the loop at once. A
        // source that raises an error never reaches done = true, so the loop runs out of frames
        // and the expectation below names the source.
        eval("done = nil async(function() " + source + " done = true end)");
        int64_t passed = 0;
        // done is looked at before each frame, so a source that never waits returns 0. Otherwise
        // the result is a multiple of ms, which limits how exactly a timeout can be measured.
        for (int i = 0; i < frames && eval("return done") != Value(true); ++i) {
            host.tick(ms);
            passed += ms;
        }
        EXPECT_EQ(eval("return done"), Value(true)) << source;
        return passed;
    }
    // Drops the registered locales and enters just these, since SetLocale refuses one that is not
    // registered.
    void selectable(const std::vector<std::string>& ids) {
        kestrel::TextManager::Instance().reset();
        for (const std::string& id : ids)
            kestrel::TextManager::Instance().addLocalization(id, kestrel::Locale::Get(id));
    }

    // The pointers are borrowed while the two texts are copies. Other session fields, such as the
    // parameters or the AdMob service, are not kept here: a test that changes them restores them
    // itself.
    struct Saved {
        const HostTarget* target;
        const HostEmbed* embedder;
        const HostSkin* skin;
        std::optional<std::string> locale;
        std::optional<std::string> referrer;
    } saved{};
    // Declared before the launcher that runs on it, so it is destroyed after it.
    kestrel::platform::HeadlessHost host;
    testing_support::LogCapture log;
    std::unique_ptr<GameLauncher> launcher;
    RecordingOpener opener;
};

TEST(LuaGameUtilsLocale, TheStartLocaleComesFromThePageOrTheSystemLanguage) {
    struct Case {
        std::optional<std::string> parameter;
        std::optional<std::string> answer;
        std::string system;
        std::string expected;
    };
    // An answer that names a locale goes before the page parameter, and either of them before the
    // system language: the last row gives fr-FR although de-DE and pt are there too. System
    // languages are compared without regard to case, with _ read as -, and the region need not
    // match: zh_TW finds zh-CN. With no match the result is en-US.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt, "pt", "pt-BR"},
        {std::nullopt, std::nullopt, "zh_TW", "zh-CN"},
        {std::nullopt, std::nullopt, "PT_br", "pt-BR"},
        // Arabic is written right to left: never chosen.
        {std::nullopt, std::nullopt, "ar", "en-US"},
        {std::nullopt, std::nullopt, "xx", "en-US"},
        {std::nullopt, std::nullopt, "", "en-US"},
        // "fil" begins with "fi": the table's order gives Filipino, which comes first.
        {std::nullopt, std::nullopt, "fil", "fil-PH"},
        {std::nullopt, std::nullopt, "fi", "fi-FI"},
        {"de-DE", std::string(""), "pt", "de-DE"},
        {"de-DE", std::nullopt, "pt", "de-DE"},
        {"de-DE", std::string("fr-FR"), "pt", "fr-FR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LuaGameUtils::PreferredLocale(c.parameter, c.answer, c.system), c.expected)
            << c.system;

    // Made after the table has run, so it holds only the two calls below. The texts show the
    // language as it was compared, zh-tw for zh_TW, and tell a match from the default.
    testing_support::LogCapture log;
    LuaGameUtils::PreferredLocale(std::nullopt, std::nullopt, "zh_TW");
    LuaGameUtils::PreferredLocale(std::nullopt, std::nullopt, "ar");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].sender, "locale");
    EXPECT_EQ(log.lines[0].text, "From user locale zh-tw selected zh-CN");
    EXPECT_EQ(log.lines[1].text, "From user locale ar selected default en-US locale");
}

TEST_F(LuaGameUtilsTest, TheScriptsStartLocaleReadsTheProcessLanguageAndThePageParameter) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a page's system language is the browser's, not the process locale";
#endif
    const char* before = std::getenv("LC_ALL");
    // setenv may invalidate the text that getenv returned, so it is copied before the first
    // change. After that, before serves only to tell whether the variable was set.
    const std::string saved = before ? before : "";
    // A page parameter would win over the process language and hide what the cases check.
    HostSession::Instance().locale = std::nullopt;
    // The encoding after the dot and the modifier after the @ are cut off before the comparison.
    // "C" names no language and gives the default.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"pt_BR.UTF-8", "pt-BR"}, {"zh_TW.UTF-8@stroke", "zh-CN"}, {"C", "en-US"}};
    for (const auto& [language, expected] : cases) {
        setenv("LC_ALL", language.c_str(), 1);
        EXPECT_EQ(eval("return utils.GetPreferedLocale()"), Value(expected)) << language;
    }
    // Outside a page nobody answers "get_locale": the page parameter itself.
    HostSession::Instance().locale = "de-DE";
    // LC_ALL is still "C" from the last case, which alone would give en-US.
    EXPECT_EQ(eval("return utils.GetPreferedLocale()"), Value("de-DE"));
    // A variable that was not set is removed again, because one that is set but empty is not the
    // same as an absent one.
    if (before)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(LuaGameUtilsTest, HostFactsFollowTheHost) {
    struct Case {
        const HostTarget* target;
        const HostEmbed* embed;
        std::string embedId;
        bool notifications, share, installAndroid, rateUs;
    };
    // A host without an embedder is still named, by "ios_app" or "desktop_app". The other answers
    // depend on target and embedder together: the Android app may ask for a rating under
    // GooglePlay but not under MIGetApps, and of the web rows CrazyGames and OK offer the Android
    // installation while Yandex and Poki do not.
    const std::vector<Case> cases{
        {&HostTarget::AndroidApp, &HostEmbed::GooglePlay, "googleplay", true, true, false, true},
        {&HostTarget::AndroidApp, &HostEmbed::MIGetApps, "mi", true, true, false, false},
        {&HostTarget::IOSApp, nullptr, "ios_app", true, false, false, false},
        {&HostTarget::DesktopApp, nullptr, "desktop_app", true, false, true, true},
        {&HostTarget::Web, &HostEmbed::Yandex, "yandex", false, false, false, true},
        {&HostTarget::Web, &HostEmbed::CrazyGames, "crazygames", false, false, true, false},
        {&HostTarget::Web, &HostEmbed::OK, "ok", false, false, true, false},
        {&HostTarget::Web, &HostEmbed::Poki, "poki", false, false, false, false},
    };
    for (const Case& c : cases) {
        hostOn(*c.target, c.embed);
        // Names the case in a failure, since the values compared are mostly plain booleans.
        const std::string row = c.target->id + "/" + c.embedId;
        EXPECT_EQ(eval("return utils.GetEmbed()"), Value(c.embedId)) << row;
        EXPECT_EQ(eval("return utils.HasNotifications()"), Value(c.notifications)) << row;
        EXPECT_EQ(eval("return utils.HasSocialShare()"), Value(c.share)) << row;
        EXPECT_EQ(eval("return utils.HasInstallAndroid()"), Value(c.installAndroid)) << row;
        EXPECT_EQ(eval("return utils.HasRateUs()"), Value(c.rateUs)) << row;
        EXPECT_EQ(eval("return utils.ResolveInstallAndroidStage()"), Value("release"));
    }
    hostOn(HostTarget::Web, &HostEmbed::VK, HostSkin::Valdrune);
    EXPECT_EQ(eval("return utils.GetSkin()"), Value("valdrune"));
    EXPECT_EQ(eval("return utils.IsAndroid()"), Value(false));
}

// The start's parameters reach the scripts as texts; one not given, or given as another value,
// reads as nil.
TEST_F(LuaGameUtilsTest, APageParameterReadsAsItsTextOrNil) {
    HostSession::Instance().parameters = kestrel::Record{{"demo", "versus"}, {"count", 3}};
    EXPECT_EQ(eval("return utils.GetPageParameter('demo')"), Value("versus"));
    EXPECT_EQ(eval("return utils.GetPageParameter('count')"), Value(nullptr));
    EXPECT_EQ(eval("return utils.GetPageParameter('other')"), Value(nullptr));
    // TearDown does not restore the parameters, so they are emptied here for the tests that
    // follow.
    HostSession::Instance().parameters = kestrel::Record();
}

TEST_F(LuaGameUtilsTest, TheVersionTextNamesTheEmbedderAndThePagesSwitches) {
    const std::string id = kestrel::BuildID::ID;
    hostOn(HostTarget::DesktopApp, nullptr);
    kestrel::GpuWorkarounds::NeedIOS14Fix = true;
    // The switch is on, but outside the web target the text is the bare build id.
    EXPECT_EQ(eval("return utils.GetVersion()"), Value(id));
    hostOn(HostTarget::Web, &HostEmbed::Yandex);
    // On the web each switch that is on adds its mark after the id, I14DE before EL, and the
    // embedder's name follows after the @.
    EXPECT_EQ(eval("return utils.GetVersion()"), Value(id + "+I14DE @ yandex"));
    kestrel::Platform::UseExternalImageLoader = true;
    EXPECT_EQ(eval("return utils.GetVersion()"), Value(id + "+I14DE+EL @ yandex"));
    kestrel::GpuWorkarounds::NeedIOS14Fix = false;
    EXPECT_EQ(eval("return utils.GetVersion()"), Value(id + "+EL @ yandex"));
}

TEST_F(LuaGameUtilsTest, AnRightToLeftLocaleRevertsToEnglishAndAnUnregisteredOneIsRefused) {
    selectable({"en-US", "ar-SA"});
    // The locale is registered, so the call succeeds; as a right-to-left one it is replaced by
    // en-US with a warning and not with an error.
    eval("utils.SetLocale('ar-SA')");
    EXPECT_EQ(eval("return utils.GetLocale()"), Value("en-US"));
    const auto warnings = log.at("warning");
    // Asserted because back() on an empty list is undefined. Only the last warning is compared, so
    // earlier ones from the game's start do not matter.
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings.back().sender, "texts");
    EXPECT_EQ(warnings.back().text, "Reverting invalid locale ar-SA to en-US");
    // This does not follow the registered list: ar-SA is registered and not allowed, pt-BR is
    // allowed though it is not registered here.
    EXPECT_EQ(eval("return utils.IsAllowedLocale('ar-SA')"), Value(false));
    EXPECT_EQ(eval("return utils.IsAllowedLocale('pt-BR')"), Value(true));
    EXPECT_EQ(eval("return utils.IsAllowedLocale('xx-XX')"), Value(false));
    EXPECT_NE(error("utils.SetLocale('ja-JP')").find("Unknown localization ja-JP"),
              std::string::npos);
    // The refused call raised its error without changing the current locale.
    EXPECT_EQ(eval("return utils.GetLocale()"), Value("en-US"));
}

TEST_F(LuaGameUtilsTest, CheckUpdatesAndFeedbackGiveUpAfterTheirTimeouts) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no HTTP transport in the web build";
#else
    // A server that takes connections and never answers: neither the version data nor the
    // feedback arrives.
    auto server = std::make_unique<SilentServer>();
    kestrel::VersionChecker::Instance().initialize(
        Value(kestrel::Record{{"type", "version-id"}, {"url", server->base() + "/build.id"}}),
        false);
    // 200 frames of 100 ms allow 20 s of the host's time, well past the 5 s timeout, so the loop
    // ends by the timeout and not by its own limit.
    int64_t passed = runAsync("ok, reason = utils.CheckUpdates(5)", 200, 100);
    EXPECT_EQ(eval("return ok"), Value(false));
    EXPECT_EQ(eval("return reason"), Value("timeout"))
        << eval("return tostring(reason)").asString();
    // This is the host's time, moved only by the ticks, so the test does not take five real
    // seconds. The timeout is noticed on a frame boundary, and the upper limit leaves two frames
    // of 100 ms for that.
    EXPECT_GE(passed, 5000);
    EXPECT_LE(passed, 5200);

    DebugServer::Instance().configure(server->base() + "/api/debug");
    // Feedback waits 25 s, longer than the default 200 frames of 100 ms would cover, hence 400.
    passed =
        runAsync("ok, reason = utils.SendFeedback('the board froze', 'me@example.test')", 400, 100);
    DebugServer::Instance().configure("");
    EXPECT_EQ(eval("return ok"), Value(false));
    EXPECT_EQ(eval("return reason"), Value("timeout"));
    EXPECT_GE(passed, 25000);
    EXPECT_LE(passed, 25200);

    // The loads still waiting on the server fail once it goes (its unanswered connections are
    // reset), so none is left in flight when the test ends.
    server.reset();
    // This wait runs on the real clock, because the connections' end comes from the kernel and not
    // from the host's time. The ticks of length 0 let the transport work without advancing the
    // game, and ten seconds is the limit if a load hangs.
    const auto start = std::chrono::steady_clock::now();
    while (kestrel::platform::Http::current().active() > 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        host.tick(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(kestrel::platform::Http::current().active(), 0u);
    // A few more frames let whatever the failed loads queued run while the game still exists.
    for (int i = 0; i < 5; ++i)
        host.tick(0);
#endif
}

TEST_F(LuaGameUtilsTest, AnUnconfiguredVersionCheckAnswersAVersionResponse) {
    // No version source was initialized in this test, yet the check succeeds: it answers with a
    // response that carries the running build's id and asks for no update.
    runAsync("ok, response = utils.CheckUpdates(5)");
    EXPECT_EQ(eval("return ok"), Value(true));
    EXPECT_EQ(eval("return response:shouldUpdate()"), Value(false));
    EXPECT_EQ(eval("return response:getOurVersion()"), Value(std::string(kestrel::BuildID::ID)));
    // A bound listener hears every successful check.
    eval("heard = nil utils.BindUpdateListener(function(r) heard = r:getOurVersion() end)");
    // Started from C++ and not through utils.CheckUpdates: the listener hears the check whoever
    // asked for it. The frames after it deliver the answer.
    kestrel::VersionChecker::Instance().checkVersion(true);
    for (int i = 0; i < 5; ++i)
        host.tick(16);
    EXPECT_EQ(eval("return heard"), Value(std::string(kestrel::BuildID::ID)));
}

TEST_F(LuaGameUtilsTest, CheckUpdatesWithNoServerSaveAnswersFalseWithoutWaiting) {
    if (!Developer)
        GTEST_SKIP() << "developer flags read as unset in release builds";
    // Without this flag the same call from the main state is an error, as the last test of this
    // file checks. TearDown clears the flag.
    kestrel::DeveloperData::Instance().write("no-server-save", Value(true));
    // The main state cannot wait: an answer here shows that nothing suspends.
    EXPECT_EQ(eval("return utils.CheckUpdates(5)"), Value(false));
}

TEST_F(LuaGameUtilsTest, LegalPagesTakeTheLocalesLanguage) {
    selectable({"en-US", "de-DE", "ru-RU", "fr-FR"});
    // German and Russian have pages of their own; French has none and falls back to the English
    // ones.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"de-DE", "de"}, {"ru-RU", "ru"}, {"fr-FR", "en"}, {"en-US", "en"}};
    for (const auto& [locale, language] : cases) {
        // Cleared for each case, so the comparison sees exactly this locale's two pages, in the
        // order of the calls.
        opener.opened.clear();
        eval("utils.SetLocale('" + locale + "') utils.ShowEULA() utils.ShowPrivacyPolicy()");
        EXPECT_EQ(opener.opened,
                  (std::vector<std::string>{"https://legal.example.test/" + language + "/terms",
                                            "https://legal.example.test/" + language + "/privacy"}))
            << locale;
    }
    opener.opened.clear();
    eval(
        "utils.TelegramSupport() utils.ShowTelegramChannel() utils.OpenVKGroup() "
        "utils.InstallAndroid() utils.OpenURL('https://a.example.test/x')");
    // One address for each call, in the order of the calls. The first four come from the settings,
    // while OpenURL hands its argument on unchanged.
    EXPECT_EQ(opener.opened,
              (std::vector<std::string>{
                  "https://t.example.test/support", "https://t.example.test/channel",
                  "https://vk.example.test/group",
                  "https://play.example.test/store/apps/details?id=com.zandol.gemvale",
                  "https://a.example.test/x"}));
}

TEST_F(LuaGameUtilsTest, ThePromotionLinkDependsOnSkinEmbedderAndReferrer) {
    HostSession::Instance().referrer = std::nullopt;
    struct Case {
        const HostEmbed* embed;
        const HostSkin* skin;
        std::optional<std::string> referrer;
        std::vector<std::string> opened;
    };
    // The promotion appears only under VK and not in Valdrune's own skin. The referrer "web" picks
    // the mobile address, no referrer the plain one.
    const std::vector<Case> cases{
        {&HostEmbed::VK, &HostSkin::Default, std::nullopt, {"https://vk.example.test/valdrune"}},
        {&HostEmbed::VK, &HostSkin::Default, "web", {"https://m.vk.example.test/valdrune"}},
        {&HostEmbed::VK, &HostSkin::Valdrune, "web", {}},
        {&HostEmbed::OK, &HostSkin::Default, std::nullopt, {}},
        {&HostEmbed::Poki, &HostSkin::Default, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        hostOn(HostTarget::Web, c.embed, *c.skin);
        HostSession::Instance().referrer = c.referrer;
        opener.opened.clear();
        // The question and the action must agree: where there is no promotion, navigating opens
        // nothing and raises no error.
        EXPECT_EQ(eval("return utils.HasValdrunePromo()"), Value(!c.opened.empty())) << c.embed->id;
        eval("utils.NavigateToValdrune()");
        EXPECT_EQ(opener.opened, c.opened) << c.embed->id;
    }
}

TEST_F(LuaGameUtilsTest, CouponCodesGiveTheirActionsAsThePythonDerivationSays) {
    // Golden digests from tests/tools/coupon_golden.py (hashlib.pbkdf2_hmac).
    const Value golden = kestrel::JsonParser::parse(
        ReadFile(std::string(GEMVALE_TEST_DATA) + "/coupons/coupons.json"));
    // The settings hold a salt and one digest for each action, not the codes. A code is put
    // through the same derivation and its digest is looked up, so the Python results check the C++
    // derivation independently.
    LuaGameUtils::Settings settings;
    settings.couponSalt = golden.asRecord()->find("salt")->asString();
    for (const auto& [action, digest] : *golden.asRecord()->find("digests")->asRecord())
        settings.couponDigests[action] = digest.asString();
    // Each case is a pair of a code and its action; an action that is no string means that the
    // code gives none.
    for (const Value& c : *golden.asRecord()->find("cases")->asArray()) {
        const std::string code = (*c.asArray())[0].asString();
        const Value& action = (*c.asArray())[1];
        std::optional<std::string> expected;
        // These settings carry the "developer" digest in every build, so a release build has to
        // refuse it in CouponAction itself. Through the environment, below, the digest is not even
        // taken over.
        if (action.isString() && (action.asString() != "developer" || Developer))
            expected = action.asString();
        EXPECT_EQ(LuaGameUtils::CouponAction(settings, code), expected) << code;
    }

    // Through the build settings and the module: the same answers, and no "developer"
    // digest is taken outside developer builds.
    std::string json = ReadFile(std::string(GEMVALE_TEST_DATA) + "/env/settings.json");
    kestrel::Value record = kestrel::JsonParser::parse(json);
    // The test settings are otherwise valid; salt and digests are replaced together, because a
    // digest matches only under the salt it was derived with.
    record.asRecord()->set("coupon_salt", *golden.asRecord()->find("salt"));
    record.asRecord()->set("coupon_digests", *golden.asRecord()->find("digests"));
    const kestrel::EnvironmentConfig environment = kestrel::EnvironmentConfig::FromSettings(record);
    // Replaces the settings that SetUp configured, so the script calls below see the golden
    // digests. The next SetUp configures its own again.
    LuaGameUtils::Configure(LuaGameUtils::Settings::FromEnvironment(environment));
    EXPECT_EQ(LuaGameUtils::Configured()->couponDigests.count("developer"), Developer ? 1u : 0u);
    EXPECT_EQ(eval("return utils.GetCouponAction('skip')"), Value("skiptutorial"));
    EXPECT_EQ(eval("return utils.GetCouponAction('OPEN-SESAME')"),
              Developer ? Value("developer") : Value(nullptr));
    EXPECT_EQ(eval("return utils.GetCouponAction('')"), Value(nullptr));
    EXPECT_EQ(eval("return utils.GetCouponAction(nil)"), Value(nullptr));
}

TEST(LuaGameUtilsSettings, MalformedCouponSettingsAreRefusedByName) {
    const std::string json = ReadFile(std::string(GEMVALE_TEST_DATA) + "/env/settings.json");
    // A well-formed digest, so that in the 'cheat' case only the action's name can be refused.
    const std::string digest(64, 'a');
    // Each case puts one bad value into otherwise valid settings, so the message can come only
    // from that one. The first salt has the right length but capital letters, the second is too
    // short.
    const std::vector<std::pair<std::pair<std::string, Value>, std::string>> cases{
        {{"coupon_salt", Value("00112233445566778899AABBCCDDEEFF")},
         "environment setting 'coupon_salt' must be 32 lowercase hexadecimal digits"},
        {{"coupon_salt", Value("0011")},
         "environment setting 'coupon_salt' must be 32 lowercase hexadecimal digits"},
        {{"coupon_digests", Value(kestrel::Record{{"cheat", digest}})},
         "environment setting 'coupon_digests' names the unknown action 'cheat'"},
        {{"coupon_digests", Value(kestrel::Record{{"interad", "abc"}})},
         "environment setting 'coupon_digests' entry 'interad' must be 64 lowercase "
         "hexadecimal digits"},
        {{"coupon_digests", Value("x")},
         "environment setting 'coupon_digests' must be an object of action names and digests"},
        {{"valdrune_vk_url", Value("http://vk.example.test")},
         "environment setting 'valdrune_vk_url' must be an https address"},
    };
    for (const auto& [setting, message] : cases) {
        // Parsed anew for each case; otherwise the bad value of an earlier case would stay in the
        // record and be reported again.
        kestrel::Value record = kestrel::JsonParser::parse(json);
        record.asRecord()->set(setting.first, setting.second);
        try {
            kestrel::EnvironmentConfig::FromSettings(record);
            // Reached only when nothing was thrown: without it, settings that are wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE() << setting.first << " was accepted";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST_F(LuaGameUtilsTest, AMethodCalledWithADotNamesItsType) {
    // push leaves the value on the Lua stack and setGlobal gives that value its name, so the two
    // calls belong together in this order.
    lua()->push(Value(
        kestrel::VersionResponse::Make("1.0.0", std::nullopt, kestrel::VersionState::GoodVersion)));
    lua()->setGlobal("response");
    // Only flexible updates are allowed here; the immediate flag keeps its default, which the
    // script reads as false.
    auto info = std::make_shared<kestrel::UpdateInfo>();
    info->availability = "available";
    info->versionCode = 412;
    info->allowedFlexible = true;
    lua()->push(Value(info));
    lua()->setGlobal("info");
    EXPECT_EQ(eval("return response:getOurVersion()"), Value("1.0.0"));
    EXPECT_EQ(eval("return response:getTheirVersion()"), Value(nullptr));
    EXPECT_EQ(eval("return info:getVersionCode()"), Value(412));
    EXPECT_EQ(eval("return info:getAvailability()"), Value("available"));
    EXPECT_EQ(eval("return info:isFlexibleAllowed()"), Value(true));
    EXPECT_EQ(eval("return info:isImmediateAllowed()"), Value(false));
    // A call with a dot passes no self at all. The method has to notice that and name its own
    // type, which the cases check for four kinds of objects.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"response.getOurVersion()", "VersionResponse"},
        {"response.mustUpdate()", "VersionResponse"},
        {"info.getAvailability()", "UpdateInfo"},
        {"utils.GetMatch3Theme().getID()", "Theme"},
        {"utils.GetMatch3Theme().getMode()", "Theme"},
        {"utils.GetUITheme().getID()", "UITheme"},
    };
    // Only a part of the message is looked for, since Lua may put the place of the error in front
    // of it.
    for (const auto& [call, type] : cases)
        EXPECT_NE(error(call).find("expected self to be " + type +
                                   " (method call with '.' instead of ':'?)"),
                  std::string::npos)
            << call;
    // Another object as self is the bridge's type error, not the missing self.
    EXPECT_NE(error("local f = info.getAvailability f(response)").find("expected value of type"),
              std::string::npos);
}

TEST_F(LuaGameUtilsTest, ThePrivacyOptionsAreTheAdMobContextsOnAndroidOnly) {
    using kestrel::platform::ScriptedNativeExtension;
    ScriptedNativeExtension::Script script;
    script.extensionId = kestrel::ExtensionBase::ExtensionID;
    auto& admob = script.contexts["admob"];
    admob.answers["initialize"] = {ScriptedNativeExtension::Answer::Later(0, 1, 0, "")};
    // The answers are given out in order, one for each call. The two evaluations below read true
    // and then false, so the module asks the extension every time and keeps no earlier answer.
    admob.answers["is_privacy_options_required"] = {ScriptedNativeExtension::Answer::Of(true),
                                                    ScriptedNativeExtension::Answer::Of(false)};
    admob.answers["show_privacy_options"] = {
        ScriptedNativeExtension::Answer::Later(0, 0, 0, "form failed")};
    ScriptedNativeExtension native(script);
    // Installed before the AdMob object is made, so that object finds the scripted extension. The
    // pointer goes to a local variable and must be taken back before this test returns.
    kestrel::platform::NativeExtension::install(&native);
    auto device = std::make_shared<testing::FakeAndroidSupport>();
    // The AdMob settings below list "de" as their only country, so the device has to be there.
    device->countryCode = "de";
    AndroidSupport::SetInstanceForTesting(std::make_unique<AndroidSupport>(device));
    HostSession& h = HostSession::Instance();
    // TearDown does not restore the ads service, so the test keeps it and puts it back at the end.
    const std::shared_ptr<IAds> savedAdMob = h.admobAds;
    h.admobAds = std::make_shared<AdMobMobile>(
        kestrel::JsonParser::parse(R"({"countries": ["de"], "ads": {}})"));

    // The bare game has not been put on an Android target yet, so the call is an error and not a
    // plain false.
    EXPECT_NE(error("utils.AndroidHasPrivacyOptions()")
                  .find("AndroidHasPrivacyOptions is only available on Android"),
              std::string::npos);
    hostOn(HostTarget::AndroidApp, &HostEmbed::GooglePlay);
    EXPECT_EQ(eval("return utils.AndroidHasPrivacyOptions()"), Value(true));
    EXPECT_EQ(eval("return utils.AndroidHasPrivacyOptions()"), Value(false));
    // The form's result comes later, so the call needs a coroutine. A form that fails gives false
    // with the extension's message as the reason, not a Lua error.
    runAsync("shown, reason = utils.AndroidShowPrivacyOptions()");
    EXPECT_EQ(eval("return shown"), Value(false));
    EXPECT_EQ(eval("return reason"), Value("form failed"));
    h.admobAds = nullptr;
    // On Android without the AdMob service the answer is a plain false, not an error.
    EXPECT_EQ(eval("return utils.AndroidHasPrivacyOptions()"), Value(false));

    // The objects that may use the extension are put back or reset first, and the extension itself
    // is taken out last, while the local it points to still exists.
    h.admobAds = savedAdMob;
    AndroidSupport::SetInstanceForTesting(nullptr);
    kestrel::TessaroANE::Instance().resetForTesting();
    kestrel::platform::NativeExtension::install(nullptr);
}

TEST_F(LuaGameUtilsTest, TheAdsTestSuiteIsTheYandexDebugPanelOnAndroidOnly) {
    using kestrel::platform::ScriptedNativeExtension;
    ScriptedNativeExtension::Script script;
    script.extensionId = kestrel::ExtensionBase::ExtensionID;
    // Calls without a scripted answer are accepted and do nothing; they are still recorded, which
    // the check of the last call below relies on.
    script.unscripted = [](const std::string&, const std::string&) {};
    // Naming the context is enough to create it; it has no scripted answers.
    script.contexts["yandex"];
    ScriptedNativeExtension native(script);
    kestrel::platform::NativeExtension::install(&native);
    EXPECT_NE(
        error("utils.OpenAdMobTestSuite()").find("OpenAdMobTestSuite is only available on Android"),
        std::string::npos);
    hostOn(HostTarget::AndroidApp, &HostEmbed::GooglePlay);
    // Now the host is Android, but no Yandex object exists yet, so a second and different error is
    // expected.
    EXPECT_NE(error("utils.OpenAdMobTestSuite()")
                  .find("OpenAdMobTestSuite: the Yandex network did not start on this device"),
              std::string::npos);
    {
        // The module finds the network once this object exists; nothing in the session has to be
        // set. The block ends the object's life before the extension under it is reset and
        // removed.
        YandexMobile yandex(kestrel::JsonParser::parse("{}"));
        eval("utils.OpenAdMobTestSuite() return true");
        EXPECT_EQ(native.calls().back().name, "ads_debug");
    }
    kestrel::TessaroANE::Instance().resetForTesting();
    kestrel::platform::NativeExtension::install(nullptr);
}

TEST_F(LuaGameUtilsTest, TheModuleIsATableOfItsFunctionsAndSetsNoGlobal) {
    // The assert in the loop carries the key, so an entry that is no function fails under its own
    // name.
    const Value keys = eval(
        "local n = 0 for k, v in pairs(utils) do assert(type(v) == 'function', k) n = n + 1 end "
        "return n");
    // An exact count: a function added to the module or taken from it has to be counted here too.
    EXPECT_EQ(keys, Value(53));
    EXPECT_EQ(eval("return GetCouponAction"), Value(nullptr));
    // Before the game model reads its nickname lists every drawing gives the invalid name.
    EXPECT_EQ(eval("return utils.GetNickname('animals', true)"), Value("text:<INVALID>"));
    // The bare game has no Android support, and the call says so in an error instead of answering
    // nil.
    EXPECT_NE(
        error("utils.AndroidGetUpdateStatus()").find("the Android support is not on this host"),
        std::string::npos);
    // The chunk runs in the main state, which cannot be suspended, so a function that waits has to
    // refuse there instead of blocking.
    EXPECT_NE(error("utils.CheckUpdates(5)")
                  .find("CheckUpdates waits for its result: call it from a coroutine"),
              std::string::npos);
}

}  // namespace
}  // namespace match3
