// The friends functions of "core.game.model" as the scripts call them: updates from the
// networks of a portal page (Facebook and MY on the scripted page, resolved by the fake auth
// service), public profiles from the fake save service, whether friends and invitations are
// offered, and the invitation of each portal's network.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ModelModulePreload.h"
#include "app/Platform.h"
#include "data/JsonText.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/facebook/FacebookJSInterface.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/IOKConnection.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/save/PublicDataSnapshot.h"
#include "match3/service/user/UserProviderFacebook.h"
#include "match3/service/user/UserProviderVK.h"
#include "match3/service/user/UserState.h"
#include "match3/service/vk/IVKConnection.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/vk/VKManager.h"
#include "match3/service/vk/VKOwnProfile.h"
#include "net/HttpTestSupport.h"
#include "platform/LocalRecords.h"
#include "serialize/DeterministicJSON.h"
#include "support/FakePage.h"
#include "support/FakeSaveServer.h"
#include "support/LogCapture.h"
#include "support/MemoryRecords.h"

namespace match3::friendslua {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;
using kestrel::platform::LocalRecords;

constexpr const char* kUid = "0123456789abcdef0123456789abcdef01234567";
// Plays two parts: the uid that the fake server gives for a friend on MY, and a player who has
// published no profile.
constexpr const char* kOther = "fedcba9876543210fedcba9876543210fedcba98";
constexpr const char* kKey = "fixture-private-key";
// The application ids appear in the auth settings and again in the app info or the linked provider
// of their network. The expected requests contain them as well, so each use has to take the
// constant.
constexpr const char* kFbApp = "1111";
constexpr const char* kMyApp = "7001";
constexpr const char* kVkApp = "5123456";

// The two global functions are the callbacks the model reaches by name. Each list update is kept
// as one text, for example "my=" followed by the uids with commas between them, and an empty list
// leaves just "fb=". `resolved` counts deliveries, so a test can wait for the profiles.
constexpr const char* kScripts = R"(
out = {}
calls = {}
resolved = 0
function run(name, f, ...)
    local args = table.pack(...)
    async(function()
        local ok, v = f(table.unpack(args, 1, args.n))
        out[name] = {ok = ok, v = v}
    end)
end
function OnFriendsListUpdated(key, uids)
    calls[#calls + 1] = key .. '=' .. table.concat(uids, ',')
end
function OnFriendsProfilesResolved(p) profiles = p resolved = resolved + 1 end
)";

// Networks on VK and OK whose invitations answer at once: VK's with its result, OK's refused.
class InvitingVK : public IVKConnection {
public:
    // A promise from `Create` that nobody settles stays pending, so the calls these tests do not
    // need neither succeed nor fail.
    PromisePtr query_profile() override { return Promise::Create(); }
    PromisePtr login() override { return Promise::Create(); }
    PromisePtr invite_friends(const ValueArray&) override { return Promise::Resolve(Value(true)); }
    PromisePtr query_friends() override { return Promise::Create(); }
    bool logout() override { return true; }
    void set_listener(IVKListener*) override {}
    PromisePtr request_permission(const std::string&) override { return Promise::Create(); }
};
// The VK player "vk-5" of the application, without friends.
class FriendlessVK : public IVKConnection {
public:
    PromisePtr query_profile() override {
        auto profile = std::make_shared<VKOwnProfile>();
        profile->user_id = "vk-5";
        // The uid and application here must equal those of the UserProviderVK that the test links
        // to the account; otherwise the player would not count as connected.
        profile->app_id = kVkApp;
        return Promise::Resolve(Value(profile));
    }
    PromisePtr login() override { return Promise::Create(); }
    PromisePtr invite_friends(const ValueArray&) override { return Promise::Create(); }
    // The query succeeds with an empty list, which is a different case from a network that fails
    // or does not answer.
    PromisePtr query_friends() override { return Promise::Resolve(Value(ValueArray{})); }
    bool logout() override { return true; }
    void set_listener(IVKListener*) override {}
    PromisePtr request_permission(const std::string&) override { return Promise::Create(); }
};
class RefusingOK : public IOKConnection {
public:
    PromisePtr login() override { return Promise::Create(); }
    PromisePtr query_profile() override { return Promise::Create(); }
    PromisePtr invite_friends(const ValueArray&) override {
        // The rejection value is what the script receives next to false, so its text turns up
        // again in the expected outcome for OK.
        return Promise::Reject(Value("invitations are closed"));
    }
    PromisePtr query_friends() override { return Promise::Create(); }
    bool logout() override { return true; }
    void set_listener(IOKListener*) override {}
};

// Builds the web version of the game around a scripted page: page, JSApi, the Facebook and MY
// connections on top of it, then the model. The fake save server brings its own auth server, which
// turns the networks' ids into uids. Page calls that answer later are collected in `queued_` and
// settled only inside `until`, so a test that waits on them has to use `until` and not plain
// `runUntil`.
class LuaFriendsTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        previousRecords_ = LocalRecords::install(&records_);
        // The session is shared by the whole process. It says which host the game believes it runs
        // in, and TearDown returns it to its default state.
        HostSession::Instance().target = &HostTarget::Web;
        fake_ = std::make_unique<testing_support::FakeSaveServer>();
        fake_->auth.addAccount(kUid, kKey);
        // The application ids are given by position; those of Facebook, VK and MY are filled in.
        authService_.configure(
            AuthService::Settings::Fixed(fake_->auth.url(), {kFbApp, kVkApp, "", kMyApp, ""}));
        // The JSApi instance has to exist first, because the Facebook interface takes a reference
        // to it and the MY connection a pointer.
        JSApi::SetInstance(std::make_unique<JSApi>(page_));
        // A manager left from earlier is dropped before the app info and the manager of this test
        // are set up.
        FacebookManager::ResetInstance();
        FacebookAppInfo::Initialize(
            Record{{"app-id", kFbApp}, {"approved-permissions", ValueArray{"user_friends"}}});
        FacebookManager::InitializeInstance(
            std::make_shared<FacebookJSInterface>(*JSApi::Instance()));
        MYConnection::SetInstance(std::make_unique<MYConnection>(JSApi::Instance()));
        // The default answers of the page: no friends on Facebook and two on MY. A test's own
        // `answerAsync` for another call adds to these.
        answerAsync("fb_query_friends", "[]");
        answerAsync("my_query_friends", R"(["11","12"])");
        lua_->openLibs();
        // The networks must be installed before the model is made. The VK test shows why: it
        // changes them and has to build a new model to get the matching list of keys.
        model_ = std::make_unique<GameModel>(lua_, authService_,
                                             SaveService::Settings{fake_->url()}, nullptr);
        modeltest::PreloadModelModule(
            *lua_, std::make_shared<LuaGameModelModule>(
                       LuaGameModelModule::MatchServices{},
                       LuaGameModelModule::ModelServices{[this] { return model_.get(); }, {}}));
        lua_->require(LuaGameModelModule::Name, 1);
        lua_->setGlobal("model");
        run(kScripts);
    }
    void TearDown() override {
        if (IsSkipped())
            return;
        runUntil([&] { return client.active() == 0; });
        // The model is taken down while the networks, the page and the fake servers are still
        // there.
        model_.reset();
        frame(0);
        fake_.reset();
        MYConnection::SetInstance(nullptr);
        FacebookManager::ResetInstance();
        FacebookAppInfo::Reset();
        VKManager::ResetForTesting();
        VKAppInfo::ResetForTesting();
        OKManager::ResetForTesting();
        // Removed after the Facebook manager and the MY connection, which were built over it.
        JSApi::SetInstance(nullptr);
        HostSession::Instance() = HostSession{};
        LocalRecords::install(previousRecords_);
    }

    // The page's promise protocol: the call answers "promise" and settles on the next frame.
    void answerAsync(const std::string& name, std::string json) {
        // The page answers in two steps: the call itself returns the JSON text "promise", and the
        // allocated id with the real answer waits in `queued_` until it is settled.
        page_.script(name, [this, json](testing_support::FakePage& p, const std::string&) {
            queued_.push_back({p.allocate(), json});
            return std::string("\"promise\"");
        });
    }
    // Frames, the page's answers delivered, until the condition holds.
    void until(const std::function<bool()>& done) {
        runUntil([&] {
            std::vector<std::pair<int, std::string>> now;
            // The queue is emptied into a local list before anything is settled. Settling can lead
            // to another page call, which appends to `queued_` and would disturb a loop running
            // over it; such new answers wait for the next frame.
            now.swap(queued_);
            for (const auto& [id, json] : now)
                page_.settle(id, true, json);
            // Checked after the delivery, so a condition already fulfilled by this frame's answers
            // ends the wait at once.
            return done();
        });
    }
    void run(const std::string& source) {
        lua_->loadString(source);
        lua_->call(0, 0);
    }
    Value eval(const std::string& source) { return kestrel::luatest::Eval(*lua_, source); }
    // The first line of the Lua error the source raises.
    std::string errorOf(const std::string& source) {
        const std::string error = kestrel::luatest::ErrorOf(*lua_, source);
        // Cuts off whatever follows the message, such as a stack trace. Without a line break
        // `find` returns npos and the whole text is kept.
        return error.substr(0, error.find('\n'));
    }
    std::string calls() { return kestrel::JsonText::compact(eval("return calls")); }
    // "<ok> <value>" of the named run, or "" while it waits.
    std::string result(const std::string& name) {
        const Value entry = eval("return out['" + name + "']");
        if (!entry.isRecord())
            return "";
        const Value* ok = entry.asRecord()->find("ok");
        const Value* v = entry.asRecord()->find("v");
        return kestrel::JsonText::compact(ok ? *ok : Value()) + " " +
               (v ? kestrel::DeterministicJSON::Stringify(*v) : "nil");
    }
    std::shared_ptr<UserState> account(bool linked) {
        auto user = UserState::FromSharedObject(
            *model_,
            Record{{"uid", kUid}, {"pkey", kKey}, {"token", fake_->auth.issueToken(kUid)}});
        // Linking adds a Facebook identity of the same application. Without it the Facebook
        // friends are refused with "fb not linked".
        if (linked)
            user->info.withProvider(std::make_shared<UserProviderFacebook>("fb-7", kFbApp));
        return user;
    }

    kestrel::testsupport::MemoryRecords records_;
    LocalRecords* previousRecords_ = nullptr;
    std::unique_ptr<testing_support::FakeSaveServer> fake_;
    AuthService authService_{AuthService::Settings{}};
    testing_support::FakePage page_;
    std::shared_ptr<kestrel::LuaContext> lua_ = std::make_shared<kestrel::LuaContext>("test");
    std::unique_ptr<GameModel> model_;
    // Pairs of promise id and JSON answer, filled by the page's scripts and emptied by `until`.
    std::vector<std::pair<int, std::string>> queued_;
};

TEST_F(LuaFriendsTest, EachNetworkAnswersOnceForTheRequestsOfAFrame) {
    model_->setUser(account(true));
    // The server answers with a record from MY ids to uids; only the uid reaches the script's
    // callback.
    fake_->auth.answer("resolve_my_users", Value(Record{{"a", kOther}}));
    run("model.RequestFriendsUpdate() model.RequestFriendsUpdate()");
    // Two requests over two networks end in two calls, not four: the requests made in one frame
    // share one answer per network.
    until([&] { return eval("return #calls") == Value(2); });
    runUntil([&] { return client.active() == 0; });
    // Facebook without friends asks no server; MY sends its ids with the application's id.
    EXPECT_EQ(fake_->auth.count("resolve_fb_users"), 0u);
    ASSERT_EQ(fake_->auth.count("resolve_my_users"), 1u);
    EXPECT_EQ(kestrel::JsonText::compact(Value(fake_->auth.calls().back().args)),
              R"({"my_uids":["11","12"],"my_app":"7001"})");
    // The order in which the networks answer is not part of the rule, so the calls are sorted
    // before they are compared.
    const Value got = eval("table.sort(calls) return calls");
    EXPECT_EQ(kestrel::JsonText::compact(got), std::string(R"(["fb=","my=)") + kOther + "\"]");
    // The page was also asked just once per network, so the requests were merged before the query
    // and not only at the callback.
    EXPECT_EQ(page_.argsOf("fb_query_friends").size(), 1u);
    EXPECT_EQ(page_.argsOf("my_query_friends").size(), 1u);
}

TEST_F(LuaFriendsTest, AVKPlayerWithoutFriendsStillAsksTheServer) {
    // Both networks of SetUp are removed, so that the new model below knows VK alone.
    MYConnection::SetInstance(nullptr);
    FacebookManager::ResetInstance();
    VKAppInfo::Initialize(Record{{"app-id", kVkApp}});
    VKManager::InitializeInstance(std::make_shared<FriendlessVK>());
    // The new model is complete before the assignment destroys the old one. The Lua module needs
    // no change, since it asks the fixture for `model_` on each use.
    model_ = std::make_unique<GameModel>(lua_, authService_, SaveService::Settings{fake_->url()},
                                         nullptr);
    ASSERT_EQ(model_->friendsManager().keys(), std::vector<std::string>{"vk"});
    // An account that is not the VK player: refused, logged, nothing asked.
    testing_support::LogCapture log;
    model_->setUser(account(false));
    run("model.RequestFriendsUpdate()");
    // A refusal makes no callback, so the warning in the log is the only event to wait for.
    until([&] { return !log.at("warning").empty(); });
    EXPECT_EQ(log.at("warning").back().sender, "friends-vk");
    EXPECT_NE(log.at("warning").back().text.find("vk not connected"), std::string::npos);
    EXPECT_EQ(calls(), "[]");
    auto user = account(false);
    // "vk-5" and the application are the ones that FriendlessVK reports for its profile, which
    // makes this account the connected player.
    user->info.withProvider(std::make_shared<UserProviderVK>("vk-5", kVkApp));
    model_->setUser(user);
    // The profile arrives through a promise after the account is set, so the request waits for it;
    // made too early, it could be refused as in the first half.
    until([&] { return VKManager::Instance()->getCurrentProfile() != nullptr; });
    fake_->auth.answer("resolve_vk_users", Value(ValueArray{}));
    run("model.RequestFriendsUpdate()");
    until([&] { return eval("return #calls") == Value(1); });
    EXPECT_EQ(calls(), R"(["vk="])");
    // The counterpart of the Facebook rule in the first test: here an empty list of friends is
    // still sent, along with the application's id.
    ASSERT_EQ(fake_->auth.count("resolve_vk_users"), 1u);
    EXPECT_EQ(kestrel::JsonText::compact(Value(fake_->auth.calls().back().args)),
              R"({"vk_uids":[],"vk_app":"5123456"})");
}

TEST_F(LuaFriendsTest, ARefusedNetworkIsLoggedAndTheScriptsHearOnlyTheOthers) {
    testing_support::LogCapture log;
    // Without a Facebook link that network refuses, while MY needs no link and goes on to ask the
    // server.
    model_->setUser(account(false));
    fake_->auth.answer("resolve_my_users", Value(ValueArray{}));
    run("model.RequestFriendsUpdate()");
    until([&] { return eval("return #calls") == Value(1); });
    runUntil([&] { return client.active() == 0; });
    // MY answers with no uids, yet the script still hears of it. An empty list is an answer; a
    // refusal is not.
    EXPECT_EQ(calls(), R"(["my="])");
    bool refused = false;
    // One line has to meet all three conditions: the sender, the beginning of the text, since
    // `rfind` with position 0 looks only there, and the reason somewhere after it.
    for (const auto& line : log.at("warning"))
        refused = refused || (line.sender == "friends-fb" &&
                              line.text.rfind("Failed to resolve friensd: ", 0) == 0 &&
                              line.text.find("fb not linked") != std::string::npos);
    EXPECT_TRUE(refused);
    // The refusal comes before the page is asked, so the query is not even made.
    EXPECT_EQ(page_.argsOf("fb_query_friends").size(), 0u);
}

TEST_F(LuaFriendsTest, ProfilesOfTheKnownUidAndFalseForTheOther) {
    auto user = account(false);
    model_->setUser(user);
    bool saved = false;
    // Publishes a profile for kUid only. The wait below makes sure it is stored before the script
    // asks for it.
    model_->saveService()
        .savePublic(user->auth(), PublicDataSnapshot::Make(Record{{"nickname", "text:Ann"}}))
        ->then([&saved](const Value&) {
            saved = true;
            return Value();
        });
    until([&] { return saved; });
    run("model.ResolveFriendsProfiles({'" + std::string(kUid) + "', '" + kOther + "'})");
    until([&] { return eval("return resolved") == Value(1); });
    EXPECT_EQ(eval("return profiles['" + std::string(kUid) + "'].data.nickname"),
              Value("text:Ann"));
    // A uid without a profile is present with the value false. A missing key would give nil, so a
    // script can tell "no profile" from "not asked for".
    EXPECT_EQ(eval("return profiles['" + std::string(kOther) + "']"), Value(false));
    // Wrong arguments raise at the call, before any request. The first check concerns the whole
    // argument, the second each element of the list.
    EXPECT_EQ(errorOf("model.ResolveFriendsProfiles('x')"),
              "core.game.model.ResolveFriendsProfiles: the uids must be a table, not string");
    EXPECT_EQ(errorOf("model.ResolveFriendsProfiles({1})"),
              "core.game.model.ResolveFriendsProfiles: a uid must be a text, not Number");
}

TEST_F(LuaFriendsTest, FriendsAndInvitationsAreOfferedOnTheSocialPortalsOfTheWebBuild) {
    // Whether friends are offered depends on the platform the test is built for, so the expected
    // values in the table follow it instead of being fixed.
    const bool plugin = kestrel::Platform::Current().isPlugin();
    // Invitations are expected on OK, VK and MY whatever the platform is. Facebook offers friends
    // but no invitation, and Yandex, Poki and GamePush offer neither. The last row has no portal
    // at all.
    const struct {
        const HostTarget* target;
        const HostEmbed* portal;
        bool friends;
        bool invite;
    } cases[] = {
        {&HostTarget::Web, &HostEmbed::OK, plugin, true},
        {&HostTarget::Web, &HostEmbed::VK, plugin, true},
        {&HostTarget::Web, &HostEmbed::MY, plugin, true},
        {&HostTarget::Web, &HostEmbed::Facebook, plugin, false},
        {&HostTarget::Web, &HostEmbed::Yandex, false, false},
        {&HostTarget::Web, &HostEmbed::Poki, false, false},
        {&HostTarget::Web, &HostEmbed::GamePush, false, false},
        {&HostTarget::AndroidApp, &HostEmbed::GooglePlay, plugin, false},
        {&HostTarget::DesktopApp, nullptr, plugin, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target->id + " " + (c.portal ? c.portal->id : "none"));
        // The session is changed after the model was made, and the answers still follow it, so the
        // functions read it at each call.
        HostSession::Instance().target = c.target;
        HostSession::Instance().embedder = c.portal;
        EXPECT_EQ(eval("return model.HasFriendsAndPartners()"), Value(c.friends));
        EXPECT_EQ(eval("return model.HasInviteFriends()"), Value(c.invite));
    }
}

TEST_F(LuaFriendsTest, TheInvitationIsThePortalsOwnNetworksOrFacebooks) {
    // These networks are installed after the model was made. The invitation finds them
    // nevertheless, because they are looked up when the script calls.
    VKManager::InitializeInstance(std::make_shared<InvitingVK>());
    OKManager::InitializeInstance(std::make_shared<RefusingOK>());
    // The Facebook answer is given within the call, while MY settles its promise a frame later.
    // MY's answer is one text, "m1,m2", which the script receives as a list of two.
    page_.answer("fb_invite_friends", R"(["fb-8"])");
    answerAsync("my_invite_friends", R"("m1,m2")");
    const std::pair<const HostEmbed*, const char*> cases[] = {
        {&HostEmbed::VK, "true true"},
        {&HostEmbed::OK, "false \"invitations are closed\""},
        {&HostEmbed::MY, R"(true ["m1","m2"])"},
        {&HostEmbed::Facebook, R"(true ["fb-8"])"},
    };
    for (const auto& [portal, outcome] : cases) {
        const std::string name = portal->id;
        SCOPED_TRACE(name);
        HostSession::Instance().embedder = portal;
        // The portal's id serves as the name of the run, so each case has its own entry in `out`
        // and cannot read the result of the one before.
        run("run('" + name + "', model.InviteFriends)");
        until([&] { return !result(name).empty(); });
        EXPECT_EQ(result(name), outcome);
    }
    // Facebook was asked once, with an empty list as its single argument, so the other three
    // portals did not fall through to it.
    EXPECT_EQ(page_.argsOf("fb_invite_friends"), std::vector<std::string>{"[[]]"});
    // A host without a Facebook connection refuses the call itself.
    FacebookManager::ResetInstance();
    // Without a portal the choice falls on Facebook. As its manager is gone, the call raises an
    // error instead of resuming with false.
    HostSession::Instance().embedder = nullptr;
    EXPECT_EQ(errorOf("model.InviteFriends()"),
              "core.game.model.InviteFriends: there is no Facebook connection");
}

}  // namespace
}  // namespace match3::friendslua
