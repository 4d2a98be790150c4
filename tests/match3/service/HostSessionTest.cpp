/*
 * Starts the host session over hand-made page parameters and system descriptions, then checks the
 * published session together with the process-wide state it sets: themes, engine preset, rendering
 * switches, page bridge and analytics sinks. Tests go through the fixture's embed helpers, which
 * empty the log, detect a platform and read the developer flags from in-memory records before the
 * session starts. Flags therefore have to be stored before the embed they should affect. Log lines
 * are compared in order, so moving a step of the embed breaks the expectations. Because this state
 * outlives a test, the fixture finishes with an application embed that takes the page's services
 * down.
 */
#include "match3/service/HostSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analytics/Analytics.h"
#include "analytics/AnalyticsMulticast.h"
#include "analytics/FacebookAnalyticsManager.h"
#include "app/Platform.h"
#include "config/DeveloperData.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/game/theme/CurrentThemeGuard.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "match3/game/theme/UIThemeRegistry.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSkin.h"
#include "match3/service/HostTarget.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/jsapi/JSHost.h"
#include "render/GpuWorkarounds.h"
#include "support/FakePage.h"
#include "support/LogCapture.h"
#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using kestrel::DeveloperData;
using kestrel::Record;
using kestrel::platform::SystemInfo;

// The two systems differ in their first field alone, so a different target between them comes from
// "PlugIn" against "Desktop".
const SystemInfo WebPage{"PlugIn", "Linux 6.1", "1.0", 96};
const SystemInfo LinuxDesktop{"Desktop", "Linux 6.1", "1.0", 96};

// A log line cut down to the fields the tests compare; the defaulted equality lets whole vectors
// of them go into EXPECT_EQ.
struct Line {
    std::string level;
    std::string sender;
    std::string text;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Line;
// otherwise a failed comparison would not print the lines as readable text.
void PrintTo(const Line& l, std::ostream* os) {
    *os << l.level << " " << l.sender << ": " << l.text;
}

class HostSessionTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the page, records and log still exist
    // during this last embed.
    void TearDown() override {
        // Drops the page services of a web embed.
        embed({}, LinuxDesktop);
        // Both switches are globals that a test may have turned on through page parameters; they
        // are put back by hand so that the next test starts with them off.
        kestrel::GpuWorkarounds::NeedIOS14Fix = false;
        kestrel::Platform::UseExternalImageLoader = false;
    }

    // Hands over the fixture's page as bridge for application systems too, which lets the tests
    // show that an application leaves an available bridge alone.
    void embed(const Record& parameters, const SystemInfo& system = WebPage,
               const std::string& androidEmbed = "googleplay") {
        embedOn(parameters, system, &page, androidEmbed);
    }
    // The developer flags are read from the records as they are now.
    void embedOn(const Record& parameters, const SystemInfo& system,
                 kestrel::platform::PageBridge* bridge, const std::string& androidEmbed) {
        // The log holds only the latest embed, so a table test can embed once per row and still
        // compare complete lists.
        log.lines.clear();
        const kestrel::Platform platform = kestrel::Platform::Detect(system);
        const DeveloperData flags(records);
        HostSession::Embed(parameters, {platform, bridge, flags, androidEmbed});
    }
    // The value is JSON, so a text flag carries its own quotes, as in "\"diamonds\"". Entries are
    // appended, not replaced; a test that embeds repeatedly has to clear the records between its
    // cases.
    void setFlag(const char* name, const char* json) {
        records.records["developer@/"].emplace_back(name, json);
    }

    // The lines of the host session's senders, in order.
    std::vector<Line> hostLines() const {
        // Other senders may log during an embed as well; filtering them out keeps their lines from
        // upsetting the exact comparisons.
        std::vector<Line> out;
        for (const auto& l : log.lines)
            if (l.sender == "host" || l.sender == "referrer" || l.sender == "ios14fix" ||
                l.sender == "external-loader")
                out.push_back({l.level, l.sender, l.text});
        return out;
    }

    // Looks the instance up at each call, so a check after a second embed does not depend on a
    // reference taken before it.
    const HostSession& session() const { return HostSession::Instance(); }

    testing::CurrentThemeGuard guard;
    kestrel::testsupport::MemoryRecords records;
    testing_support::FakePage page;
    testing_support::LogCapture log;
};

TEST_F(HostSessionTest, AWebPageIsDetectedFromItsParameters) {
    // The switches are given as texts, and both "1" and "yes" turn one on.
    embed(Record{{"embed", "vk"},
                 {"assets_url", "https://cdn.example/game"},
                 {"resid", "412"},
                 {"referrer", "https://portal.example/play"},
                 {"skin", "valdrune"},
                 {"lc", "ru-RU"},
                 {"need_ios14_fix", "1"},
                 {"use_external_image_loader", "yes"}});
    EXPECT_EQ(session().target, &HostTarget::Web);
    EXPECT_FALSE(session().target->isStandalone());
    EXPECT_EQ(session().embedder, &HostEmbed::VK);
    EXPECT_EQ(session().skin, &HostSkin::Valdrune);
    EXPECT_EQ(session().locale, "ru-RU");
    EXPECT_EQ(session().referrer, "https://portal.example/play");
    EXPECT_EQ(session().assets_url, "https://cdn.example/game");
    EXPECT_EQ(session().indexUrl, "https://cdn.example/game/index/list.412");
    EXPECT_TRUE(kestrel::GpuWorkarounds::NeedIOS14Fix);
    EXPECT_TRUE(kestrel::Platform::UseExternalImageLoader);
    // One skin decides two themes with separate ids: valdrune gives the field theme "dark" and the
    // interface theme "valdrune".
    EXPECT_EQ(Match3ThemeRegistry::Current().id, "dark");
    EXPECT_EQ(UIThemeRegistry::Current().id, "valdrune");
    // The order shows the switches applied first, then the referrer, the portal and the skin, with
    // the completion line last. Texts are compared character for character, so a reworded log
    // message has to change here too.
    EXPECT_EQ(hostLines(), (std::vector<Line>{
                               {"info", "ios14fix", "Applied IOS 14 rendering fix"},
                               {"info", "external-loader", "Using external image loader"},
                               {"info", "referrer", "Referrer: https://portal.example/play"},
                               {"info", "host", "Hosted on VK"},
                               {"trace", "host", "Skin: valdrune"},
                               {"trace", "host", "Host sesstion init completed"},
                           }));
}

TEST_F(HostSessionTest, APageWithoutParametersIsAnExternalWebsite) {
    // Set beforehand so that the check below proves the embed turns the switch off, rather than
    // merely leaving it at false.
    kestrel::GpuWorkarounds::NeedIOS14Fix = true;
    embed({});
    EXPECT_EQ(session().target, &HostTarget::Web);
    EXPECT_EQ(session().embedder, &HostEmbed::External);
    EXPECT_EQ(session().skin, &HostSkin::Default);
    EXPECT_EQ(session().locale, std::nullopt);
    EXPECT_EQ(session().referrer, std::nullopt);
    EXPECT_EQ(session().assets_url, std::nullopt);
    EXPECT_EQ(session().indexUrl, std::nullopt);
    EXPECT_FALSE(kestrel::GpuWorkarounds::NeedIOS14Fix);
    EXPECT_EQ(Match3ThemeRegistry::Current().id, "light");
    EXPECT_EQ(UIThemeRegistry::Current().id, "ambermoor");
    // An absent referrer is still logged, as "null", while switches that are off log nothing.
    EXPECT_EQ(hostLines(), (std::vector<Line>{
                               {"info", "referrer", "Referrer: null"},
                               {"warning", "host", "Invalid host, defaults to external website"},
                               {"trace", "host", "Skin: default"},
                               {"trace", "host", "Host sesstion init completed"},
                           }));
}

TEST_F(HostSessionTest, EveryEmbedRowHasItsPortalAndLine) {
    struct Row {
        // An empty optional leaves the parameter out of the record altogether, unlike the row that
        // sets it to an empty text.
        std::optional<std::string> embed;
        const HostEmbed* embedder;
        const char* level;
        const char* line;
    };
    // "external" and an unknown name end at the same portal, so only the level and text tell a
    // chosen one from a default. Names match in exact case, which is why "Poki" falls back, and
    // "googleplay" is no valid portal for a page although applications accept it.
    const Row rows[] = {
        {"facebook", &HostEmbed::Facebook, "info", "Hosted on facebook"},
        {"vk", &HostEmbed::VK, "info", "Hosted on VK"},
        {"ok", &HostEmbed::OK, "info", "Hosted on OK"},
        {"my", &HostEmbed::MY, "info", "Hosted on MY"},
        {"gamedistribution", &HostEmbed::GameDistribution, "info", "Hosted on gamedistribution"},
        {"poki", &HostEmbed::Poki, "info", "Hosted on poki"},
        {"crazygames", &HostEmbed::CrazyGames, "info", "Hosted on crazygames"},
        {"y8", &HostEmbed::Y8, "info", "Hosted on y8"},
        {"gamepush", &HostEmbed::GamePush, "info", "Hosted on gamepush"},
        {"yandex", &HostEmbed::Yandex, "info", "Hosted on yandex"},
        {"external", &HostEmbed::External, "info", "Hosted on external website"},
        {"Poki", &HostEmbed::External, "warning", "Invalid host, defaults to external website"},
        {"googleplay", &HostEmbed::External, "warning",
         "Invalid host, defaults to external website"},
        {"", &HostEmbed::External, "warning", "Invalid host, defaults to external website"},
        {std::nullopt, &HostEmbed::External, "warning",
         "Invalid host, defaults to external website"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.embed.value_or("(none)"));
        Record parameters;
        if (row.embed)
            parameters.set("embed", *row.embed);
        embed(parameters);
        EXPECT_EQ(session().embedder, row.embedder);
        std::vector<Line> lines;
        // The skin and completion lines are traces that come with every embed; without them
        // exactly one host line should remain per row.
        for (const Line& l : hostLines())
            if (l.sender == "host" && l.level != "trace")
                lines.push_back(l);
        EXPECT_EQ(lines, (std::vector<Line>{{row.level, "host", row.line}}));
    }
}

// Both parts are needed for an index address, and an empty text counts as missing. Only a version
// without an address is warned about; an address without a version passes silently.
TEST_F(HostSessionTest, TheContentIndexNeedsTheAssetsAddressAndTheVersion) {
    struct Row {
        const char* assets;
        const char* resid;
        std::optional<std::string> indexUrl;
        bool warned;
    };
    const Row rows[] = {
        {"https://cdn.example/a", "7", "https://cdn.example/a/index/list.7", false},
        {"https://cdn.example/a", nullptr, std::nullopt, false},
        {"https://cdn.example/a", "", std::nullopt, false},
        {nullptr, "7", std::nullopt, true},
        {"", "7", std::nullopt, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.assets ? row.assets : "(none)") + " " +
                     (row.resid ? row.resid : "(none)"));
        Record parameters;
        if (row.assets)
            parameters.set("assets_url", row.assets);
        if (row.resid)
            parameters.set("resid", row.resid);
        embed(parameters);
        EXPECT_EQ(session().indexUrl, row.indexUrl);
        // No row sets a portal, so the "Invalid host" warning is there each time: one warning
        // normally, two when resid has no address. The extra one comes first, hence index 0 below.
        EXPECT_EQ(log.at("warning").size(), row.warned ? 2u : 1u);
        if (row.warned) {
            EXPECT_EQ(log.at("warning")[0].text,
                      "The page parameter resid comes without assets_url; the content index "
                      "has no address");
        }
    }
}

TEST_F(HostSessionTest, APageParameterThatIsNoTextIsRefusedByName) {
    // A number and a boolean stand where texts are expected; even a boolean true does not turn the
    // switch on.
    embed(Record{{"embed", "ok"}, {"lc", 5}, {"need_ios14_fix", true}});
    EXPECT_EQ(session().locale, std::nullopt);
    EXPECT_FALSE(kestrel::GpuWorkarounds::NeedIOS14Fix);
    std::vector<std::string> warnings;
    for (const auto& l : log.at("warning"))
        if (l.sender == "host")
            warnings.push_back(l.text);
    // The warnings follow the order in which the embed reads the parameters, not their order in
    // the record, where lc comes before need_ios14_fix.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "The page parameter need_ios14_fix is not a text; it is ignored",
                            "The page parameter lc is not a text; it is ignored",
                        }));
}

TEST_F(HostSessionTest, TheSkinAndTheDeveloperFlagsChooseTheThemes) {
    // Developer flags count only in a developer build, so the expected values branch on this
    // constant and the test holds in both kinds of build.
    const bool dev = DeveloperData::DeveloperBuild;
    struct Row {
        const char* name;
        const SystemInfo& system;
        const char* pageSkin;
        std::vector<std::pair<const char*, const char*>> flags;
        const HostSkin* skin;
        const char* field;
        const char* ui;
        // Whether the embed moves the default engine preset to OrbhavenNew; here only the diamonds
        // theme flag does so, and only in a developer build.
        bool orbhavenNew;
    };
    // A skin flag beats the page's skin, but an empty one counts as not given. In "flag skin
    // default" the page asks for valdrune: a developer build ends with light and ambermoor,
    // another build with dark and valdrune. An application ignores the page's skin yet still obeys
    // the flag.
    const Row rows[] = {
        {"page valdrune", WebPage, "valdrune", {}, &HostSkin::Valdrune, "dark", "valdrune", false},
        {"page skin in another case",
         WebPage,
         "Valdrune",
         {},
         &HostSkin::Default,
         "light",
         "ambermoor",
         false},
        {"flag skin default",
         WebPage,
         "valdrune",
         {{"skin", "\"default\""}},
         dev ? &HostSkin::Default : &HostSkin::Valdrune,
         dev ? "light" : "dark",
         dev ? "ambermoor" : "valdrune",
         false},
        {"empty flag skin keeps the page's",
         WebPage,
         "valdrune",
         {{"skin", "\"\""}},
         &HostSkin::Valdrune,
         "dark",
         "valdrune",
         false},
        {"flag theme diamonds",
         WebPage,
         nullptr,
         {{"theme", "\"diamonds\""}},
         &HostSkin::Default,
         dev ? "diamonds" : "light",
         "ambermoor",
         dev},
        {"unknown flag uitheme",
         WebPage,
         "valdrune",
         {{"uitheme", "\"gold\""}},
         &HostSkin::Valdrune,
         "dark",
         "valdrune",
         false},
        {"an application ignores the page's skin",
         LinuxDesktop,
         "valdrune",
         {},
         &HostSkin::Default,
         "light",
         "ambermoor",
         false},
        {"flag skin on an application",
         LinuxDesktop,
         nullptr,
         {{"skin", "\"valdrune\""}},
         dev ? &HostSkin::Valdrune : &HostSkin::Default,
         dev ? "dark" : "light",
         dev ? "valdrune" : "ambermoor",
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Flags pile up in the records, so those of the previous row have to go first.
        records.records.clear();
        for (const auto& [name, json] : row.flags)
            setFlag(name, json);
        // The default preset is process-wide; without this reset the diamonds row would leave
        // OrbhavenNew in place for the rows after it.
        EnginePresetRegistry::SetDefault(EnginePresetRegistry::Ambermoor);
        Record parameters;
        if (row.pageSkin)
            parameters.set("skin", row.pageSkin);
        embed(parameters, row.system);
        EXPECT_EQ(session().skin, row.skin);
        EXPECT_EQ(Match3ThemeRegistry::Current().id, row.field);
        EXPECT_EQ(UIThemeRegistry::Current().id, row.ui);
        EXPECT_EQ(&EnginePresetRegistry::Default(), row.orbhavenNew
                                                        ? &EnginePresetRegistry::OrbhavenNew
                                                        : &EnginePresetRegistry::Ambermoor);
        // The skin line comes just before the completion line, whatever was logged earlier. With
        // fewer than two lines the index wraps around and at() throws, which fails the test.
        EXPECT_EQ(hostLines().at(hostLines().size() - 2).text, "Skin: " + row.skin->id);
    }
}

TEST_F(HostSessionTest, ApplicationsFollowTheOperatingSystemAndTheAndroidStore) {
    struct Row {
        SystemInfo system;
        const char* androidEmbed;
        const HostTarget* target;
        const HostEmbed* embedder;
    };
    // The store name matters on Android only: the Linux row passes "mi" and still has no embedder.
    // On Android an unknown or empty store becomes External, and an unrecognised system counts as
    // a desktop application.
    const Row rows[] = {
        {{"Desktop", "iPhone OS 14", "IOS 14.2", 326}, "googleplay", &HostTarget::IOSApp, nullptr},
        {{"Desktop", "Android 13", "AND 13", 420},
         "googleplay",
         &HostTarget::AndroidApp,
         &HostEmbed::GooglePlay},
        {{"Desktop", "Android 13", "AND 13", 420},
         "mi",
         &HostTarget::AndroidApp,
         &HostEmbed::MIGetApps},
        {{"Desktop", "Android 13", "AND 13", 420},
         "amazon",
         &HostTarget::AndroidApp,
         &HostEmbed::External},
        {{"Desktop", "Android 13", "AND 13", 420},
         "",
         &HostTarget::AndroidApp,
         &HostEmbed::External},
        {{"Desktop", "Windows 10", "WIN 10", 96}, "googleplay", &HostTarget::DesktopApp, nullptr},
        {{"Desktop", "Mac OS 14", "MAC 14", 96}, "googleplay", &HostTarget::DesktopApp, nullptr},
        {LinuxDesktop, "mi", &HostTarget::DesktopApp, nullptr},
        {{"Other", "Plan 9", "P9", 96}, "googleplay", &HostTarget::DesktopApp, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.system.osText + " " + row.androidEmbed);
        // Page parameters are passed on purpose; the checks below show that an application takes
        // neither portal, locale nor skin from them.
        embed(Record{{"embed", "vk"}, {"lc", "de-DE"}, {"skin", "valdrune"}}, row.system,
              row.androidEmbed);
        EXPECT_EQ(session().target, row.target);
        EXPECT_TRUE(session().target->isStandalone());
        EXPECT_EQ(session().embedder, row.embedder);
        EXPECT_EQ(session().skin, &HostSkin::Default);
        EXPECT_EQ(session().locale, std::nullopt);
        EXPECT_EQ(session().indexUrl, std::nullopt);
        EXPECT_EQ(JSApi::Instance(), nullptr);
        // The applications' own analytics fan-out, never the page's sink.
        EXPECT_TRUE(dynamic_cast<kestrel::AnalyticsMulticast*>(&kestrel::Analytics::Instance()));
        EXPECT_EQ(hostLines(), (std::vector<Line>{
                                   {"info", "host", "Host platform is standalone"},
                                   {"trace", "host", "Skin: default"},
                                   {"trace", "host", "Host sesstion init completed"},
                               }));
    }
}

TEST_F(HostSessionTest, APageGetsTheBridgeAndThePageSinks) {
    // Scripts replies for the two page functions that the sinks call, so that their arguments can
    // be read back afterwards.
    page.answer("analytics_send", "null");
    page.answer("fbpixel_send_event", "null");
    embed(Record{{"embed", "facebook"}});
    ASSERT_NE(JSApi::Instance(), nullptr);
    ASSERT_NE(JSHost::Instance(), nullptr);
    EXPECT_TRUE(page.hasCallback("invoke_callback"));
    kestrel::Analytics::Instance().send("Level.Start", Record{{"level", 3}});
    // Arguments reach the page as one JSON array in call order: the event name, then its data.
    EXPECT_EQ(page.argsOf("analytics_send"),
              (std::vector<std::string>{R"(["Level.Start",{"level":3}])"}));
    kestrel::FacebookAnalyticsManager::Instance().send_event("Purchase", Record{{"value", 1}});
    EXPECT_EQ(page.argsOf("fbpixel_send_event"),
              (std::vector<std::string>{R"(["Purchase",{"value":1}])"}));

    // An application run after it (a later launcher) has none of them.
    embed({}, LinuxDesktop);
    EXPECT_EQ(JSApi::Instance(), nullptr);
    EXPECT_EQ(JSHost::Instance(), nullptr);
    // The pointer cast gives null for another type, so this checks which kind of sink is installed
    // now that the page's one is gone.
    EXPECT_TRUE(dynamic_cast<kestrel::AnalyticsMulticast*>(&kestrel::Analytics::Instance()));
}

TEST_F(HostSessionTest, APageWithoutABridgeRunsWithoutThePagesServices) {
    // Without a bridge the target and portal still come from the system and the parameters; only
    // what needs the page is left out.
    embedOn(Record{{"embed", "yandex"}}, WebPage, nullptr, "googleplay");
    EXPECT_EQ(session().target, &HostTarget::Web);
    EXPECT_EQ(session().embedder, &HostEmbed::Yandex);
    EXPECT_EQ(JSApi::Instance(), nullptr);
    // Asks whether a sink is installed instead of fetching the instance, because none is expected
    // here.
    EXPECT_FALSE(kestrel::Analytics::IsInstalled());
    // Stops the test before the next line would index an empty list.
    ASSERT_FALSE(log.at("warning").empty());
    EXPECT_EQ(log.at("warning")[0].text, "The page gives no bridge; the page's services are off");
}

// Compares addresses, as skins are shared objects identified by pointer. Another case, an empty
// text and no name at all each give the default skin.
TEST(HostSkin, OnlyValdruneExactlyIsTheValdruneSkin) {
    EXPECT_EQ(&HostSkin::Find("valdrune"), &HostSkin::Valdrune);
    for (const std::optional<std::string>& name :
         {std::optional<std::string>("Valdrune"), std::optional<std::string>("default"),
          std::optional<std::string>(""), std::optional<std::string>()})
        EXPECT_EQ(&HostSkin::Find(name), &HostSkin::Default);
}

}  // namespace
}  // namespace match3
