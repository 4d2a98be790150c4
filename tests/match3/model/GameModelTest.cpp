#include "match3/model/GameModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../service/user/FakeUserModel.h"
#include "analytics/Analytics.h"
#include "app/Platform.h"
#include "match3/engine/EngineConstants.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/jsapi/JSHost.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/push/Firebase.h"
#include "match3/service/save/BrowserPlayerStorage.h"
#include "match3/service/save/SharedObjectPlayerStorage.h"
#include "match3/service/user/LocalSession.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/JsonParser.h"
#include "support/FakePage.h"
#include "support/LogCapture.h"
#include "support/MemoryRecords.h"
#include "support/RecordingAnalytics.h"

namespace match3 {
namespace {

using kestrel::platform::LocalRecords;

class GameModelTest : public promise_testing::PromiseTest {
protected:
    GameModelTest() : previousRecords_(LocalRecords::install(&records)) {
        HostSession::Instance().target = &HostTarget::Web;
        kestrel::Analytics::Install(analytics);
        LocalSession::ResetSentForTesting();
        lua->openLibs();
        lua->loadString(
            "conflicts = 0\nfunction ReportLocalConflict() conflicts = conflicts + 1 end");
        lua->call(0, 0);
        auto storage = std::make_unique<testing::RecordingLocalAuth>();
        saved = &storage->saved;
        model = std::make_unique<GameModel>(lua, auth, SaveService::Settings{}, std::move(storage));
    }
    ~GameModelTest() override {
        model.reset();
        LocalSession::ResetSentForTesting();
        kestrel::Analytics::Install(nullptr);
        HostSession::Instance().target = nullptr;
        LocalRecords::install(previousRecords_);
    }

    std::shared_ptr<UserState> account(const char* uid) {
        return UserState::FromSharedObject(
            *model,
            kestrel::JsonParser::parse(std::string(R"({"uid":")") + uid + R"(","pkey":"k"})"));
    }
    double luaNumber(const char* global) {
        lua->getGlobal(global);
        const double value = lua->toValue(-1).asNumber();
        lua->setTop(lua->getTop() - 1);
        return value;
    }

    kestrel::testsupport::MemoryRecords records;
    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    AuthService auth{AuthService::Settings{}};
    std::vector<kestrel::Record>* saved = nullptr;
    std::unique_ptr<GameModel> model;

private:
    LocalRecords* previousRecords_;
};

TEST_F(GameModelTest, SetUserEndsThePreviousAccountAndStartsTheNext) {
    testing_support::LogCapture log;
    const auto first = account("u1");
    const auto second = account("u2");

    model->setUser(first);
    EXPECT_EQ(model->user(), first);
    EXPECT_TRUE(first->isActiveUser());
    EXPECT_EQ(saved->size(), 1u);
    ASSERT_TRUE(model->localSession()->sessionId());
    const std::string firstCapture = *model->localSession()->sessionId();

    model->setUser(second);
    EXPECT_FALSE(first->isActiveUser());
    EXPECT_TRUE(first->auth().isDisposed());
    EXPECT_TRUE(second->isActiveUser());
    EXPECT_EQ(saved->size(), 2u);
    ASSERT_TRUE(model->localSession()->sessionId());
    EXPECT_NE(*model->localSession()->sessionId(), firstCapture);

    model->setUser(nullptr);
    EXPECT_EQ(model->user(), nullptr);
    EXPECT_TRUE(second->auth().isDisposed());
    EXPECT_FALSE(model->localSession()->sessionId());

    EXPECT_EQ(analytics->lines, (std::vector<std::string>{"resetUser u1 {}", "resetUser u2 {}",
                                                          "resetUser null {}"}));
    std::vector<std::string> infos;
    for (const auto& line : log.at("info"))
        if (line.sender == "user")
            infos.push_back(line.text);
    EXPECT_EQ(infos, (std::vector<std::string>{"Set user to uid=u1", "Set user to uid=u2"}));
}

TEST_F(GameModelTest, TheCurrentAccountSetAgainIsKept) {
    const auto user = account("u1");
    model->setUser(user);
    model->setUser(user);
    EXPECT_TRUE(user->isActiveUser());
    EXPECT_FALSE(user->auth().isDisposed());
    EXPECT_EQ(saved->size(), 1u);
}

TEST_F(GameModelTest, TheModelEndsItsAccountWhenItGoes) {
    const auto user = account("u1");
    model->setUser(user);
    model.reset();
    EXPECT_FALSE(user->isActiveUser());
    EXPECT_TRUE(user->auth().isDisposed());
}

// The flows' logout ends the model's account, as setUser(null) would, and forgets the record.
TEST_F(GameModelTest, TheFlowsLogoutEndsTheModelsAccount) {
    const auto user = account("u1");
    model->setUser(user);
    model->userFlow().logoutUser();
    EXPECT_EQ(model->user(), nullptr);
    EXPECT_FALSE(user->isActiveUser());
    EXPECT_TRUE(user->auth().isDisposed());
}

TEST_F(GameModelTest, ALocalConflictOutsideAPageRunsTheScriptsReport) {
    testing_support::LogCapture log;
    model->reportLocalConflict();
    EXPECT_EQ(luaNumber("conflicts"), 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, "warning");
    EXPECT_EQ(log.lines[0].sender, "outofsync");
    EXPECT_EQ(log.lines[0].text, "Local reports out of sync");

    // Without the script's function the call fails inside its protection, logged.
    lua->loadString("ReportLocalConflict = nil");
    lua->call(0, 0);
    const int top = lua->getTop();
    model->reportLocalConflict();
    EXPECT_EQ(lua->getTop(), top);
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_NE(log.at("error")[0].text.find("local conflict"), std::string::npos);
}

TEST_F(GameModelTest, ALocalConflictInAPageReloadsItWithTheOutOfSyncReason) {
    testing_support::FakePage page;
    JSApi api{page};
    page.answer("reload", "null");
    JSHost::SetInstance(std::make_unique<JSHost>(api));
    model->reportLocalConflict();
    JSHost::SetInstance(nullptr);
    EXPECT_EQ(page.argsOf("reload"), std::vector<std::string>{"[\"out_of_sync\"]"});
    EXPECT_EQ(luaNumber("conflicts"), 0);
}

TEST_F(GameModelTest, ASecondCaptureMakesTheFirstModelReportAtItsNextCheck) {
    const auto user = account("u1");
    model->setUser(user);
    LocalSession other([] {});
    other.captureSession();
    frame(10000);
    EXPECT_EQ(luaNumber("conflicts"), 1);
    other.releaseCapture();
}

TEST_F(GameModelTest, WithoutTheLuaContextAConflictIsOnlyLogged) {
    lua.reset();
    testing_support::LogCapture log;
    model->reportLocalConflict();
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(GameModelTest, TheLocalSaveIsIsolatedPerPortalPage) {
    const struct {
        const HostTarget* target;
        const HostEmbed* embed;
        std::optional<std::string> isolation;
    } cases[] = {
        {&HostTarget::Web, &HostEmbed::MY, "my"},
        {&HostTarget::Web, &HostEmbed::OK, "ok"},
        {&HostTarget::Web, &HostEmbed::VK, "vk"},
        {&HostTarget::Web, &HostEmbed::Facebook, "fb"},
        {&HostTarget::Web, &HostEmbed::Poki, std::nullopt},
        {&HostTarget::AndroidApp, &HostEmbed::VK, std::nullopt},
        {&HostTarget::AndroidApp, &HostEmbed::GooglePlay, std::nullopt},
    };
    const HostEmbed* previous = HostSession::Instance().embedder;
    for (const auto& c : cases) {
        HostSession::Instance().target = c.target;
        HostSession::Instance().embedder = c.embed;
        EXPECT_EQ(GameModel::UserStoreIsolation(), c.isolation) << c.embed->id;
    }
    HostSession::Instance().embedder = previous;
    // In a page (the web build) the slots are the page's, elsewhere local records.
    if (kestrel::Platform::Current().isPlugin())
        EXPECT_TRUE(dynamic_cast<BrowserPlayerStorage*>(model->localSave()));
    else
        EXPECT_TRUE(dynamic_cast<SharedObjectPlayerStorage*>(model->localSave()));
}

TEST_F(GameModelTest, TheSaveReportsReachTheScripts) {
    lua->loadString(
        "calls = {}\n"
        "function ReportCloudConflict(...) calls[#calls + 1] = 'conflict ' .. select('#', ...) "
        "end\n"
        "function ReportCloudCommit(player) calls[#calls + 1] = 'commit ' .. player.levels['1'] "
        "end\n"
        "function ReloadPlayer(...) calls[#calls + 1] = 'reload ' .. select('#', ...) end");
    lua->call(0, 0);
    testing_support::LogCapture log;
    model->reportCloudConflict();
    model->reportCloudCommit(kestrel::JsonParser::parse(R"({"levels":{"1":3}})"));
    model->reloadPlayer();
    lua->loadString("return table.concat(calls, ' | ')");
    lua->call(0, 1);
    EXPECT_EQ(*lua->toString(-1), "conflict 0 | commit 3 | reload 0");
    lua->setTop(0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].sender, "outofsync");
    EXPECT_EQ(log.lines[0].text, "Cloud reports out of sync");
}

}  // namespace
}  // namespace match3

namespace match3 {
namespace {

// Each account made current reaches the push token sender: without a Firebase context the
// token query fails and is logged, once per account change.
TEST_F(GameModelTest, EveryAccountMadeCurrentReachesThePushTokenSender) {
    Firebase::SetInstanceForTesting(std::make_unique<Firebase>(nullptr));
    model.reset();
    model = std::make_unique<GameModel>(lua, auth, SaveService::Settings{}, nullptr);
    model->setUser(account("u1"));
    model->setUser(nullptr);
    frame(0);
    size_t errors = 0;
    for (const auto& line : log.at("trace"))
        errors += line.tmpl == "Firebase token error: $(err)" ? 1 : 0;
    EXPECT_EQ(errors, 2u);
    model.reset();
    Firebase::SetInstanceForTesting(nullptr);
}

TEST_F(GameModelTest, TheMYPagesPurchaseNoticesReachTheScriptsWhileAnAccountIsCurrent) {
    testing_support::FakePage page;
    JSApi api(page);
    MYConnection::SetInstance(std::make_unique<MYConnection>(&api));
    lua->loadString("notices = 0\nfunction OnMYUpdatePurchases() notices = notices + 1 end");
    lua->call(0, 0);
    page.callback("my_update_purchases");
    model.reset();
    model = std::make_unique<GameModel>(lua, auth, SaveService::Settings{}, nullptr);
    page.callback("my_update_purchases");
    model->setUser(account("u1"));
    page.callback("my_update_purchases");
    EXPECT_EQ(luaNumber("notices"), 1);
    model.reset();
    page.callback("my_update_purchases");
    EXPECT_EQ(luaNumber("notices"), 1);
    MYConnection::SetInstance(nullptr);
}

// The engine configuration of the tree as the module "game.config.engine".
class GameModelConstantsTest : public GameModelTest {
protected:
    GameModelConstantsTest() {
        std::string json;
        std::ifstream in(GEMVALE_TEST_DATA "/../../data/engine_constants.json", std::ios::binary);
        json.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        lua->push(kestrel::JsonParser::parse(json));
        lua->setGlobal("engine_config");
    }
    // What requiring the module gives (nil: it is not found).
    void module(const char* value) {
        lua->loadString(std::string("package.loaded['game.config.engine'] = ") + value);
        lua->call(0, 0);
    }
};

TEST_F(GameModelConstantsTest, ParsesTheModuleOnceUntilReset) {
    module("engine_config");
    const std::shared_ptr<const EngineConstants> first = model->engine_constants();
    ASSERT_TRUE(first);
    EXPECT_NE(first->SwapTime, EngineConstants::Unparsed);
    EXPECT_EQ(model->engine_constants(), first);
    model->resetEngineConstants();
    const std::shared_ptr<const EngineConstants> second = model->engine_constants();
    EXPECT_NE(second, first);
    // The record handed out before stays usable.
    EXPECT_EQ(first.use_count(), 1);
}

TEST_F(GameModelConstantsTest, AFailureRaisesAndCachesNothing) {
    const char* broken[] = {"nil", "{ Nothing = 1 }"};
    for (const char* body : broken) {
        module(body);
        EXPECT_ANY_THROW(model->engine_constants()) << body;
    }
    module("engine_config");
    EXPECT_TRUE(model->engine_constants());
}

}  // namespace
}  // namespace match3
