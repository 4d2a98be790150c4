// The scripts' account, login, save and session functions of "core.game.model" over the fake
// auth and save services: what each passes on, what it gives back to Lua and the texts of its
// failures.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../service/user/FakeUserModel.h"
#include "ModelModulePreload.h"
#include "app/Session.h"
#include "data/Base64.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/auth/ResultObject.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/facebook/IFacebookConnection.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/ok/OKConnectResponse.h"
#include "match3/service/save/CloudSaver.h"
#include "match3/service/save/DeviceID.h"
#include "match3/service/save/FetchResult.h"
#include "match3/service/save/Save.h"
#include "match3/service/save/SavePublic.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/social/LuaSocialProfileTypes.h"
#include "match3/service/user/LocalSession.h"
#include "match3/service/user/UserState.h"
#include "match3/service/utils/RetryWithNetwork.h"
#include "net/HttpTestSupport.h"
#include "serialize/JsonParser.h"
#include "support/CredentialLogGuard.h"
#include "support/FakePage.h"
#include "support/FakeSaveServer.h"
#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::platform::LocalRecords;

// The account the fake auth server knows from SetUp on. kOther is added by the tests that need a
// second account.
constexpr const char* kUid = "3333333333333333333333333333333333333333";
// Registered with the credential guard in SetUp, like the other secrets used here.
constexpr const char* kKey = "fixture-accounts-key-7e21";
constexpr const char* kOther = "4444444444444444444444444444444444444444";

// show(...) writes the values a call gave: userdata by class, tables as "table"; run(f) calls
// f in a coroutine and keeps what it gave in `result`. The merge rules are the game's: a save
// that has at least the stars of the other on every level wins.
constexpr const char* kScripts = R"(
function show(...)
    local out = {}
    for i = 1, select('#', ...) do
        local v = select(i, ...)
        if type(v) == 'userdata' then out[#out + 1] = class(v)
        elseif type(v) == 'table' then out[#out + 1] = 'table'
        else out[#out + 1] = tostring(v) end
    end
    return table.concat(out, ' ')
end
function run(f) result = nil async(function() result = show(f()) end) end
local function covers(a, b)
    for level, stars in pairs(b.levels) do
        if (a.levels[level] or 0) < stars then return false end
    end
    return true
end
ctrl = { player = { get_merge_direction = function(kind, mine, their)
    if covers(mine, their) then return "mine", "the local save has everything" end
    if covers(their, mine) then return "their", "the remote save has everything" end
    return "unknown", "both saves have progress of their own"
end } }
model = { merge = { merge_data = function(kind, base, other) return false end } }
function MergeUserSelect(kind, mine, their, callback) choose = callback end
conflicts = 0
function ReportLocalConflict() conflicts = conflicts + 1 end
cloudConflicts = 0
function ReportCloudConflict() cloudConflicts = cloudConflicts + 1 end
resets = 0
function OnSessionReset() resets = resets + 1 end
reloads = 0
function ReloadPlayer() reloads = reloads + 1 end
commits = 0
function ReportCloudCommit(player) commits = commits + 1 end
)";

// A Facebook connection whose profile is the test's (none at first).
class ScriptedFacebook : public IFacebookConnection {
public:
    // Reads `profile` at the time of the call, so a test can set it later. A missing profile
    // resolves with null instead of rejecting, which leaves it to the login to turn that into an
    // error.
    PromisePtr queryProfile() override {
        return Promise::Resolve(profile ? Value(profile) : Value(nullptr));
    }
    // Login, invitations, friends and permissions all end in queryProfile, so setting `profile`
    // steers every one of them.
    PromisePtr login() override { return queryProfile(); }
    PromisePtr inviteFriends(const std::vector<std::string>&) override { return login(); }
    bool logout() override { return true; }
    PromisePtr queryFriends() override { return login(); }
    // The listener is not kept: this connection never raises events of its own.
    void listen(IFacebookListener*) override {}
    PromisePtr loginWithPermissions(const std::vector<std::string>&, bool) override {
        return login();
    }
    std::shared_ptr<FacebookOwnProfile> profile;
};

// Runs the Lua module against a real GameModel whose auth and save requests go to local fake
// servers. Scripts reach the module as the global `gm`, and calls that suspend go through wait()
// or run(). Tests look at both sides: what Lua got back, and what the model or the servers now
// hold.
class LuaGameModelAccountsTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        // The base may skip the test, and then nothing below is installed. TearDown makes the same
        // check so that it does not undo what was never done.
        if (IsSkipped())
            return;
        previousRecords_ = LocalRecords::install(&records);
        // The whole host session is copied, so tests may set target and embedder freely and leave
        // the restoring to TearDown.
        saved_ = HostSession::Instance();
        HostSession::Instance().target = &HostTarget::DesktopApp;
        RetryWithNetwork::ResetForTesting();
        LocalSession::ResetSentForTesting();
        DeviceID::ResetForTesting();
        // There may be no guard, in which case the loop is passed over. The secrets are registered
        // before any request is made that could bring them into the log.
        if (auto* guard = testing_support::CredentialLogGuard::Current())
            for (const char* secret : {kKey, "other-key", "access-f1"})
                guard->registerSecret(secret);
        fake = std::make_unique<testing_support::FakeSaveServer>();
        fake->auth.addAccount(kUid, kKey);
        // The service is a member and is built before the server's address is known, so it gets
        // its settings here, still ahead of the model that uses it.
        auth.configure(AuthService::Settings::Fixed(fake->auth.url(), {"app", "", "", "", ""}));
        lua->openLibs();
        kestrel::luatest::Eval(*lua, kScripts);
        game = std::make_unique<GameModel>(lua, auth, SaveService::Settings{fake->url()},
                                           std::make_unique<testing::RecordingLocalAuth>());
        // The module is given a function and not a pointer, so it looks up the current `game` at
        // each use.
        modeltest::PreloadModelModule(
            *lua, std::make_shared<LuaGameModelModule>(
                      LuaGameModelModule::MatchServices{},
                      LuaGameModelModule::ModelServices{[this] { return game.get(); }, {}}));
        // require leaves the module table on the stack, and setGlobal takes it off again under the
        // short name the tests use.
        lua->require(LuaGameModelModule::Name, 1);
        lua->setGlobal("gm");
        // Makes the Facebook profile type known to Lua, so that global("fbp", ...) can hand one to
        // the scripts.
        LuaSocialProfileTypes::RegisterProfile(*lua, FacebookOwnProfile::ClassName);
    }
    void TearDown() override {
        if (IsSkipped())
            return;
        // Clears the last result and collects, so that userdata the scripts no longer reach is
        // released while the model and the server still exist.
        eval("result = nil; collectgarbage()");
        // The scripts' accounts go with their context, before the model they were made with;
        // then what the accounts' ends cancelled settles, letting go of what it holds.
        lua->disposeContext();
        game.reset();
        // Cancelled promises settle over several frames, one continuation letting go of the next,
        // so a single frame would not be enough to rely on.
        for (int i = 0; i < 3; ++i)
            frame(0);
        fake.reset();
        // Requests may still be open when the server ends; the client is run until none is active,
        // so none carries over into the next test.
        runUntil([&] { return client.active() == 0; });
        FacebookManager::ResetInstance();
        FacebookAppInfo::Reset();
        JSApi::SetInstance(nullptr);
        kestrel::Session::Instance().resetForTesting();
        DeviceID::ResetForTesting();
        HostSession::Instance() = saved_;
        LocalRecords::install(previousRecords_);
    }

    // Runs a chunk in the fixture's context and gives back what it returns. It does not wait: a
    // function that suspends needs run() or wait().
    Value eval(const std::string& source) { return kestrel::luatest::Eval(*lua, source); }
    std::string errorOf(const std::string& source) {
        return kestrel::luatest::ErrorOf(*lua, source);
    }
    // What the call gave once its coroutine resumed, written by show().
    std::string wait(const std::string& call, double seconds = 60) {
        // run() joins all values of the call with spaces: true and nil come back as "true nil",
        // userdata as its class name, a table as "table". Expectations therefore compare one text
        // that covers success flag, value and error alike.
        eval("run(function() return " + call + " end)");
        // The limit counts on the test host's clock, so the default of 60 seconds is 60000 ms
        // there.
        const int64_t until = host.clock().nowMs() + static_cast<int64_t>(seconds * 1000);
        runUntil(
            [&] { return !eval("return result").isNullish() || host.clock().nowMs() >= until; });
        const Value v = eval("return result");
        // show() always gives a string, so anything else means the coroutine never came back; the
        // marker makes that readable in a failure.
        return v.isString() ? v.asString() : "<not resumed>";
    }
    // The fixture's account, made current, with a token the server accepts.
    std::shared_ptr<UserState> signIn() {
        // Every call makes a new UserState for kUid, so a second signIn also ends the account that
        // was current. The token is issued by the fake server, which spares the tests a login of
        // their own.
        auto user = UserState::FromSharedObject(
            *game, Record{{"uid", kUid}, {"pkey", kKey}, {"token", fake->auth.issueToken(kUid)}});
        game->setUser(user);
        return user;
    }
    void global(const char* name, const std::shared_ptr<kestrel::Object>& object) {
        // Lua and the test share the object: a change made in C++ afterwards is seen by the
        // scripts.
        lua->pushObject(object);
        lua->setGlobal(name);
    }
    // Save bytes as the cloud keeps them.
    static std::string CloudData(const char* json) {
        // The serialized save is Base64 text in the cloud. A snapshot's own data field takes the
        // bytes without that step, as the merge test below does.
        return kestrel::Base64::encode(
            SaveSerializer::SerializeObject(kestrel::JsonParser::parse(json)));
    }

    kestrel::testsupport::MemoryRecords records;
    std::unique_ptr<testing_support::FakeSaveServer> fake;
    AuthService auth{AuthService::Settings{}};
    // Shared, because the model is handed this same context; TearDown disposes it explicitly and
    // does not wait for the last holder.
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    std::unique_ptr<GameModel> game;

private:
    LocalRecords* previousRecords_ = nullptr;
    HostSession saved_;
};

// Every function of the account raises before it suspends, so nothing reaches a server;
// CheckMerge resumes with false instead, IsInteractiveCloudMergeRequired answers false.
TEST_F(LuaGameModelAccountsTest, WithoutAnAccountTheAccountsFunctionsRaise) {
    // ConsumePatch(nil) is listed on purpose: it must complain about the account, not the patch,
    // so the account is checked before the arguments. With an account signed in, the same call
    // reports the missing patch.
    const char* const calls[] = {
        "GetUID()",          "GetDefaultProfile()", "GetFacebookAuth()",         "UpdateUserInfo()",
        "QueryAuthToken()",  "GenerateTempkey()",   "GetPlayerData()",           "SavePlayer({})",
        "ForceServerSave()", "ServerSave(5)",       "PerformInteractiveMerge()", "FetchCloudSave()",
        "GetPatch()",        "ConsumePatch(nil)",   "SavePublicPlayerData({})",
    };
    for (const char* call : calls) {
        // The function name is what stands before the parenthesis: "ServerSave(5)" gives
        // "ServerSave", which the message has to carry.
        const std::string name = std::string(call).substr(0, std::string(call).find('('));
        EXPECT_THAT(
            errorOf(std::string("gm.") + call),
            ::testing::HasSubstr("core.game.model." + name + ": there is no current account"))
            << call;
        // In a coroutine too, before it waits.
        EXPECT_EQ(eval(std::string("local co = coroutine.create(function() return gm.") + call +
                       " end) local ok, e = coroutine.resume(co) return tostring(ok) .. ' ' .. "
                       "tostring(e):match('there is no current account')"),
                  Value("false there is no current account"))
            << call;
    }
    EXPECT_EQ(eval("return gm.IsInteractiveCloudMergeRequired()"), Value(false));
    EXPECT_EQ(wait("gm.CheckMerge()"), "false no current account");
    // Neither the save server nor the auth server was contacted by any call above, CheckMerge
    // included.
    EXPECT_TRUE(fake->calls().empty());
    EXPECT_TRUE(fake->auth.calls().empty());
}

TEST_F(LuaGameModelAccountsTest, SessionAndHostSignals) {
    // The model's handler calls OnSessionReset before ResetSession returns.
    EXPECT_EQ(eval("gm.ResetSession() return resets"), Value(1));
    EXPECT_EQ(eval("return gm.GetLastSessionUnexpectedExit()"), Value(false));
    EXPECT_EQ(eval("return gm.IsSessionLost()"), Value(false));
    EXPECT_EQ(eval("return gm.NeedsRestart()"), Value(false));
    // Without the page bridge the page calls do nothing; with it they reach the page.
    eval("gm.HappyTime() gm.SetPlaying(true)");
    testing_support::FakePage page;
    // Answers are set up before the bridge is installed, so the calls find them ready.
    page.answer("happy_time", "null");
    page.answer("set_playing", "null");
    JSApi::SetInstance(std::make_unique<JSApi>(page));
    eval("gm.HappyTime() gm.SetPlaying(true) gm.SetPlaying(false)");
    // One entry, although HappyTime was called twice: the call made without a bridge was dropped,
    // not kept for later.
    EXPECT_EQ(page.argsOf("happy_time"), std::vector<std::string>{"[]"});
    EXPECT_EQ(page.argsOf("set_playing"), (std::vector<std::string>{"[true]", "[false]"}));
    JSApi::SetInstance(nullptr);

    // The four portals listed first refuse a new user; Yandex, Poki and having no portal at all
    // allow one.
    const struct {
        const HostEmbed* embed;
        bool allowed;
    } embeds[] = {{&HostEmbed::Facebook, false},
                  {&HostEmbed::VK, false},
                  {&HostEmbed::OK, false},
                  {&HostEmbed::MY, false},
                  {&HostEmbed::Yandex, true},
                  {&HostEmbed::Poki, true},
                  {nullptr, true}};
    for (const auto& e : embeds) {
        // Not restored here, since TearDown copies the saved host session back.
        HostSession::Instance().embedder = e.embed;
        EXPECT_EQ(eval("return gm.IsNewUserAllowed()"), Value(e.allowed))
            << (e.embed ? e.embed->id : "none");
    }
}

TEST_F(LuaGameModelAccountsTest, LoginsMakeTheirAccountCurrent) {
    // No local record: no account; then a new device account.
    EXPECT_EQ(wait("gm.LoadUser()"), "true false");
    EXPECT_EQ(wait("gm.CreateUser()"), "true true");
    ASSERT_TRUE(game->user());
    // Copied out, because the account is ended below and its uid is compared again after LoadUser.
    const std::string created = game->user()->getUID();
    EXPECT_EQ(eval("return gm.GetUID()"), Value(created));
    // The next start finds it in the local account record.
    eval("gm.SetUser(nil)");
    // SetUser(nil) ends the current account but leaves its local record, so the same uid is found
    // again. ResetUser, in the Facebook test below, removes the record as well.
    EXPECT_EQ(wait("gm.LoadUser()"), "true true");
    EXPECT_EQ(eval("return gm.GetUID()"), Value(created));

    EXPECT_EQ(wait(std::string("gm.LoginWithPKey('") + kUid + "', '" + kKey + "')"), "true true");
    EXPECT_EQ(eval("return gm.GetUID()"), Value(kUid));
    // A one-time key of the current account logs it in again.
    const std::string tempkey = wait("gm.GenerateTempkey()");
    // rfind with position 0 tests for a prefix. Asserted, since the next line cuts the five
    // characters of "true " off to get the bare key.
    ASSERT_EQ(tempkey.rfind("true tempkey-", 0), 0u) << tempkey;
    EXPECT_EQ(wait("gm.LoginTempkey('" + tempkey.substr(5) + "')"), "true true");
    EXPECT_EQ(game->user()->getUID(), kUid);
    // An unknown key gives no account and ends the one that was current.
    EXPECT_EQ(wait("gm.LoginTempkey('tempkey-unknown')"), "true false");
    // An answer without an account is a success for the call ("true false") and replaces the
    // current account by none. A login that fails gives "false" and a reason, and leaves the
    // account alone, as checked further down.
    EXPECT_EQ(game->user(), nullptr);

    eval("token = '" + fake->auth.issueToken(kUid) + "'");
    EXPECT_EQ(wait("gm.LoginWithToken(token)"), "true true");
    // A failed login leaves the current account.
    fake->auth.refuse("login_pkey", testing_support::ScriptedService::Code("server_busy"), 3);
    // The server is set to answer busy three times and the login retries until it gives up, so the
    // reason is the retry count and not the key 'wrong'.
    EXPECT_EQ(wait(std::string("gm.LoginWithPKey('") + kUid + "', 'wrong')"),
              "false retries count exceeded");
    EXPECT_EQ(game->user()->getUID(), kUid);
    EXPECT_THAT(errorOf("gm.LoginTempkey()"),
                ::testing::HasSubstr("core.game.model.LoginTempkey: the temporary key must be a "
                                     "text, not nil"));
}

TEST_F(LuaGameModelAccountsTest, AFacebookLoginWithoutAProfileKeepsTheAccount) {
    auto facebook = std::make_shared<ScriptedFacebook>();
    // The connection starts without a profile, so the first login has nothing to send to the
    // server.
    FacebookManager::InitializeInstance(facebook);
    signIn();
    EXPECT_EQ(wait("gm.LoginFB(false)"), "false no fb profile");
    EXPECT_EQ(game->user()->getUID(), kUid);
    EXPECT_THAT(errorOf("gm.LoginFBWithProfile(nil)"),
                ::testing::HasSubstr("expected self to be FacebookOwnProfile"));

    // The manager holds this same connection, so setting the profile here takes effect without
    // initializing it again.
    facebook->profile = std::make_shared<FacebookOwnProfile>("f1", "access-f1", "Ann");
    fake->auth.addAccount(kOther, "other-key");
    // Ties the Facebook access token to kOther, so a successful login is visible as a change of
    // uid away from kUid.
    fake->auth.addIdentity("login_fb", "access-f1", kOther);
    global("fbp", facebook->profile);
    EXPECT_EQ(wait("gm.LoginFBWithProfile(fbp)"), "true true");
    EXPECT_EQ(game->user()->getUID(), kOther);
    // Back to kUid first; otherwise the login below would find kOther already current and prove
    // nothing.
    signIn();
    EXPECT_EQ(wait("gm.LoginFB(false)"), "true true");
    EXPECT_EQ(game->user()->getUID(), kOther);
    // The default profile is put together from the Facebook identity: id "f1" and name "Ann" give
    // the nickname "fb:f1:Ann" and the avatar "fb:f1".
    EXPECT_EQ(eval("local p = gm.GetDefaultProfile() return p.nickname .. ' ' .. p.avatar"),
              Value("fb:f1:Ann fb:f1"));
}

// The account assembled step by step: local record, refresh, local save, cloud read, merge.
TEST_F(LuaGameModelAccountsTest, AnAccountAssembledStepByStep) {
    // No local record yet: the call succeeds with nil. signIn then makes an account current, which
    // writes the record that the next call reads.
    EXPECT_EQ(wait("gm.LoadLocalUser()"), "true nil");
    signIn();
    eval("user = nil");
    EXPECT_EQ(wait("gm.LoadLocalUser()"), "true match3::UserState");
    // wait() gives back text only, so where the object itself is needed the coroutine stores it in
    // a global and the test runs until `result` is set.
    eval("run(function() local ok, u = gm.LoadLocalUser() user = u return ok end)");
    runUntil([&] { return !eval("return result").isNullish(); });
    EXPECT_EQ(eval("return user:getUID()"), Value(kUid));
    // nil is passed through as nil, so the steps can be chained when no local account was found.
    EXPECT_EQ(wait("gm.TryUpdateUserInfo(nil)"), "true nil");
    EXPECT_EQ(wait("gm.TryUpdateUserInfo(user)"), "true match3::UserState");
    EXPECT_EQ(eval("return gm.HasUserProvider(user)"), Value(false));

    // Even without an account there is a snapshot object to go on with, not nil.
    EXPECT_EQ(wait("gm.LoadLocalSave(nil)"), "true match3::PlayerStateSnapshot");
    eval("run(function() local ok, s = gm.LoadLocalSave(user) snap = s return s:isEmpty() end)");
    runUntil([&] { return !eval("return result").isNullish(); });
    EXPECT_EQ(eval("return result"), Value("true"));

    // No cloud save yet: "empty".
    eval(
        "run(function() local ok, r = gm.LoadRemoteSave(user, snap) read = r "
        "return ok, r end)");
    runUntil([&] { return !eval("return result").isNullish(); });
    EXPECT_EQ(eval("return result"), Value("true match3::FetchResult"));
    // A cloud that holds nothing still gives a read, whose snapshot is empty, so the merge needs
    // no special case for a new account.
    EXPECT_EQ(eval("return read:toSnapshot():isEmpty()"), Value(true));
    EXPECT_EQ(wait("gm.MergeSnapshotToFetchResult(snap, read)"),
              "true match3::PlayerStateSnapshot");

    // Another device's save: the empty local snapshot yields to it, and the account given
    // back by UserWithSnapshot, the very argument, holds it.
    fake->putSave(kUid, {"c1", "", "elsewhere", CloudData(R"({"levels":{"1":2}})")});
    // The read replaces the one taken before the save existed, and merging it in the same
    // coroutine leaves the winner in `chosen`.
    eval(
        "run(function() local ok, r = gm.LoadRemoteSave(user, snap) read = r "
        "local _, merged = gm.MergeSnapshotToFetchResult(snap, r) chosen = merged "
        "return ok, r end)");
    runUntil([&] { return !eval("return result").isNullish(); });
    EXPECT_EQ(eval("return result"), Value("true match3::FetchResult"));
    EXPECT_EQ(eval("return chosen:isEmpty()"), Value(false));
    EXPECT_EQ(eval("return gm.UserWithSnapshot(user, chosen) == user"), Value(true));
    // `user` is the object loaded from the local record, not the one signIn made. Making it
    // current is what lets GetPlayerData read the save put into it.
    eval("gm.SetUser(user)");
    EXPECT_EQ(eval("local ok, p = gm.GetPlayerData() return p.levels['1']"), Value(2));
    // The read itself does the same; nil empties the save.
    EXPECT_EQ(eval("return gm.UserWithSnapshot(user, nil) == user"), Value(true));
    // Without data the function returns a single false, where otherwise it returns true and the
    // data; counting the values tells the two apart.
    EXPECT_EQ(eval("return select('#', gm.GetPlayerData())"), Value(1));
    EXPECT_EQ(eval("return gm.UserWithFetchResult(user, read) == user"), Value(true));
    EXPECT_EQ(eval("local ok, p = gm.GetPlayerData() return p.levels['1']"), Value(2));
    EXPECT_THAT(errorOf("gm.MergeSnapshotToFetchResult(snap, user)"),
                ::testing::HasSubstr("expected value of type match3::FetchResult but got "
                                     "match3::UserState"));
    EXPECT_THAT(errorOf("gm.LoadRemoteSave(nil)"),
                ::testing::HasSubstr("core.game.model.LoadRemoteSave: the account is required"));

    eval("gm.SetUser(nil)");
    EXPECT_EQ(game->user(), nullptr);
}

// A read of each status merged into a local snapshot: "same_device" takes the read's hash as
// parent; a status the flows do not know is refused.
TEST_F(LuaGameModelAccountsTest, MergingAReadByItsStatus) {
    auto local = std::make_shared<PlayerStateSnapshot>();
    local->uid = kUid;
    local->parentHash = "p0";
    local->hash = "h1";
    // Plain serialized bytes, without the Base64 step that CloudData adds for the server.
    local->data = SaveSerializer::SerializeObject(kestrel::JsonParser::parse(R"({"a":1})"));
    global("snap", local);
    // "same_device" and "empty" move the parent to the read's hash c9, "not_modified" keeps p0,
    // and the refused "bogus" leaves the snapshot untouched.
    const struct {
        const char* status;
        const char* result;
        const char* parent;
    } cases[] = {
        {"same_device", "true match3::PlayerStateSnapshot", "c9"},
        {"not_modified", "true match3::PlayerStateSnapshot", "p0"},
        {"empty", "true match3::PlayerStateSnapshot", "c9"},
        {"bogus", "false invalid fetch result bogus", "p0"},
    };
    for (const auto& c : cases) {
        // The merge writes into the snapshot it was given, so the parent has to be set back or the
        // c9 of one row would carry into the next.
        local->parentHash = "p0";
        FetchResult read{c.status, std::string("c9"), std::string("elsewhere"), std::nullopt, kUid};
        // Pushed under the module's own type name; the merge checks its second argument for that
        // type and refuses other userdata.
        lua->pushObjectAs(std::make_shared<ResultObject<FetchResult>>(read),
                          LuaGameModelModule::FetchResultType);
        lua->setGlobal("read");
        EXPECT_EQ(wait("gm.MergeSnapshotToFetchResult(snap, read)"), c.result) << c.status;
        EXPECT_EQ(local->parentHash, std::string(c.parent)) << c.status;
    }
}

TEST_F(LuaGameModelAccountsTest, PlayerDataAndTheCloudSave) {
    signIn();
    // A new account's save holds no player data: the single false.
    EXPECT_EQ(eval("return select('#', gm.GetPlayerData()) .. ' ' .. tostring(gm.GetPlayerData())"),
              Value("1 false"));
    eval("gm.SavePlayer({levels = {[1] = 2}, _cache = {big = true}, list = {'a', 'b'}})");
    // The save does not come back as it went in: `_cache` is gone and number keys have become
    // text, so list {'a', 'b'} is read at '1' and '2' while list[1] is nil.
    EXPECT_EQ(eval("local ok, p = gm.GetPlayerData() return tostring(ok) .. ' ' .. "
                   "tostring(p._cache) .. ' ' .. p.list['1'] .. p.list['2'] .. ' ' .. "
                   "tostring(p.list[1]) .. ' ' .. p.levels['1']"),
              Value("true nil ab nil 2"));
    EXPECT_THAT(errorOf("gm.SavePlayer(3)"),
                ::testing::HasSubstr("core.game.model.SavePlayer: the player data must be a "
                                     "table, not number"));

    // Covers no argument, a negative number, infinity, NaN and a value that is not a number. Zero
    // is not in the list, as the message allows it.
    for (const char* limit : {"", "-1", "math.huge", "0/0", "{}"})
        EXPECT_THAT(errorOf(std::string("gm.ServerSave(") + limit + ")"),
                    ::testing::HasSubstr("core.game.model.ServerSave: the time limit must be a "
                                         "finite number of seconds, at least 0"))
            << limit;
    EXPECT_EQ(wait("gm.ServerSave(5)"), "true true");
    ASSERT_EQ(fake->chain(kUid).size(), 1u);
    // Nothing new to commit: at once, no commit sent.
    const int64_t before = host.clock().nowMs();
    EXPECT_EQ(wait("gm.ServerSave(5)"), "true true");
    // An unmoved clock shows that the second ServerSave returned without waiting for a frame or
    // the server.
    EXPECT_EQ(host.clock().nowMs(), before);
    EXPECT_EQ(fake->count("commit"), 1u);
    eval("gm.ForceServerSave()");
    // Forcing a save with nothing new must not start an attempt.
    EXPECT_FALSE(game->user()->cloudSave().attempting());
    // A new state goes out without the gather delay.
    eval("gm.SavePlayer({levels = {[1] = 3}})");
    const int64_t saved = host.clock().nowMs();
    eval("gm.ForceServerSave()");
    runUntil([&] { return fake->count("commit") == 2; });
    // SaveDelay is in seconds and the clock in milliseconds, hence the factor. A commit that had
    // waited for the usual delay would not come in below it.
    EXPECT_LT(host.clock().nowMs() - saved, static_cast<int64_t>(CloudSaver::SaveDelay * 1000));
    EXPECT_EQ(wait("gm.FetchCloudSave()"), "true true");

    // The public data: only the newest of two reaches the server.
    EXPECT_THAT(errorOf("gm.SavePublicPlayerData('x')"),
                ::testing::HasSubstr("core.game.model.SavePublicPlayerData: the public data "
                                     "must be a table, not string"));
    // Both calls run in one chunk with no frame between them, so the second replaces the first
    // while it is still pending and a single save_public request goes out.
    eval("gm.SavePublicPlayerData({name = 'Ann'}) gm.SavePublicPlayerData({name = 'Bo'})");
    runUntil([&] { return !game->user()->savePublic().hasPending(); });
    EXPECT_TRUE(fake->publicData(kUid).has_value());
    EXPECT_EQ(fake->count("save_public"), 1u);
}

// Another device committed meanwhile: the commit is a conflict that the scripts cannot decide,
// so ServerSave runs out of time; the merge the player then chooses reloads the player.
TEST_F(LuaGameModelAccountsTest, AConflictWaitsForTheInteractiveMerge) {
    // The cloud has a star on level 2 and the local save will have one on level 1. Neither covers
    // the other, so the scripts' get_merge_direction answers "unknown" and the player has to
    // choose.
    fake->putSave(kUid, {"c1", "", "elsewhere", CloudData(R"({"levels":{"2":1}})")});
    signIn();
    eval("gm.SavePlayer({levels = {[1] = 1}})");
    EXPECT_EQ(wait("gm.ServerSave(5)"), "false timeout");
    // The timeout ends ServerSave's wait, not the save itself, so the test keeps running until the
    // save asks for the interactive merge.
    runUntil([&] { return game->user()->save().isInteractiveCloudMergeRequired(); });
    EXPECT_EQ(eval("return gm.IsInteractiveCloudMergeRequired()"), Value(true));
    // Started with run() and not wait(), because the coroutine stays suspended until the test
    // itself answers through `choose`.
    eval("run(function() return gm.PerformInteractiveMerge() end)");
    runUntil([&] { return eval("return choose ~= nil") == Value(true); });
    // MergeUserSelect stored its callback in `choose`; 'their' takes the cloud save, which is why
    // level 2 is present afterwards and the player is reloaded once.
    eval("choose('their')");
    runUntil([&] { return !eval("return result").isNullish(); });
    EXPECT_EQ(eval("return result"), Value("true true"));
    EXPECT_EQ(eval("return reloads"), Value(1));
    EXPECT_EQ(eval("local ok, p = gm.GetPlayerData() return p.levels['2']"), Value(1));
    // None waits any more: true at once.
    EXPECT_EQ(wait("gm.PerformInteractiveMerge()"), "true true");
}

TEST_F(LuaGameModelAccountsTest, SavingUnderAnotherTabReportsTheLocalConflict) {
    // Set before signIn, so that the account's session capture is already taken as on the web and
    // not as in the fixture's desktop app.
    HostSession::Instance().target = &HostTarget::Web;
    signIn();
    LocalSession other([] {});
    other.captureSession();
    eval("gm.SavePlayer({levels = {[1] = 3}})");
    // Reported at once by SavePlayer; no frame is run here, unlike the periodic check in the
    // GameModel tests.
    EXPECT_EQ(eval("return conflicts"), Value(1));
    // The refused save is not kept either: GetPlayerData still gives the single false of an
    // account without data.
    EXPECT_EQ(eval("return select('#', gm.GetPlayerData())"), Value(1));
    other.releaseCapture();
}

TEST_F(LuaGameModelAccountsTest, PatchesAndForeignSaves) {
    signIn();
    fake->addPatch(kUid, "p1", kestrel::JsonParser::parse(R"({"coins":5})"));
    eval("run(function() local ok, p = gm.GetPatch() patch = p return ok, p end)");
    runUntil([&] { return !eval("return result").isNullish(); });
    EXPECT_EQ(eval("return result"), Value("true match3::SavePatch"));
    EXPECT_EQ(eval("return patch:getData().coins"), Value(5));
    EXPECT_EQ(wait("gm.ConsumePatch(patch)"), "true true");
    EXPECT_EQ(fake->patchCount(kUid), 0u);
    // The first answer is kept: the same object after the patch was consumed.
    eval("run(function() local ok, p = gm.GetPatch() again = p return ok end)");
    runUntil([&] { return !eval("return result").isNullish(); });
    // Fetches the C++ object behind a global and pops the slot again. Comparing these shows one
    // patch object whatever userdata Lua wraps it in.
    const auto object = [&](const char* name) {
        lua->getGlobal(name);
        auto o = lua->toUserdataObject(-1);
        lua->pop();
        return o;
    };
    // Asserted first, as two null objects would also compare equal.
    ASSERT_TRUE(object("patch"));
    EXPECT_EQ(object("again"), object("patch"));
    // Two GetPatch calls, one request: the second was answered from the account, which is why
    // consuming the patch did not change it.
    EXPECT_EQ(fake->count("get_patch"), 1u);
    EXPECT_THAT(errorOf("gm.ConsumePatch(nil)"),
                ::testing::HasSubstr("core.game.model.ConsumePatch: the patch is required"));

    // Another account's save read with its token; none without a save.
    fake->auth.addAccount(kOther, "other-key");
    eval("other = '" + fake->auth.issueToken(kOther) + "'");
    // The account is still kUid's; the token alone decides whose save is read. An account without
    // a save gives nil, not a failure.
    EXPECT_EQ(wait("gm.LoadSaveWithToken(other)"), "true nil");
    fake->putSave(kOther, {"o1", "", "elsewhere", CloudData(R"({"stars":7})")});
    eval(
        "run(function() local ok, s = gm.LoadSaveWithToken(other) return ok, s:get_data().stars "
        "end)");
    runUntil([&] { return !eval("return result").isNullish(); });
    EXPECT_EQ(eval("return result"), Value("true 7"));
    // "not_modified" only makes sense for a reader who already holds the save. This call holds
    // none, so the answer is refused as invalid.
    fake->answer("read", Record{{"status", "not_modified"}, {"hash", "o1"}});
    EXPECT_EQ(wait("gm.LoadSaveWithToken(other)"), "false invalid response");
}

TEST_F(LuaGameModelAccountsTest, TheTokenAndTheAccountInfo) {
    // Kept in C++ so that the test can drop the account's token directly further down.
    auto user = signIn();
    EXPECT_EQ(eval("return gm.GetDefaultProfile()"), Value(nullptr));
    EXPECT_EQ(eval("return gm.GetFacebookAuth()"), Value(false));
    // "true nil" means there is nothing to merge; the server's check_merge answer set below turns
    // it into a token.
    EXPECT_EQ(wait("gm.CheckMerge()"), "true nil");
    fake->auth.answer("check_merge", Record{{"token", "merged-token"}});
    EXPECT_EQ(wait("gm.CheckMerge()"), "true merged-token");
    EXPECT_EQ(wait("gm.UpdateUserInfo()"), "true nil");
    // The token begins with the Base64 form of a JSON object's opening, so its prefix can be
    // checked without knowing the rest.
    EXPECT_EQ(wait("gm.QueryAuthToken()").rfind("true eyJ", 0), 0u);
    // The held token dropped: CheckMerge asks for no new one.
    user->auth().setToken(nullptr);
    // CheckMerge works with the token at hand and gives up without one.
    EXPECT_EQ(wait("gm.CheckMerge()"), "false no token available");

    fake->auth.addAccount(kOther, "other-key");
    eval("a = '" + fake->auth.issueToken(kOther) + "' b = '" + fake->auth.issueToken(kUid) + "'");
    EXPECT_EQ(wait("gm.MergeAccounts(a, b)").rfind("true", 0), 0u);
    // The reason of this failure is a table, which show() writes as the word "table".
    EXPECT_EQ(wait("gm.MergeAccounts('x', 'y')"), "false table");

    // The uid of a token's first part, without a server.
    EXPECT_EQ(eval("return gm.GetUIDFromToken(b)"), Value(kUid));
    const std::string noUid =
        kestrel::Base64::encode(kestrel::ByteArray::fromString(R"({"expires_at":1})"));
    // Just the part before the dot is read and the signature is not looked at, so ".sig" will do.
    // A readable part without a uid gives nil, while one that is not Base64 raises.
    EXPECT_EQ(eval("return gm.GetUIDFromToken('" + noUid + ".sig')"), Value(nullptr));
    EXPECT_THAT(errorOf("gm.GetUIDFromToken('***.sig')"),
                ::testing::HasSubstr("core.game.model.GetUIDFromToken: Malformed server token"));
}

// Linking Facebook replaces the account's providers from the answer; the profile is then the
// account's identity; the logout ends the account.
TEST_F(LuaGameModelAccountsTest, LinkingFacebookAndLoggingOut) {
    // This application id has to match the provider's fb_appid below, or the linked identity would
    // belong to another application.
    FacebookAppInfo::Initialize(Record{{"app-id", "app"}});
    auto facebook = std::make_shared<ScriptedFacebook>();
    facebook->profile = std::make_shared<FacebookOwnProfile>("f1", "access-f1", "Ann");
    FacebookManager::InitializeInstance(facebook);
    global("fbp", facebook->profile);
    fake->auth.addAccount(
        kUid, kKey, {Value(Record{{"type", "facebook"}, {"fb_appid", "app"}, {"fb_uid", "f1"}})});
    // The server's account has the Facebook provider, but signIn builds the local one from uid,
    // key and token alone. It starts without a provider and gains it from the answer to ConnectFB.
    auto user = signIn();
    // Gives the scripts the very object that is current, so what ConnectFB changes shows through
    // `user` without reading it again.
    LuaGameModelModule::PushUserState(*lua, user);
    lua->setGlobal("user");
    EXPECT_EQ(eval("return gm.HasConnectFB()"), Value(true));
    EXPECT_EQ(eval("return gm.DoesUserMatchSocialLogin(user, fbp)"), Value(false));
    EXPECT_EQ(wait("gm.ConnectFB(false)"), "true match3::FBConnectResponse");
    EXPECT_EQ(eval("return gm.GetFacebookAuth()"), Value(true));
    EXPECT_EQ(eval("return gm.HasUserProvider(user)"), Value(true));
    EXPECT_EQ(eval("return gm.DoesUserMatchSocialLogin(user, fbp)"), Value(true));
    EXPECT_EQ(eval("return gm.GetDefaultProfile().nickname"), Value("fb:f1:Ann"));
    EXPECT_EQ(wait("gm.ValidateFB()"), "true true");
    // Both arguments are userdata here, so the type has to be checked and not merely the presence
    // of an object.
    EXPECT_THAT(errorOf("gm.DoesUserMatchSocialLogin(user, user)"),
                ::testing::HasSubstr("the host profile must be a social profile, not "
                                     "match3::UserState"));

    // Beyond ending the account this forgets the local record, so LoadUser finds nobody
    // afterwards.
    eval("gm.ResetUser()");
    EXPECT_EQ(game->user(), nullptr);
    EXPECT_EQ(wait("gm.LoadUser()"), "true false");
}

TEST_F(LuaGameModelAccountsTest, ConnectResponsesAndSocialProfiles) {
    // The constructor takes the status first and the application second; getVKApp gives back the
    // latter.
    global("ok", std::make_shared<OKConnectResponse>("ok", "ok-app", std::string("t")));
    EXPECT_EQ(eval("return ok:getVKApp() .. ' ' .. ok:getStatus()"), Value("ok-app ok"));
    signIn();
    // No Facebook connection was initialized in this test. ConnectFB treats that as a failure,
    // while ValidateFB answers with a plain false.
    EXPECT_EQ(eval("return gm.HasConnectFB()"), Value(false));
    EXPECT_EQ(wait("gm.ConnectFB(false)"), "false facebook not available");
    EXPECT_EQ(wait("gm.ValidateFB()"), "true false");
    eval("gm.SetUser(nil)");
    // Both the account and Facebook are missing now, and the account is what gets reported, so it
    // is checked first.
    EXPECT_EQ(wait("gm.ConnectFB(false)"), "false no active user");
}

// MergeFB: the other application's record loses when it has no cloud save, and wins (it
// becomes current) when its cloud save has everything the local one has.
TEST_F(LuaGameModelAccountsTest, AFacebookMergeSwitchesOnlyWhenTheOtherRecordWins) {
    FacebookAppInfo::Initialize(Record{{"app-id", "app"}});
    auto facebook = std::make_shared<ScriptedFacebook>();
    facebook->profile = std::make_shared<FacebookOwnProfile>("f1", "access-f1", "Ann");
    FacebookManager::InitializeInstance(facebook);
    fake->auth.addAccount(kOther, "other-key");
    // Logging in with this access token leads to kOther, the record that MergeFB weighs against
    // the current account.
    fake->auth.addIdentity("login_fb", "access-f1", kOther);

    signIn();
    eval("gm.SavePlayer({levels = {[1] = 1}})");
    // kOther has no cloud save yet, so it loses: the call succeeds with false and kUid stays
    // current.
    EXPECT_EQ(wait("gm.MergeFB('other-app')"), "true false");
    EXPECT_EQ(game->user()->getUID(), kUid);

    // Three stars on level 1 against the local one star: covers(mine, their) fails as 1 < 3,
    // covers(their, mine) holds, so the rules answer "their" and kOther takes over.
    fake->putSave(kOther, {"o1", "", "elsewhere", CloudData(R"({"levels":{"1":3}})")});
    // A fresh account and save for the second round, so that nothing the first merge left on the
    // old object plays a part.
    signIn();
    eval("gm.SavePlayer({levels = {[1] = 1}})");
    EXPECT_EQ(wait("gm.MergeFB('other-app')"), "true true");
    EXPECT_EQ(game->user()->getUID(), kOther);
}

}  // namespace
}  // namespace match3
