/*
 * Checks GameModel from the outside: tests make accounts current, report conflicts, failed logins
 * and ad clicks, or start sessions, then read the effects in the log, the analytics lines, Lua
 * globals and a fake page. The base fixture swaps in memory records, a recording analytics sink
 * and a script context before it builds the model, and takes the model down before it undoes them.
 * Host target, page bridge, Firebase and the session tracker are process-wide, so a test that sets
 * one has to clear it again. Where a model must see such an instance or a freshly reset tracker,
 * it is built again after the change.
 */
#include "match3/model/GameModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "../service/user/FakeUserModel.h"
#include "analytics/Analytics.h"
#include "app/Platform.h"
#include "app/Session.h"
#include "config/DeveloperData.h"
#include "match3/debug/CrashHandler.h"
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
    // previousRecords_ is declared last, so `records` is already constructed when its address is
    // installed here. The model is still null at this point and is made at the end of the body,
    // once the target, analytics and scripts are in place.
    GameModelTest() : previousRecords_(LocalRecords::install(&records)) {
        HostSession::Instance().target = &HostTarget::Web;
        kestrel::Analytics::Install(analytics);
        // This state is static and outlives a fixture, so it is cleared on both ends; otherwise a
        // test would start from what the one before it left.
        LocalSession::ResetSentForTesting();
        lua->openLibs();
        // loadString leaves the compiled chunk on the stack and call(0, 0) runs it without
        // arguments or results. The same pair is used wherever a test defines script globals.
        lua->loadString(
            "conflicts = 0\nfunction ReportLocalConflict() conflicts = conflicts + 1 end");
        lua->call(0, 0);
        auto storage = std::make_unique<testing::RecordingLocalAuth>();
        // Taken before the move, while the storage can still be named. The vector lives inside the
        // storage handed to the model, so `saved` must not be read once that model is gone, which
        // includes tests that build a second one.
        saved = &storage->saved;
        model = std::make_unique<GameModel>(lua, auth, SaveService::Settings{}, std::move(storage));
    }
    ~GameModelTest() override {
        // The model goes first because its end also ends the current account; the records and
        // analytics that this may touch are still installed then.
        model.reset();
        LocalSession::ResetSentForTesting();
        kestrel::Analytics::Install(nullptr);
        HostSession::Instance().target = nullptr;
        LocalRecords::install(previousRecords_);
    }

    // Builds an account that is not yet current; the caller passes it to setUser. The uid is
    // pasted into the JSON unescaped, so it must hold no quote or backslash: "u1" gives
    // {"uid":"u1","pkey":"k"}. It is made with the present model, so call this again after
    // replacing the model.
    std::shared_ptr<UserState> account(const char* uid) {
        return UserState::FromSharedObject(
            *model,
            kestrel::JsonParser::parse(std::string(R"({"uid":")") + uid + R"(","pkey":"k"})"));
    }
    // Reads a numeric global and drops the one slot it pushed, so the stack height is the same
    // before and after and tests that compare getTop() are not disturbed.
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
    // Null until the constructor body points it at the recording storage; one entry appears for
    // each account that becomes current.
    std::vector<kestrel::Record>* saved = nullptr;
    std::unique_ptr<GameModel> model;

private:
    LocalRecords* previousRecords_;
};

// The parts built so far in the places the later ones rely on: the flows after the save and
// the networks' sources, the local save after the flows (it takes their isolation word), the
// push token sender last.
TEST_F(GameModelTest, ThePartsAreMadeInTheirOrder) {
    // Copied into strings so that the comparison is by text and a failure prints the names.
    const std::vector<std::string> made(model->constructionOrder().begin(),
                                        model->constructionOrder().end());
    // The whole list is compared, so a part added, dropped or moved fails here. "saveService"
    // stands at index 8, "userFlow" at 12, "localSave" at 13 and "tokenSender" closes the list at
    // 18.
    EXPECT_EQ(made,
              (std::vector<std::string>{
                  "profileGenerator", "profileTranslator", "replaySubmit", "matchMaking",
                  "dailyService", "localSession", "matchProcessor", "authService", "saveService",
                  "friendsManager", "saveMerge", "userLoader", "userFlow", "localSave", "localAuth",
                  "lua", "avatars", "sessionHandler", "tokenSender"}));
}

TEST_F(GameModelTest, SetUserEndsThePreviousAccountAndStartsTheNext) {
    testing_support::LogCapture log;
    const auto first = account("u1");
    const auto second = account("u2");

    model->setUser(first);
    EXPECT_EQ(model->user(), first);
    EXPECT_TRUE(first->isActiveUser());
    EXPECT_EQ(saved->size(), 1u);
    ASSERT_TRUE(model->localSession()->sessionId());
    // Copied out, because the session's own id is replaced by the next setUser and the comparison
    // below needs the old one.
    const std::string firstCapture = *model->localSession()->sessionId();

    model->setUser(second);
    // The replaced account is more than inactive: its auth is disposed, so it cannot simply be
    // made current again. A new UserState is needed for that.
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

    // Three setUser calls give three lines. The change from u1 to u2 is a single reset to u2, with
    // no "null" line between them.
    EXPECT_EQ(analytics->lines, (std::vector<std::string>{"resetUser u1 {}", "resetUser u2 {}",
                                                          "resetUser null {}"}));
    // Other senders may log at info level too, so the lines are filtered by "user". The final
    // setUser(nullptr) adds none, which is why two texts are expected after three calls.
    std::vector<std::string> infos;
    for (const auto& line : log.at("info"))
        if (line.sender == "user")
            infos.push_back(line.text);
    EXPECT_EQ(infos, (std::vector<std::string>{"Set user to uid=u1", "Set user to uid=u2"}));
}

// With no account current, none made current still starts the analytics user over.
TEST_F(GameModelTest, NoAccountMadeCurrentWithNoneCurrentStillResetsTheAnalyticsUser) {
    model->setUser(nullptr);
    EXPECT_EQ(model->user(), nullptr);
    // Having no account is not written to the local storage; the analytics reset is the one effect
    // checked for here.
    EXPECT_TRUE(saved->empty());
    EXPECT_EQ(analytics->lines, std::vector<std::string>{"resetUser null {}"});
}

TEST_F(GameModelTest, TheCurrentAccountSetAgainIsKept) {
    const auto user = account("u1");
    model->setUser(user);
    // The same pointer again must count as no change. Ending the old account first would dispose
    // the auth of the very account that stays, and a second record would be saved.
    model->setUser(user);
    EXPECT_TRUE(user->isActiveUser());
    EXPECT_FALSE(user->auth().isDisposed());
    EXPECT_EQ(saved->size(), 1u);
}

TEST_F(GameModelTest, TheModelEndsItsAccountWhenItGoes) {
    const auto user = account("u1");
    model->setUser(user);
    // The test's own shared_ptr keeps the account alive past the model, so its state can still be
    // read below.
    model.reset();
    EXPECT_FALSE(user->isActiveUser());
    EXPECT_TRUE(user->auth().isDisposed());
}

// The flows' logout ends the model's account, as setUser(null) would, and forgets the record.
TEST_F(GameModelTest, TheFlowsLogoutEndsTheModelsAccount) {
    const auto user = account("u1");
    model->setUser(user);
    // Called on the flows and not on the model, so the null user below shows that the flows act on
    // the model's account and hold no separate one.
    model->userFlow().logoutUser();
    EXPECT_EQ(model->user(), nullptr);
    EXPECT_FALSE(user->isActiveUser());
    EXPECT_TRUE(user->auth().isDisposed());
}

TEST_F(GameModelTest, ALocalConflictOutsideAPageRunsTheScriptsReport) {
    testing_support::LogCapture log;
    // No JSHost instance is installed here, which is what makes this the branch outside a page.
    model->reportLocalConflict();
    EXPECT_EQ(luaNumber("conflicts"), 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, "warning");
    EXPECT_EQ(log.lines[0].sender, "outofsync");
    EXPECT_EQ(log.lines[0].text, "Local reports out of sync");

    // Without the script's function the call fails inside its protection, logged.
    lua->loadString("ReportLocalConflict = nil");
    lua->call(0, 0);
    // A failed protected call must also remove its error value. If it did not, every report
    // without a handler would leave the stack one slot higher.
    const int top = lua->getTop();
    model->reportLocalConflict();
    EXPECT_EQ(lua->getTop(), top);
    // The capture is still the one from the top of the test. The first report left just a warning
    // in it, so the single error belongs to the second.
    ASSERT_EQ(log.at("error").size(), 1u);
    EXPECT_NE(log.at("error")[0].text.find("local conflict"), std::string::npos);
}

TEST_F(GameModelTest, ALocalConflictInAPageReloadsItWithTheOutOfSyncReason) {
    testing_support::FakePage page;
    JSApi api{page};
    page.answer("reload", "null");
    // An installed JSHost is what the model takes for being in a page. It is removed again before
    // `api` and `page` go out of scope.
    JSHost::SetInstance(std::make_unique<JSHost>(api));
    model->reportLocalConflict();
    JSHost::SetInstance(nullptr);
    // The fake page keeps the arguments as JSON array text, hence the escaped quotes round the
    // reason.
    EXPECT_EQ(page.argsOf("reload"), std::vector<std::string>{"[\"out_of_sync\"]"});
    // The reload takes the place of the script's report: ReportLocalConflict is defined but not
    // run.
    EXPECT_EQ(luaNumber("conflicts"), 0);
}

TEST_F(GameModelTest, ASecondCaptureMakesTheFirstModelReportAtItsNextCheck) {
    const auto user = account("u1");
    model->setUser(user);
    // Plays a second tab over the same local records. Its own conflict callback is empty, so the
    // count below comes from the model alone.
    LocalSession other([] {});
    other.captureSession();
    // Capturing alone does not notify the first model; time has to pass until it checks again, and
    // then it reports once.
    frame(10000);
    EXPECT_EQ(luaNumber("conflicts"), 1);
    other.releaseCapture();
}

TEST_F(GameModelTest, WithoutTheLuaContextAConflictIsOnlyLogged) {
    // Drops the fixture's hold on the context. The one line expected is the out of sync warning:
    // an attempted call would have added an error line, as it does when the script function is
    // missing.
    lua.reset();
    testing_support::LogCapture log;
    model->reportLocalConflict();
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(GameModelTest, TheLocalSaveIsIsolatedPerPortalPage) {
    // The portal counts only together with the web target: VK gives "vk" on Web and nothing on
    // AndroidApp. Poki has no word of its own even on Web.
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
    // The fixture's destructor clears the target but not the embedder, so the embedder is put back
    // by hand.
    const HostEmbed* previous = HostSession::Instance().embedder;
    for (const auto& c : cases) {
        HostSession::Instance().target = c.target;
        HostSession::Instance().embedder = c.embed;
        EXPECT_EQ(GameModel::UserStoreIsolation(), c.isolation) << c.embed->id;
    }
    // The model's local save was made in the constructor, before this table ran, so the rows above
    // have no bearing on the type checked next.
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
    // The script counts arguments with select('#', ...), which would also count nils, so "conflict
    // 0" and "reload 0" prove that nothing is passed. The commit receives the save itself, whose
    // level key stays the text '1'.
    model->reportCloudConflict();
    model->reportCloudCommit(kestrel::JsonParser::parse(R"({"levels":{"1":3}})"));
    model->reloadPlayer();
    lua->loadString("return table.concat(calls, ' | ')");
    lua->call(0, 1);
    EXPECT_EQ(*lua->toString(-1), "conflict 0 | commit 3 | reload 0");
    lua->setTop(0);
    // Of the three reports only the conflict logs a line of its own; the other two go to the
    // scripts alone.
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
    // The fixture's model was made before this Firebase instance, so it is replaced by one built
    // afterwards. `saved` is dead from here on, since the storage went with the old model.
    model.reset();
    model = std::make_unique<GameModel>(lua, auth, SaveService::Settings{}, nullptr);
    model->setUser(account("u1"));
    model->setUser(nullptr);
    // The token query answers through a promise, so a frame is needed before its failure is
    // logged.
    frame(0);
    size_t errors = 0;
    // No capture is declared in this test: `log` is inherited, while other tests hide it with
    // their own. Matching the template instead of the text keeps the error's wording out of the
    // count.
    for (const auto& line : log.at("trace"))
        errors += line.tmpl == "Firebase token error: $(err)" ? 1 : 0;
    // One for u1 and one for the change to no account, which reaches the sender as well.
    EXPECT_EQ(errors, 2u);
    model.reset();
    Firebase::SetInstanceForTesting(nullptr);
}

TEST_F(GameModelTest, TheMYPagesPurchaseNoticesReachTheScriptsWhileAnAccountIsCurrent) {
    testing_support::FakePage page;
    JSApi api(page);
    // The connection must exist before the model that is to listen to it. The page then calls back
    // four times: to the model made too early, to the new one without an account, with u1 current,
    // and after the model's end. Only the third is counted.
    MYConnection::SetInstance(std::make_unique<MYConnection>(&api));
    lua->loadString("notices = 0\nfunction OnMYUpdatePurchases() notices = notices + 1 end");
    lua->call(0, 0);
    page.callback("my_update_purchases");
    model.reset();
    model = std::make_unique<GameModel>(lua, auth, SaveService::Settings{}, nullptr);
    page.callback("my_update_purchases");
    // Asserted, because back() on an empty list is undefined.
    ASSERT_FALSE(model->friendsManager().keys().empty());
    EXPECT_EQ(model->friendsManager().keys().back(), "my");
    model->setUser(account("u1"));
    page.callback("my_update_purchases");
    EXPECT_EQ(luaNumber("notices"), 1);
    model.reset();
    page.callback("my_update_purchases");
    EXPECT_EQ(luaNumber("notices"), 1);
    MYConnection::SetInstance(nullptr);
}

// What a label of a protected call logs when the scripts lack the global or it fails.
std::vector<std::string> LuaErrors(const testing_support::LogCapture& log) {
    std::vector<std::string> out;
    // Keeps the label and cuts the Lua message: "Lua error in reload player: ..." becomes "Lua
    // error in reload player". A text without a colon stays whole, as substr up to npos takes
    // everything.
    for (const auto& line : log.at("error"))
        if (line.sender == "lua")
            out.push_back(line.text.substr(0, line.text.find(':')));
    return out;
}

TEST_F(GameModelTest, MissingReportGlobalsAreLoggedUnderTheirLabels) {
    testing_support::LogCapture log;
    const int top = lua->getTop();
    model->reportCloudConflict();
    model->reportCloudCommit(kestrel::JsonParser::parse("{}"));
    model->reloadPlayer();
    model->reportAdClick("inter");
    // Four failed calls in a row must leave the stack where it was.
    EXPECT_EQ(lua->getTop(), top);
    EXPECT_EQ(LuaErrors(log), (std::vector<std::string>{
                                  "Lua error in cloud conflict", "Lua error in cloud commit",
                                  "Lua error in reload player", "Lua error in report ad click"}));
}

TEST_F(GameModelTest, AnAdClickReachesTheScriptsWithItsKind) {
    // The semicolon after each kind keeps the calls apart, so the final text shows their order as
    // well as their arguments.
    lua->loadString("clicks = ''\nfunction ReportAdClick(kind) clicks = clicks .. kind .. ';' end");
    lua->call(0, 0);
    model->reportAdClick("rewarded");
    model->reportAdClick("inter");
    lua->getGlobal("clicks");
    EXPECT_EQ(*lua->toString(-1), "rewarded;inter;");
    lua->setTop(0);
}

// A failed first login: in a page it reloads, on VK after a crash report that carries no page
// parameter; outside a page it is only logged.
TEST_F(GameModelTest, AFailedFirstLoginReloadsThePageOrIsLogged) {
    const struct {
        bool page;
        const HostEmbed* embed;
        std::vector<std::string> reports;
    } cases[] = {
        {true, &HostEmbed::VK, {"vk first login failed"}},
        {true, &HostEmbed::OK, {}},
        {true, &HostEmbed::Poki, {}},
        {false, &HostEmbed::VK, {}},
    };
    const HostEmbed* previous = HostSession::Instance().embedder;
    for (const auto& c : cases) {
        // Page and bridge are made anew for each row, so the call counts below start from zero.
        testing_support::FakePage page;
        JSApi api{page};
        page.answer("reload", "null");
        page.answer("vk_log_credentials", "null");
        if (c.page)
            JSHost::SetInstance(std::make_unique<JSHost>(api));
        HostSession::Instance().embedder = c.embed;
        // Crash reports are kept process-wide; without this a row would also see the report of the
        // one before.
        CrashHandler::clear();
        testing_support::LogCapture log;
        model->reportAuthFailed();
        // Removed before the checks, since an ASSERT below may leave the test and the page ends
        // with this iteration.
        JSHost::SetInstance(nullptr);
        EXPECT_EQ(CrashHandler::reports(), c.reports) << c.embed->id;
        if (c.page) {
            EXPECT_EQ(page.argsOf("reload"), std::vector<std::string>{"[\"first_login_failed\"]"})
                << c.embed->id;
            // Only a developer build has the VK page log its login parameters, on its own.
            const bool logged = kestrel::DeveloperData::DeveloperBuild && c.embed == &HostEmbed::VK;
            EXPECT_EQ(page.argsOf("vk_log_credentials").size(), logged ? 1u : 0u) << c.embed->id;
            // The total is checked too, so no other page call can slip in: the reload alone makes
            // 1, with the credentials call 2.
            EXPECT_EQ(page.calls().size(), logged ? 2u : 1u) << c.embed->id;
            EXPECT_TRUE(log.at("error").empty()) << c.embed->id;
        } else {
            ASSERT_EQ(log.at("error").size(), 1u);
            EXPECT_EQ(log.at("error")[0].sender, "model");
            EXPECT_EQ(log.at("error")[0].text, "User loading failed!");
        }
    }
    CrashHandler::clear();
    HostSession::Instance().embedder = previous;
}

class GameModelSessionTest : public GameModelTest {
protected:
    // The tracker starts over without listeners, so the model is made again after it.
    GameModelSessionTest() {
        kestrel::Session::Instance().resetForTesting();
        // The new model is complete before the assignment destroys the old one, so two exist for a
        // moment.
        model = std::make_unique<GameModel>(lua, auth, SaveService::Settings{}, nullptr);
    }
    // Runs before the base destructor, whose own model.reset() then finds null. The model leaves
    // first so that the tracker is reset with no model listening.
    ~GameModelSessionTest() override {
        model.reset();
        kestrel::Session::Instance().resetForTesting();
    }
    // Defines a handler that adds one per call plus one per argument, so a value of 1 means a
    // single call with no arguments.
    void define() {
        lua->loadString(
            "resets = 0\nfunction OnSessionReset(...) resets = resets + 1 + "
            "select('#', ...) end");
        lua->call(0, 0);
    }
};

TEST_F(GameModelSessionTest, ANewSessionRunsTheScriptsHandlerOnlyWhenDefined) {
    testing_support::LogCapture log;
    kestrel::Session::Instance().resetSession();
    // Unlike the report functions, a missing OnSessionReset is normal and must not be logged as a
    // Lua error.
    EXPECT_TRUE(log.at("error").empty());
    define();
    kestrel::Session::Instance().resetSession();
    EXPECT_EQ(luaNumber("resets"), 1);
}

TEST_F(GameModelSessionTest, AModelMadeDuringASessionHearsItOnceAtTheNextDrain) {
    define();
    kestrel::Session::Instance().resetSession();
    // The count of 1 came from the fixture's model. The new one does not call the scripts from its
    // constructor; it catches up at the first frame, making 2, and the second frame adds nothing.
    model = std::make_unique<GameModel>(lua, auth, SaveService::Settings{}, nullptr);
    EXPECT_EQ(luaNumber("resets"), 1);
    frame(0);
    EXPECT_EQ(luaNumber("resets"), 2);
    frame(0);
    EXPECT_EQ(luaNumber("resets"), 2);
}

TEST_F(GameModelSessionTest, AfterAResetOrAReloadTheOldModelCallsNothing) {
    define();
    const auto user = account("u1");
    model->setUser(user);
    // reset() ends the account and stops listening while the object itself lives on, so the
    // handler stays at 0.
    model->reset();
    EXPECT_EQ(model->user(), nullptr);
    EXPECT_TRUE(user->auth().isDisposed());
    kestrel::Session::Instance().resetSession();
    EXPECT_EQ(luaNumber("resets"), 0);

    // A model whose context was disposed by a reload is never heard again either.
    model = std::make_unique<GameModel>(lua, auth, SaveService::Settings{}, nullptr);
    auto old = std::make_shared<kestrel::LuaContext>("old");
    old->openLibs();
    // The handler raises, so any call into the old context would show up as an error in the log.
    old->loadString("function OnSessionReset() error('the old run was called') end");
    old->call(0, 0);
    GameModel stale(old, auth, SaveService::Settings{}, nullptr);
    // The context is disposed but `old` still holds it, and `stale` is alive too. The single reset
    // counted below therefore comes from the model over `lua`.
    old->disposeContext();
    testing_support::LogCapture log;
    kestrel::Session::Instance().resetSession();
    EXPECT_EQ(luaNumber("resets"), 1);
    EXPECT_TRUE(log.at("error").empty());
}

// The engine configuration of the tree as the module "game.config.engine".
class GameModelConstantsTest : public GameModelTest {
protected:
    // Reads the real configuration, in binary so no line end is changed, and leaves it as the Lua
    // global engine_config for module() to name.
    GameModelConstantsTest() {
        std::string json;
        std::ifstream in(GEMVALE_TEST_DATA "/../../data/engine_constants.json", std::ios::binary);
        json.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        lua->push(kestrel::JsonParser::parse(json));
        lua->setGlobal("engine_config");
    }
    // What requiring the module gives (nil: it is not found).
    void module(const char* value) {
        // `value` is pasted in as a Lua expression, so it can be a global's name, "nil" or a table
        // literal. require returns what package.loaded holds without searching; nil there sends it
        // searching.
        lua->loadString(std::string("package.loaded['game.config.engine'] = ") + value);
        lua->call(0, 0);
    }
};

TEST_F(GameModelConstantsTest, ParsesTheModuleOnceUntilReset) {
    module("engine_config");
    const std::shared_ptr<const EngineConstants> first = model->engine_constants();
    ASSERT_TRUE(first);
    // Unparsed is the mark of a field that was never filled in, so a differing value shows that
    // the configuration was really read.
    EXPECT_NE(first->SwapTime, EngineConstants::Unparsed);
    EXPECT_EQ(model->engine_constants(), first);
    model->reset();
    const std::shared_ptr<const EngineConstants> second = model->engine_constants();
    // `first` is still held, so its address cannot be reused and the two pointers differ only if
    // the module was parsed again.
    EXPECT_NE(second, first);
    // The record handed out before stays usable.
    EXPECT_EQ(first.use_count(), 1);
}

TEST_F(GameModelConstantsTest, AFailureRaisesAndCachesNothing) {
    // Two ways to fail: the module cannot be found, or it gives a table without the expected
    // fields.
    const char* broken[] = {"nil", "{ Nothing = 1 }"};
    for (const char* body : broken) {
        module(body);
        EXPECT_ANY_THROW(model->engine_constants()) << body;
    }
    // There is no reset() between the failures and this call, so success here shows that a failure
    // is not remembered.
    module("engine_config");
    EXPECT_TRUE(model->engine_constants());
}

}  // namespace
}  // namespace match3
