// The program a user starts (the launcher, the game application and its context, with the
// build's settings record) on each kind of host: the local account record it keeps, the
// address of every server client it makes and the application ids the auth client sends.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/EnvironmentConfig.h"
#include "app/Platform.h"
#include "config/DeveloperData.h"
#include "lua/LuaTestSupport.h"
#include "match3/app/GameLauncher.h"
#include "match3/app/GemvaleContext.h"
#include "match3/debug/DebugServer.h"
#include "match3/service/HostSession.h"
#include "match3/service/app/AppInvokeObserver.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/SharedObjectLocalAuth.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/push/PushSettings.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/vk/VKSocialService.h"
#include "match3/service/y8/Y8Profile.h"
#include "serialize/JsonParser.h"
#include "shell/ShellTestSupport.h"
#include "support/FakePage.h"
#include "support/MemoryRecords.h"
#include "updater/VersionChecker.h"

namespace match3 {
namespace {

using kestrel::Record;

std::shared_ptr<const kestrel::EnvironmentConfig> HostedProgramSettings() {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/env/settings.json");
    std::stringstream text;
    text << in.rdbuf();
    return std::make_shared<kestrel::EnvironmentConfig>(
        kestrel::EnvironmentConfig::FromJson(text.str()));
}

// Every process-wide client and network record back to what a fresh process has.
void ForgetHostedProgramServices() {
    AuthService::Instance().configure(AuthService::Settings{});
    GemvaleContext::SaveSettings() = SaveService::Settings{};
    InappService::Instance().configure(InappService::Settings{});
    VKSocialService::Instance().configure(VKSocialService::Settings{});
    for (PushSettingsService* push :
         {&VKPush::Instance(), &OKPush::Instance(), &MYPush::Instance()})
        push->configure("");
    DebugServer::Instance().configure("");
    FacebookAppInfo::Reset();
    VKAppInfo::ResetForTesting();
    OKAppInfo::ResetForTesting();
    MYAppInfo::SetInstance(nullptr);
    Y8AppInfo::SetInstance(nullptr);
}

class HostedProgramTest : public ::testing::Test {
protected:
    HostedProgramTest() {
        previousRecords_ = kestrel::platform::LocalRecords::install(&records);
        ForgetHostedProgramServices();
    }
    ~HostedProgramTest() override {
        launcher.reset();
        // The page services of a page run go with the page.
        const kestrel::Platform desktop = kestrel::Platform::Detect(Desktop);
        HostSession::Embed({}, {desktop, nullptr, kestrel::DeveloperData::Instance(), {}});
        AppInvokeObserver::ResetForTesting();
        kestrel::VersionChecker::Instance().resetForTesting();
        kestrel::shelltest::ResetProcessWide();
        ForgetHostedProgramServices();
        kestrel::platform::LocalRecords::install(previousRecords_);
    }

    static inline const kestrel::platform::SystemInfo Desktop{"Desktop", "Linux 6.1", "1.0", 96};
    static inline const kestrel::platform::SystemInfo WebPage{"PlugIn", "Linux 6.1", "1.0", 96};

    // The program on the page with these parameters (none: the desktop), through its first
    // frames.
    void start(const std::optional<Record>& pageParameters) {
        kestrel::HostDescription description;
        description.system = pageParameters ? WebPage : Desktop;
        description.web = pageParameters.has_value();
        description.stage = &host.stage();
        GameAppSettings settings{
            [] {
                auto fs = std::make_shared<kestrel::luatest::MemoryFileSystem>();
                fs->files["/scripts/startup.lua"] = kestrel::ByteArray::fromString(
                    "package.loaded['game.controller.app'] = {tick = function() end}");
                return fs;
            },
            pageParameters.value_or(Record{}), ""};
        settings.environment = HostedProgramSettings();
        if (pageParameters)
            settings.page = &page;
        launcher = std::make_unique<GameLauncher>(std::move(settings), description);
        host.setFrameHandler([this] { launcher->frameTick(); });
        for (int i = 0; i < 10; ++i)
            host.tick(16);
    }

    GameModel& model() { return *launcher->game().context().gameModel(); }

    kestrel::testsupport::MemoryRecords records;
    testing_support::FakePage page;
    kestrel::platform::HeadlessHost host;
    std::unique_ptr<GameLauncher> launcher;

private:
    kestrel::platform::LocalRecords* previousRecords_ = nullptr;
};

TEST_F(HostedProgramTest, EachHostKeepsItsOwnAccountRecordAndEveryClientHasItsSettings) {
    struct Case {
        const char* host;
        std::optional<Record> page;
        std::string record;
        // What the page receives with the record (none on the desktop).
        std::string pageIsolation;
        // The ids the auth client sends: Facebook, VK, OK, MY, Y8.
        std::vector<std::string> ids;
    };
    const std::vector<Case> cases = {
        {"VK page",
         Record{{"embed", "vk"}, {"vk_app", Record{{"app-id", "2000001"}}}},
         "gemvale/vk/user",
         "vk/",
         {"", "2000001", "", "", ""}},
        {"OK page",
         Record{{"embed", "ok"}, {"ok_app", Record{{"app-id", "300000000001"}}}},
         "gemvale/ok/user",
         "ok/",
         {"", "", "300000000001", "", ""}},
        {"MY page",
         Record{{"embed", "my"}, {"my_app", Record{{"app-id", "my-game"}}}},
         "gemvale/my/user",
         "my/",
         {"", "", "", "my-game", ""}},
        // The page's Facebook application, not the build's.
        {"Facebook page",
         Record{{"embed", "facebook"}, {"fb_app", Record{{"app-id", "500000000000005"}}}},
         "gemvale/fb/user",
         "fb/",
         {"500000000000005", "", "", "", ""}},
        {"Y8 page",
         Record{{"embed", "y8"}, {"y8_app", Record{{"app-id", "y8-game"}}}},
         "gemvale/user",
         "",
         {"", "", "", "", "y8-game"}},
        // The desktop's Facebook application is the build's; it has no page to tell.
        {"desktop", std::nullopt, "gemvale/user", "", {"100000000000000", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        ForgetHostedProgramServices();
        records.records.clear();
        for (const char* call : {"vk_query_profile", "ok_query_profile", "y8_get_player",
                                 "load_local_user", "store_local_user"})
            page.answerLater(call);
        const size_t pageCallsBefore = page.calls().size();
        start(c.page);
        ASSERT_NE(launcher->game().context().gameModel(), nullptr);

        // The account record: its name, the one record written, and the isolation the page is
        // given with it.
        auto* account = dynamic_cast<SharedObjectLocalAuth*>(model().localAuth());
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->recordName(), c.record);
        // Nothing stored yet: the page is asked for its copy.
        account->loadState();
        account->saveState(Record{{"uid", "u1"}, {"pkey", "k1"}});
        std::vector<std::string> written;
        for (const auto& [name, entries] : records.records)
            if (name.find("/user@") != std::string::npos)
                written.push_back(name);
        EXPECT_EQ(written, std::vector<std::string>{c.record + "@/"});
        std::vector<std::string> isolations;
        for (size_t i = pageCallsBefore; i < page.calls().size(); ++i) {
            const auto& call = page.calls()[i];
            if (call.name == "load_local_user" || call.name == "store_local_user") {
                const kestrel::Value args = kestrel::JsonParser::parse(call.argsJson);
                isolations.push_back(call.name + " " + args.asArray()->back().asString());
            }
        }
        if (c.page)
            EXPECT_EQ(isolations,
                      (std::vector<std::string>{"load_local_user " + c.pageIsolation,
                                                "store_local_user " + c.pageIsolation}));
        else
            EXPECT_TRUE(isolations.empty());

        // Every server client at the build's address.
        EXPECT_EQ(AuthService::Instance().settings().url, "https://game.example.test/api/auth");
        EXPECT_EQ(model().saveService().settings().url, "https://game.example.test/api/save");
        EXPECT_EQ(model().dailyService().settings().url, "https://game.example.test/api/daily");
        EXPECT_EQ(InappService::Instance().settings().url, "https://game.example.test/api/iap");
        EXPECT_EQ(VKSocialService::Instance().settings().url, "https://game.example.test/api/save");
        // The key is compared, never printed.
        const std::string& hashKey = VKSocialService::Instance().settings().hashKey;
        EXPECT_FALSE(hashKey.empty());
        EXPECT_TRUE(hashKey == HostedProgramSettings()->text("VK_SOCIAL_HASH_KEY"));
        for (PushSettingsService* push :
             {&VKPush::Instance(), &OKPush::Instance(), &MYPush::Instance()})
            EXPECT_EQ(push->url(), "https://game.example.test/api/push") << push->api();
        EXPECT_EQ(DebugServer::Instance().url(), "https://game.example.test/api/debug");

        // The ids the auth client sends, as the host gave them.
        const AuthService::AppIds ids = AuthService::Instance().appIds();
        EXPECT_EQ((std::vector<std::string>{ids.facebook, ids.vk, ids.ok, ids.my, ids.y8}), c.ids);
        launcher.reset();
        kestrel::shelltest::ResetProcessWide();
    }
}

}  // namespace
}  // namespace match3
