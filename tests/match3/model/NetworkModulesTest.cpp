// The networks' Lua modules against scripted portal pages: what each host offers, the waits'
// two results, the errors of calls a host cannot serve, and the caches behind the profiles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>

#include "../service/facebook/FacebookTestSupport.h"
#include "ModelModulePreload.h"
#include "data/JsonText.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "lua/LuaPreload.h"
#include "lua/LuaTestSupport.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/UserProfile.h"
#include "match3/model/network/LuaFacebook.h"
#include "match3/model/network/LuaGamePush.h"
#include "match3/model/network/LuaGoogle.h"
#include "match3/model/network/LuaMY.h"
#include "match3/model/network/LuaOK.h"
#include "match3/model/network/LuaVK.h"
#include "match3/model/network/LuaY8.h"
#include "match3/model/network/LuaYandex.h"
#include "match3/model/network/NetworkModule.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostTarget.h"
#include "match3/service/facebook/FacebookJSInterface.h"
#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKConnectionJS.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/user/UserProviderGamePush.h"
#include "match3/service/user/UserProviderOK.h"
#include "match3/service/user/UserProviderVK.h"
#include "match3/service/user/UserProviderY8.h"
#include "match3/service/user/UserProviderYandex.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/vk/VKConnectionJS.h"
#include "match3/service/vk/VKManager.h"
#include "match3/service/vk/VKSocialService.h"
#include "match3/service/weblogin/LuaWebLogin.h"
#include "match3/service/y8/Y8Connection.h"
#include "match3/service/y8/Y8Profile.h"
#include "match3/service/yandex/YandexAppInfo.h"
#include "match3/service/yandex/YandexConnection.h"
#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;
using kestrel::platform::LocalRecords;

// Application ids are texts here. The VK one appears again as the app_id in the page's profile
// answer, so that profile belongs to the configured application.
constexpr const char* kOKApp = "512000123456";
constexpr const char* kVKApp = "5123456";

// An extension connection that never answers: the Android app's managers only need to exist.
class IdleOK : public IOKConnection {
public:
    // Each call returns a fresh promise that nobody keeps a way to settle, so a wait on it stays
    // open.
    PromisePtr login() override { return Promise::Create(); }
    PromisePtr query_profile() override { return Promise::Create(); }
    PromisePtr invite_friends(const kestrel::ValueArray&) override { return Promise::Create(); }
    PromisePtr query_friends() override { return Promise::Create(); }
    bool logout() override { return true; }
    void set_listener(IOKListener*) override {}
};
// The VK counterpart of the idle connection above, with one more call for permissions.
class IdleVK : public IVKConnection {
public:
    PromisePtr query_profile() override { return Promise::Create(); }
    PromisePtr login() override { return Promise::Create(); }
    PromisePtr invite_friends(const kestrel::ValueArray&) override { return Promise::Create(); }
    PromisePtr query_friends() override { return Promise::Create(); }
    bool logout() override { return true; }
    void set_listener(IVKListener*) override {}
    PromisePtr request_permission(const std::string&) override { return Promise::Create(); }
};

// Fixture for the networks' modules. A test describes its host through HostSession and the app
// infos, scripts the page's answers, then calls load() to get the modules as Lua globals. start()
// runs a waiting call in a coroutine, deliver() releases the page's held answers, and result()
// reads what the coroutine left. Much of the state sits in process-wide singletons, so both ends
// of the fixture reset them.
class NetworkModulesTest : public facebook_testing::FacebookTest {
public:
    // `records` is declared before `previousRecords_`, so it is already built when its address is
    // installed here. Swapping the two declarations would install an object whose constructor has
    // not run.
    NetworkModulesTest() : previousRecords_(LocalRecords::install(&records)) {
        ResetNetworks();
        lua->openLibs();
        modeltest::PreloadModelModule(*lua);
        // `lines` is a member, so the destructor has to take it off the logger again before the
        // member ends.
        kestrel::Log.addHandler(&lines);
    }
    ~NetworkModulesTest() override {
        kestrel::Log.removeHandler(&lines);
        // The game model goes first, while the managers and connections it may have worked with
        // still exist.
        game.reset();
        ResetNetworks();
        // The page connections go before the bridge they registered their callbacks on.
        HostSession::Instance() = HostSession{};
        // Without a page bridge the next test starts like a host that has no page, until it calls
        // bridge().
        JSApi::SetInstance(nullptr);
        LocalRecords::install(previousRecords_);
    }
    // Brings the networks' singletons back to their unset state. It is static and also runs
    // between the hosts of a single test. Facebook's manager and app info are not among them, so a
    // test that changes hosts resets those itself.
    static void ResetNetworks() {
        VKManager::ResetForTesting();
        OKManager::ResetForTesting();
        Y8Manager::InitializeInstance(nullptr);
        MYConnection::SetInstance(nullptr);
        VKAppInfo::ResetForTesting();
        OKAppInfo::ResetForTesting();
        YandexAppInfo::SetInstance(nullptr);
        GamePushAppInfo::SetInstance(nullptr);
        Y8AppInfo::SetInstance(nullptr);
        // These two connections are reached by reference and stay in place, so their state is
        // cleared instead of the object being replaced.
        YandexConnection::Instance().resetForTesting();
        GamePushConnection::Instance().resetForTesting();
    }

public:
    // The bridge the Facebook page connection is made over.
    JSApi& pageApi() { return api; }
    // The page bridge of the running page, over the scripted page.
    JSApi& bridge() {
        // The bridge is made on first use. A test that does not ask for it has no JSApi instance,
        // which is what the "there is no page bridge" errors depend on.
        if (!JSApi::Instance())
            JSApi::SetInstance(std::make_unique<JSApi>(page));
        return *JSApi::Instance();
    }

public:
    // The host's networks are set up: the game model and the modules, as globals by network.
    void load() {
        // The network modules get a raw pointer to this game, so whoever replaces the game has to
        // load the modules again. The host has to be set up before the script asks the modules
        // anything.
        game = std::make_unique<GameModel>(lua, model.auth, SaveService::Settings{}, nullptr);
        lua->require(LuaGameModelModule::Name, 1);
        lua->setGlobal("model");
        // The keys are the global names the test scripts use. The modules' own names differ in
        // places: errors of `fb` speak of "core.facebook". The web login takes no game model.
        const std::pair<const char*, std::shared_ptr<kestrel::ILuaCModule>> modules[] = {
            {"fb", std::make_shared<LuaFacebook>(game.get())},
            {"vk", std::make_shared<LuaVK>(game.get())},
            {"ok", std::make_shared<LuaOK>(game.get())},
            {"my", std::make_shared<LuaMY>(game.get())},
            {"y8", std::make_shared<LuaY8>(game.get())},
            {"yandex", std::make_shared<LuaYandex>(game.get())},
            {"gamepush", std::make_shared<LuaGamePush>(game.get())},
            {"google", std::make_shared<LuaGoogle>(game.get())},
            {"weblogin", std::make_shared<LuaWebLogin>()},
        };
        // As load() leaves the module's table on top of the stack, setGlobal() must follow at once
        // to name it and take it off.
        for (const auto& [global, module] : modules) {
            module->load(*lua);
            lua->setGlobal(global);
        }
    }
    Value eval(const std::string& source) { return kestrel::luatest::Eval(*lua, source); }
    // The source runs outside a coroutine, so a call that waits is refused here. Use start() for a
    // call that is meant to wait.
    std::string errorOf(const std::string& source) {
        return kestrel::luatest::ErrorOf(*lua, source);
    }
    // Runs the call in a coroutine; `result` becomes "<ok> <value>" once it resumes.
    void start(const std::string& call) {
        // `result` is cleared first, so a call still waiting reads as "<nil>" and not as the
        // previous outcome. Objects are shown by class name because their plain text would hold an
        // address: a profile gives "true match3::OKOwnProfile", an expired wait "false timeout".
        eval("result = nil\nasync(function()\n  local ok, v = " + call +
             "\n  result = tostring(ok) .. ' ' .. (type(v) == 'userdata' and class(v) or "
             "tostring(v))\nend)");
    }
    std::string result() { return text("return result"); }
    // The script's result as text, "<nil>" for none.
    std::string text(const std::string& source) {
        const Value v = eval(source);
        // A value that is neither text nor nil comes back as compact JSON, so a wrong type shows
        // up readably in a failed comparison.
        return v.isString() ? v.asString() : v.isNull() ? "<nil>" : kestrel::JsonText::compact(v);
    }
    // The page function answers asynchronously with the next of the JSON texts, the last one
    // repeating.
    void answers(const std::string& name, std::vector<std::string> texts) {
        // The queue is shared because the script function may be copied: each copy must take from
        // the same row of answers. `texts` needs at least one entry, since the first is read
        // without a check.
        auto queue = std::make_shared<std::deque<std::string>>(texts.begin(), texts.end());
        page.script(name, [this, queue](testing_support::FakePage& p, const std::string&) {
            const std::string text = queue->front();
            // The last text stays in the queue. With {"null", profile} the first call gets null,
            // and the second and later ones get the profile.
            if (queue->size() > 1)
                queue->pop_front();
            // The promise id is taken while the page function runs, but it is settled later from
            // deliver(). The script's coroutine therefore really has to wait, and a test can look
            // at the state in between.
            const int id = p.allocate();
            later_.push_back([&p, id, text] { p.settle(id, true, text); });
            return std::string("\"promise\"");
        });
    }
    // Delivers the held answers and runs frames until nothing is held.
    void deliver() {
        // A coroutine begins its wait in a frame, so this first frame lets calls that were just
        // started reach the page and queue their answers.
        frame(0);
        while (!later_.empty()) {
            // The held answers are moved out before they run, because code resumed by one of them
            // may call the page again and append to `later_` during the loop. clear() then puts
            // the moved-from vector into a known state.
            auto now = std::move(later_);
            later_.clear();
            for (auto& fn : now)
                fn();
            // Resumed code gets a frame to make its next page call. If it does, the loop goes
            // round again for that answer.
            frame(0);
        }
        settle();
    }
    // Counts the calls by their recorded arguments, which tells a profile taken from the cache
    // from one asked for again.
    size_t calls(const char* name) const { return page.argsOf(name).size(); }

    // Collects log lines as text so that a test can check what a module reported.
    struct Lines : kestrel::ILogHandler {
        // Accepts every level, since the tests look for trace lines as well as warnings.
        bool willAccept(const kestrel::LogLevel&) override { return true; }
        void log(const kestrel::LogLevel& level, std::string_view sender, std::string_view tmpl,
                 const Value& data) override {
            // The template is filled in before the line is stored, giving "<level> <sender>
            // <message>", for example "trace vk Has promo gift (promo 5): 1".
            text.push_back(std::string(level.name()) + " " + std::string(sender) + " " +
                           kestrel::DebugFormat::FormatMessage(tmpl, data));
        }
        // Compares the whole line, so level, sender and message must all match exactly.
        bool has(const std::string& line) const {
            return std::find(text.begin(), text.end(), line) != text.end();
        }
        std::vector<std::string> text;
    } lines;
    kestrel::testsupport::MemoryRecords records;
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    std::unique_ptr<GameModel> game;
    VKSocialService vkSocial{VKSocialService::Settings{}};

private:
    // Holds what install() returned in the constructor, for the destructor to put back.
    LocalRecords* previousRecords_;
    // Answers of page calls already made, waiting for deliver(). They refer to the scripted page.
    std::vector<std::function<void()>> later_;
};

// The fraction goes first, toward zero, then the whole number is reduced modulo 2^32 into the
// signed range. So 2^31 becomes INT32_MIN, 2^32 + 5 becomes 5, and -2^32 - 7.5 is cut to -2^32 - 7
// and becomes -7. NaN and infinity have no whole part and give 0; a plain C++ cast of such values
// would be undefined.
TEST(NetworkModuleNumbersTest, IntegerArgumentsLoseTheirFractionAndWrapAt32Bits) {
    const struct {
        double in;
        int32_t out;
    } cases[] = {
        {12.7, 12},
        {-3.9, -3},
        {2147483648.0, INT32_MIN},
        {4294967296.0 + 5, 5},
        {-4294967296.0 - 7.5, -7},
        {std::nan(""), 0},
        {INFINITY, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(netmodule::ToInt32(c.in), c.out) << c.in;
}

// Goes through eight hosts in one Lua context. For each it sets the host up, loads the modules,
// compares what they offer, and takes everything down again, so that a network left over from one
// host would show as a wrong "true" in the next.
TEST_F(NetworkModulesTest, EachHostOffersItsOwnNetworks) {
    const struct Host {
        const char* name;
        // Gets the fixture as a parameter, since the entries that need the page reach its helpers
        // through it.
        std::function<void(NetworkModulesTest&)> setUp;
        // The two flags after a name are IsAvailable and HasConnect, in that order. `my` and `fb`
        // have the first one alone.
        const char* expected;
    } hosts[] = {
        // The OK page can log in by itself but links nothing: linking needs the Android app.
        {"ok page",
         [](NetworkModulesTest& t) {
             HostSession::Instance().target = &HostTarget::Web;
             HostSession::Instance().embedder = &HostEmbed::OK;
             OKAppInfo::Initialize(kestrel::Record{{"app-id", kOKApp}});
             // Scripted before the manager exists, because the manager asks for the profile on its
             // own when it is initialized.
             t.answers("ok_query_profile", {"null"});
             auto ok = std::make_shared<OKConnectionJS>(t.bridge(), InappService::Instance());
             // The same connection goes to the session and to the manager, so both speak to one
             // object.
             HostSession::Instance().connections.ok = ok;
             OKManager::InitializeInstance(ok);
         },
         "ok true false | vk false false | my false | y8 false false | yandex false false | "
         "gamepush false false | google false false | fb false"},
        {"android app",
         [](NetworkModulesTest&) {
             HostSession::Instance().target = &HostTarget::AndroidApp;
             HostSession::Instance().embedder = &HostEmbed::GooglePlay;
             // With a connection behind each manager the app offers linking as well, unlike the OK
             // page above: "true true" for both networks.
             OKManager::InitializeInstance(std::make_shared<IdleOK>());
             VKManager::InitializeInstance(std::make_shared<IdleVK>());
         },
         "ok true true | vk true true | my false | y8 false false | yandex false false | "
         "gamepush false false | google false false | fb false"},
        {"y8 portal",
         [](NetworkModulesTest& t) {
             HostSession::Instance().target = &HostTarget::Web;
             HostSession::Instance().embedder = &HostEmbed::Y8;
             // Makes the page bridge first, so that it is there when the manager is initialized
             // with the Y8 connection. Google is expected here too, though nothing is set up for
             // it but the host itself.
             t.bridge();
             t.answers("y8_get_player", {"null"});
             Y8Manager::InitializeInstance(&Y8Connection::Instance());
         },
         "ok false false | vk false false | my false | y8 true true | yandex false false | "
         "gamepush false false | google true true | fb false"},
        {"yandex games",
         [](NetworkModulesTest&) {
             HostSession::Instance().target = &HostTarget::Web;
             HostSession::Instance().embedder = &HostEmbed::Yandex;
             // The application info and the embedder are enough to be offered: neither a bridge
             // nor a player answer is set up.
             YandexAppInfo::SetInstance(std::make_unique<YandexAppInfo>("ya-1"));
         },
         "ok false false | vk false false | my false | y8 false false | yandex true true | "
         "gamepush false false | google false false | fb false"},
        {"gamepush",
         [](NetworkModulesTest&) {
             HostSession::Instance().target = &HostTarget::Web;
             HostSession::Instance().embedder = &HostEmbed::GamePush;
             // As with Yandex, the project's info is enough here, without a page bridge.
             GamePushAppInfo::SetInstance(std::make_unique<GamePushAppInfo>("gp-project"));
         },
         "ok false false | vk false false | my false | y8 false false | yandex false false | "
         "gamepush true true | google false false | fb false"},
        {"my portal",
         [](NetworkModulesTest& t) {
             HostSession::Instance().target = &HostTarget::Web;
             HostSession::Instance().embedder = &HostEmbed::MY;
             // The connection takes a pointer to the bridge, so the bridge has to outlast it. That
             // is why ResetNetworks() runs before JSApi is cleared.
             MYConnection::SetInstance(std::make_unique<MYConnection>(&t.bridge()));
         },
         "ok false false | vk false false | my true | y8 false false | yandex false false | "
         "gamepush false false | google false false | fb false"},
        {"facebook canvas",
         [](NetworkModulesTest& t) {
             HostSession::Instance().target = &HostTarget::Web;
             HostSession::Instance().embedder = &HostEmbed::Facebook;
             Settings();
             // Facebook's interface runs over the base fixture's own bridge, so JSApi::Instance()
             // stays unset for this host.
             FacebookManager::InitializeInstance(
                 std::make_shared<FacebookJSInterface>(t.pageApi()));
         },
         "ok false false | vk false false | my false | y8 false false | yandex false false | "
         "gamepush false false | google false false | fb true"},
        {"desktop app",
         [](NetworkModulesTest&) { HostSession::Instance().target = &HostTarget::DesktopApp; },
         "ok false false | vk false false | my false | y8 false false | yandex false false | "
         "gamepush false false | google false false | fb false"},
    };
    // The linked and connected check in this loop joins its calls with `or`, which yields the
    // first true value or else the last operand. A single network claiming a link is thus enough
    // to change the "false".
    for (const Host& host : hosts) {
        host.setUp(*this);
        // Loading again replaces the globals with modules over this round's game; the previous
        // ones point to a game that is gone.
        load();
        // tostring() keeps nil apart from false: a function that returned nothing would print
        // "nil" and fail the comparison.
        EXPECT_EQ(text(R"(
            local function b(v) return tostring(v) end
            return 'ok ' .. b(ok.IsAvailable()) .. ' ' .. b(ok.HasConnect()) ..
                ' | vk ' .. b(vk.IsAvailable()) .. ' ' .. b(vk.HasConnect()) ..
                ' | my ' .. b(my.IsAvailable()) ..
                ' | y8 ' .. b(y8.IsAvailable()) .. ' ' .. b(y8.HasConnect()) ..
                ' | yandex ' .. b(yandex.IsAvailable()) .. ' ' .. b(yandex.HasConnect()) ..
                ' | gamepush ' .. b(gamepush.IsAvailable()) .. ' ' .. b(gamepush.HasConnect()) ..
                ' | google ' .. b(google.IsAvailable()) .. ' ' .. b(google.HasConnect()) ..
                ' | fb ' .. b(fb.IsAvailable()))"),
                  std::string(host.expected))
            << host.name;
        // No account is current: nothing is linked or connected.
        EXPECT_EQ(text("return tostring(ok.IsLinked() or ok.IsConnected() or vk.IsLinked() or "
                       "vk.IsConnected() or y8.IsLinked() or y8.IsConnected() or "
                       "yandex.IsLinked() or yandex.IsConnected(true) or gamepush.IsLinked() or "
                       "gamepush.IsConnected() or google.IsLinked() or google.IsConnected() or "
                       "fb.IsLinked() or fb.IsConnected())"),
                  std::string("false"))
            << host.name;
        // The same order as in the destructor: the game, then the networks, then the session with
        // its connections, and the bridge last. Facebook's two resets come in between because
        // ResetNetworks() leaves them out.
        game.reset();
        ResetNetworks();
        FacebookManager::ResetInstance();
        FacebookAppInfo::Reset();
        HostSession::Instance() = HostSession{};
        JSApi::SetInstance(nullptr);
    }
}

// A desktop host without a page bridge, connections or application infos. The calls also run
// outside a coroutine, and still the waiting ones such as vk.FetchRecord name the absent
// connection: that check comes before the one for a coroutine.
TEST_F(NetworkModulesTest, CallsAHostCannotServeRaiseNamingTheFunction) {
    HostSession::Instance().target = &HostTarget::DesktopApp;
    load();
    const struct {
        const char* call;
        // A part of the expected message. It is searched for within the error, so text that Lua
        // puts around it does not matter.
        const char* error;
    } cases[] = {
        {"vk.SubmitLevel(3)", "core.vk.SubmitLevel: the game does not run on the VK page"},
        {"vk.HasPromoGift(5)", "core.vk.HasPromoGift: the game does not run on the VK page"},
        {"vk.InappsAllowed()", "core.vk.InappsAllowed: there are no VK application settings"},
        {"vk.FetchRecord()", "core.vk.FetchRecord: no vk connection"},
        {"vk.LoginVK(false)", "core.vk.LoginVK: no vk connection"},
        {"vk.InviteFriends()", "core.vk.InviteFriends: no vk connection"},
        {"ok.SharePost('p')", "core.ok.SharePost: the game does not run on the OK page"},
        {"ok.InstallNotifications(true, false)",
         "core.ok.InstallNotifications: the game does not run on the OK page"},
        {"ok.FetchRecord()", "core.ok.FetchRecord: no ok connection"},
        {"ok.LoginOK(true)", "core.ok.LoginOK: no ok connection"},
        {"my.FetchRecord()", "core.my.FetchRecord: the game does not run on the MY portal"},
        {"my.SharePost('p')", "core.my.SharePost: the game does not run on the MY portal"},
        {"y8.FetchRecord()", "core.y8.FetchRecord: no y8 connection"},
        {"y8.Login(false)", "core.y8.Login: no y8 connection"},
        {"yandex.FetchRecord()", "core.yandex.FetchRecord: there is no page bridge"},
        {"yandex.ReachGoal('g', 1)", "core.yandex.ReachGoal: there is no page bridge"},
        {"yandex.AskInstallGame()", "core.yandex.AskInstallGame: there is no page bridge"},
        {"gamepush.GetPlatform()", "core.gamepush.GetPlatform: there is no page bridge"},
        {"fb.AutologinFetchRecord()", "no facebook connection"},
        {"fb.HasPermission({})",
         "core.facebook.HasPermission: argument 1 must be a text, not table"},
        {"fb.RequestPermission('user_friends')", "no facebook connection"},
        // Profiles: nil, and a value of another type.
        {"vk.ResolveUser(nil)", "core.vk.ResolveUser: expected a match3::VKOwnProfile profile"},
        {"ok.ResolveUser()", "core.ok.ResolveUser: expected a match3::OKOwnProfile profile"},
        {"y8.ResolveUser({})", "expected value of type match3::Y8Profile but got table"},
        {"my.ResolveUser(model)", "expected value of type match3::MYOwnProfile but got table"},
        {"google.LoginWithProfile()",
         "expected self to be match3::GoogleProfile (method call with '.' instead of ':'?)"},
        {"google.LoginWithProfile(5)",
         "expected value of type match3::GoogleProfile but got number"},
    };
    for (const auto& c : cases) {
        const std::string error = errorOf(c.call);
        // Prints the call and the full error on failure, since the table's rows share this one
        // check.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.call << ": " << error;
    }
    // A wait outside a coroutine is refused before any work starts.
    EXPECT_NE(errorOf("google.Connect()")
                  .find("core.google.Connect waits for its result: call it from a coroutine"),
              std::string::npos);
}

// Covers how the page's answers to promotions become booleans, how numbers are cut to integers on
// the way out, and how rejections reach both the script and the log.
TEST_F(NetworkModulesTest, TheVKPageAnswersPromotionsAsIntegersAndHasNoInteractiveLogin) {
    HostSession::Instance().target = &HostTarget::Web;
    HostSession::Instance().embedder = &HostEmbed::VK;
    VKAppInfo::Initialize(kestrel::Record{{"app-id", kVKApp}, {"test-mode", false}});
    answers("vk_query_profile", {"{\"app_id\":\"5123456\",\"user_id\":\"777001\","
                                 "\"auth_key\":\"k\",\"name\":\"Ilya\",\"photo\":\"p.jpg\"}"});
    // The connection is made before load() and given to the session and the manager, as a running
    // VK page would have it.
    auto vk = std::make_shared<VKConnectionJS>(bridge(), InappService::Instance(), vkSocial);
    HostSession::Instance().connections.vk = vk;
    VKManager::InitializeInstance(vk);
    load();
    // Releases the answer to the manager's own profile query. Until then there is no profile for
    // GetProfile() to show.
    deliver();
    EXPECT_EQ(text("local p = vk.GetProfile(); return class(p)"),
              std::string("match3::UserProfile"));

    // The page may answer with a number or with the same number as text. Both 1 and "1" mean yes,
    // 0 means no.
    const struct {
        const char* answer;
        const char* result;
    } promos[] = {{"1", "true true"}, {"\"1\"", "true true"}, {"0", "true false"}};
    for (const auto& promo : promos) {
        answers("vk_get_promo_gift", {promo.answer});
        // 5.9 loses its fraction, so the page is asked about promotion 5, which the recorded
        // arguments "[5]" confirm.
        start("vk.HasPromoGift(5.9)");
        deliver();
        EXPECT_EQ(result(), std::string(promo.result)) << promo.answer;
        EXPECT_EQ(page.argsOf("vk_get_promo_gift").back(), "[5]");
    }
    // The log carries the answer as an integer, not as the boolean the script gets.
    EXPECT_TRUE(lines.has("trace vk Has promo gift (promo 5): 1"));
    EXPECT_TRUE(lines.has("trace vk Has promo gift (promo 5): 0"));

    // Replaces the scripted answer with a promise that stays open, so that the test can reject it
    // by hand.
    page.script("vk_get_promo_gift", [](testing_support::FakePage& p, const std::string&) {
        p.allocate();
        return std::string("\"promise\"");
    });
    start("vk.HasPromoGift(5)");
    // No answer is held at this point. The call is made for its frames, which take the coroutine
    // as far as the page function, so that lastId() below is this call's promise.
    deliver();
    // The `false` rejects the promise. The reason is a JSON text, and the script receives it
    // without the quotes.
    page.settle(page.lastId(), false, "\"promo service down\"");
    deliver();
    EXPECT_EQ(result(), std::string("false promo service down"));
    EXPECT_TRUE(lines.has("warning vk Has promo gift (promo 5) failed: promo service down"));

    // The answer 2 is not zero and still gives false: a yes takes the value 1. The log line keeps
    // the 2, so the page's real answer can be read there.
    answers("vk_use_promo_gift", {"\"2\""});
    start("vk.UsePromoGift(7)");
    deliver();
    EXPECT_EQ(result(), std::string("true false"));
    EXPECT_TRUE(lines.has("trace vk Use promo gift (promo 7): 2"));

    // The page logs in by itself: there is no prompt to show.
    start("vk.LoginVK(true)");
    // The wait ends with an error even though no page answer was scripted for a login.
    deliver();
    // The reason is the error's formatted text.
    EXPECT_EQ(result().rfind("false Error: does not have login", 0), 0u) << result();
    // The application settings exist here, so the call answers; on the desktop host above the same
    // call raises for lack of them.
    EXPECT_EQ(text("return tostring(vk.InappsAllowed())"), std::string("true"));
}

// Follows one silent login past its time limit, then lets the page answer after all, and checks
// that the late profile serves the next login without a second query.
TEST_F(NetworkModulesTest, TheSilentFacebookLoginWaitsFiveSecondsAndALateProfileIsStillCached) {
    Settings();
    FacebookManager::InitializeInstance(std::make_shared<FacebookJSInterface>(api));
    load();
    // Before a login there is no profile to look in, and the answer is a plain false, not an
    // error.
    EXPECT_EQ(text("return tostring(fb.HasPermission('user_friends'))"), std::string("false"));
    EXPECT_EQ(text("return tostring(fb.GetProfile())"), std::string("nil"));
    // The page's promise stays open until the test settles it by id.
    page.answerLater("fb_query_auth");
    start("fb.AutologinFetchRecord()");
    // The coroutine starts waiting in the next frame.
    frame(0);
    // 4900 ms is still inside the five seconds, so the coroutine has left nothing in `result` yet.
    frame(4900);
    EXPECT_EQ(result(), "<nil>");
    // 4900 + 200 = 5100 ms, just past the limit of 5000.
    frame(200);
    // One more frame lets the coroutine resume with the timeout and write `result`.
    frame(0);
    EXPECT_EQ(result(), std::string("false timeout"));

    // Twenty characters: the nickname keeps fifteen.
    page.settle(page.lastId(), true,
                std::string("{\"uid\":\"42\",\"access_token\":\"") + facebook_testing::kFbToken +
                    "\",\"name\":\"Abcdefghijklmnopqrst\","
                    "\"permissions\":{\"user_friends\":\"granted\"}}");
    // The script stopped waiting long ago, but the query behind it was not dropped: its answer
    // still arrives at the manager.
    settle();
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_TRUE(FacebookManager::Instance()->getCurrentProfile());
    EXPECT_EQ(FacebookManager::Instance()->getCurrentProfile()->uid, "42");
    // Fetches the display profile as a C++ object by way of a Lua global. getGlobal() pushes one
    // value and pop() takes it off again, so the stack stays level over repeated calls. The result
    // is null if the value is not a UserProfile.
    const auto display = [this] {
        eval("shown = fb.GetProfile()");
        lua->getGlobal("shown");
        auto p = std::dynamic_pointer_cast<UserProfile>(lua->toUserdataObject(-1));
        lua->pop();
        return p;
    };
    ASSERT_TRUE(display());
    // The network and the id come before the name and do not count toward its fifteen characters:
    // "Abcdefghijklmnopqrst" ends at "o".
    EXPECT_EQ(display()->getNickname(), "fb:42:Abcdefghijklmno");
    // The page sent no photo; for Facebook the network and the id are enough for the avatar.
    EXPECT_EQ(display()->getAvatar(), "fb:42");
    // The permission came with the late profile, so the same question that gave false at the start
    // now gives true.
    EXPECT_EQ(text("return tostring(fb.HasPermission('user_friends'))"), std::string("true"));

    // The next silent login is answered from the cache.
    start("fb.AutologinFetchRecord()");
    deliver();
    EXPECT_EQ(result(), "true match3::FacebookOwnProfile");
    // The one call is the first login's; the second login did not reach the page.
    EXPECT_EQ(calls("fb_query_auth"), 1u);
}

// A null answer is not remembered, a profile is. The page's call count shows which of the two
// happened at each step.
TEST_F(NetworkModulesTest, AnOKProfileIsCachedOnceItCameAndAskedForAgainWhileNoneCame) {
    HostSession::Instance().target = &HostTarget::Web;
    HostSession::Instance().embedder = &HostEmbed::OK;
    OKAppInfo::Initialize(kestrel::Record{{"app-id", kOKApp}});
    // The manager's own first query fails; then a profile comes.
    answers("ok_query_profile", {"null",
                                 "{\"user_id\":\"5550001\",\"session_key\":\"s\","
                                 "\"auth_sig\":\"a\",\"name\":\"Olga\",\"photo\":\"o.jpg\"}"});
    auto ok = std::make_shared<OKConnectionJS>(bridge(), InappService::Instance());
    HostSession::Instance().connections.ok = ok;
    OKManager::InitializeInstance(ok);
    load();
    deliver();
    // This one call is the manager's own query. Neither load() nor a script has asked for a
    // profile yet.
    EXPECT_EQ(calls("ok_query_profile"), 1u);
    EXPECT_EQ(text("return tostring(ok.GetProfile())"), std::string("nil"));

    // With nothing cached this asks the page a second time and takes the next scripted text, the
    // profile.
    start("ok.FetchRecord()");
    deliver();
    EXPECT_EQ(calls("ok_query_profile"), 2u);
    eval("shown = ok.GetProfile()");
    lua->getGlobal("shown");
    auto shown = std::dynamic_pointer_cast<UserProfile>(lua->toUserdataObject(-1));
    lua->pop();
    ASSERT_TRUE(shown);
    // The nickname is made of network, user id and name; the avatar below has the photo in the
    // name's place.
    EXPECT_EQ(shown->getNickname(), "ok:5550001:Olga");
    EXPECT_EQ(shown->getAvatar(), "ok:5550001:o.jpg");

    start("ok.FetchRecord()");
    deliver();
    // The count stays at 2: the second FetchRecord() was served from the cached profile.
    EXPECT_EQ(calls("ok_query_profile"), 2u);
    EXPECT_EQ(result(), "true match3::OKOwnProfile");

    // An account linked to OK under another application is linked but not connected.
    game->setUser(UserState::CreateNewUser(*game));
    // The user id is the current profile's, but the application is not kOKApp. The link therefore
    // counts for IsLinked() and not for IsConnected().
    game->user()->info.withProvider(std::make_shared<UserProviderOK>("5550001", "another-app"));
    EXPECT_EQ(text("return tostring(ok.IsLinked()) .. ' ' .. tostring(ok.IsConnected())"),
              std::string("true false"));
    game->setUser(nullptr);
}

// A lite player resolves the wait without an error and without a profile. The rest of the test
// checks how arguments are converted on their way to the page.
TEST_F(NetworkModulesTest, ALiteYandexPlayerIsNoProfileAndAchievementsTakeWholeProgress) {
    HostSession::Instance().target = &HostTarget::Web;
    HostSession::Instance().embedder = &HostEmbed::Yandex;
    YandexAppInfo::SetInstance(std::make_unique<YandexAppInfo>("ya-1"));
    // The Yandex calls below go over this bridge. Without it they would raise, as on the desktop
    // host.
    bridge();
    load();
    answers("ya_get_player", {"{\"lite\":true}"});
    start("yandex.FetchRecord()");
    deliver();
    // The wait itself succeeded, hence "true"; the nil says that no profile came of it.
    EXPECT_EQ(result(), std::string("true nil"));
    start("yandex.FetchRecord()");
    deliver();
    // As no profile was kept, the second FetchRecord() asked the page again.
    EXPECT_EQ(calls("ya_get_player"), 2u);
    EXPECT_EQ(text("return tostring(yandex.GetProfile()) .. ' ' .. "
                   "tostring(yandex.IsConnected(true)) .. ' ' .. tostring(yandex.IsConnected())"),
              std::string("nil false false"));

    answers("ya_submit_achievement", {"{\"done\":true}"});
    start("yandex.SubmitAchievementProgress('stars', 2.7)");
    deliver();
    // The progress 2.7 is cut to 2, not rounded to 3.
    EXPECT_EQ(page.argsOf("ya_submit_achievement").back(), "[\"stars\",2]");
    // Just the success flag is compared; the value after it is left open.
    EXPECT_EQ(text("return result:sub(1, 5)"), std::string("true "));

    page.answer("ya_set_show_sticky", "null");
    // In Lua any number counts as true, so the 1 reaches the page as the boolean true.
    eval("yandex.SetShowSticky(1)");
    EXPECT_EQ(page.argsOf("ya_set_show_sticky").back(), "[true]");
    page.answer("ya_reach_goal", "null");
    // The second argument is left out and reaches the page as 0.
    eval("yandex.ReachGoal('level_5')");
    EXPECT_EQ(page.argsOf("ya_reach_goal").back(), "[\"level_5\",0]");

    // No account: the merge has nothing to carry over.
    start("yandex.Merge()");
    deliver();
    // Ends as an ordinary failed wait with a reason, not as a raised error.
    EXPECT_EQ(result(), std::string("false no active user"));
}

// Being connected takes three matching things: an identity on the account, the configured
// application, and the player of the current profile. The test varies the applications while the
// players stay the same.
TEST_F(NetworkModulesTest, IsConnectedNeedsTheConfiguredApplicationsIdentityOfTheCurrentProfile) {
    HostSession::Instance().target = &HostTarget::Web;
    bridge();
    Y8AppInfo::SetInstance(std::make_unique<Y8AppInfo>("y8-app"));
    YandexAppInfo::SetInstance(std::make_unique<YandexAppInfo>("ya-app"));
    GamePushAppInfo::SetInstance(std::make_unique<GamePushAppInfo>("gp-app"));
    // Y8's page names the profile's own application: another one than the configured.
    answers("y8_get_player", {"{\"app_id\":\"y8-other\",\"auth_token\":\"t\","
                              "\"user_id\":\"y-1\",\"name\":\"  \"}"});
    // Initializing the manager starts the profile query, so the answer had to be scripted before.
    Y8Manager::InitializeInstance(&Y8Connection::Instance());
    load();
    start("y8.FetchRecord()");
    // Started while the first call is still waiting and no answer has been delivered, to see that
    // both share the query under way.
    start("y8.FetchRecord()");
    deliver();
    // The manager's own query at start is the only page call; the rest share or reuse it.
    EXPECT_EQ(calls("y8_get_player"), 1u);
    EXPECT_EQ(result(), "true match3::Y8Profile");
    // This answer names no application, unlike the ones of Y8 and GamePush. A match on Yandex
    // therefore rests on the configured id "ya-app" and the player's unique id.
    answers("ya_get_player", {"{\"unique_id\":\"ya-1\",\"signature\":\"s\",\"name\":\"Ya\"}"});
    answers("gamepush_get_player", {"{\"authInfo\":\"a\",\"projectID\":\"gp-app\","
                                    "\"userID\":\"g-1\",\"name\":\"Gp\"}"});
    start("yandex.FetchRecord()");
    deliver();
    start("gamepush.FetchRecord()");
    deliver();

    // Makes an account with the given identities current and returns three pairs, for Y8, Yandex
    // and GamePush. Each pair is IsLinked and IsConnected written together, so "truefalse" means
    // linked but not connected. Y8 stays at "truefalse" for both applications tried: the page's
    // profile belongs to "y8-other", the configuration to "y8-app", and no single identity fits
    // both.
    const auto connected = [this](std::vector<std::shared_ptr<const UserProvider>> providers) {
        // A new account for each call, so identities from an earlier call do not add up.
        game->setUser(UserState::CreateNewUser(*game));
        for (auto& p : providers)
            game->user()->info.withProvider(std::move(p));
        const std::string answer = text(
            "return tostring(y8.IsLinked()) .. tostring(y8.IsConnected()) .. ' ' .. "
            "tostring(yandex.IsLinked()) .. tostring(yandex.IsConnected()) .. ' ' .. "
            "tostring(gamepush.IsLinked()) .. tostring(gamepush.IsConnected())");
        // Leaves the game without a current account again.
        game->setUser(nullptr);
        return answer;
    };
    // Profiles alone do not link anything: all three are loaded at this point, but the account
    // carries no identity.
    EXPECT_EQ(connected({}), "falsefalse falsefalse falsefalse");
    // The identities of the current profiles under the configured applications.
    EXPECT_EQ(connected({std::make_shared<UserProviderY8>("y-1", "y8-app"),
                         std::make_shared<UserProviderYandex>("ya-app", std::nullopt, "ya-1"),
                         std::make_shared<UserProviderGamePush>("gp-app", "g-1")}),
              "truefalse truetrue truetrue");
    // The same players under other applications: linked, not connected.
    EXPECT_EQ(connected({std::make_shared<UserProviderY8>("y-1", "y8-other"),
                         std::make_shared<UserProviderYandex>("ya-else", std::nullopt, "ya-1"),
                         std::make_shared<UserProviderGamePush>("gp-else", "g-1")}),
              "truefalse truefalse truefalse");
    // The Y8 profile names no one: no display profile.
    EXPECT_EQ(text("return tostring(y8.GetProfile()) .. ' ' .. class(yandex.GetProfile())"),
              "nil match3::UserProfile");
}

// The platform is asked for once and then remembered, while the player is asked for each time and
// a later null replaces an earlier profile.
TEST_F(NetworkModulesTest, TheGamePushPlatformIsAskedOnceAndNamesItsPartner) {
    HostSession::Instance().target = &HostTarget::Web;
    HostSession::Instance().embedder = &HostEmbed::GamePush;
    GamePushAppInfo::SetInstance(std::make_unique<GamePushAppInfo>("gp-project"));
    bridge();
    load();
    answers("gamepush_get_platform", {"{\"type\":\"PARTNER\",\"tag\":\"gp-1\"}"});
    // Both GetPlatform() calls run one after the other in the same coroutine, so the second starts
    // when the first answer is known. getID is also called with a dot to pass a chosen self: nil
    // gives nil, while a table raises. pcall() catches that error, and select(2, ...) keeps its
    // message.
    eval(R"(
        async(function()
            local ok, p = gamepush.GetPlatform()
            local again, q = gamepush.GetPlatform()
            result = tostring(ok) .. ' ' .. p:getID() .. ' ' .. tostring(again) .. ' ' ..
                q:getID() .. ' ' .. tostring(p.getID(nil))
            typeError = select(2, pcall(p.getID, {}))
        end))");
    deliver();
    // Both calls name the same partner. The id comes from the platform's tag, not from its type,
    // which is just "PARTNER". The final nil is the answer for the nil self.
    EXPECT_EQ(result(), std::string("true pikabu true pikabu nil"));
    EXPECT_EQ(calls("gamepush_get_platform"), 1u);
    EXPECT_NE(eval("return typeError").asString().find("expected value of type GamePushPlatform"),
              std::string::npos);

    // A second profile query naming no player clears the profile.
    answers("gamepush_get_player", {"{\"authInfo\":\"auth\",\"projectID\":\"gp-project\","
                                    "\"userID\":\"u-9\",\"name\":\"Gala\",\"avatar\":\"a.png\"}",
                                    "null"});
    start("gamepush.FetchRecord()");
    deliver();
    // Checked before the second query, so that the nil at the end is known to be a profile taken
    // away and not one that never came.
    EXPECT_EQ(text("return class(gamepush.GetProfile())"), std::string("match3::UserProfile"));
    start("gamepush.FetchRecord()");
    deliver();
    EXPECT_EQ(result(), std::string("true nil"));
    // Two calls although the first brought a profile: unlike the OK module, this one goes back to
    // the page, which is how it learns that the player is gone.
    EXPECT_EQ(calls("gamepush_get_player"), 2u);
    EXPECT_EQ(text("return tostring(gamepush.GetProfile()) .. ' ' .. "
                   "tostring(gamepush.IsConnected())"),
              std::string("nil false"));
}

// The popup gives the same fields for each provider, and the provider's name alone decides which
// profile class the script receives.
TEST_F(NetworkModulesTest, TheLoginPopupHandsEachNetworksProfileType) {
    HostSession::Instance().target = &HostTarget::Web;
    HostSession::Instance().embedder = &HostEmbed::CrazyGames;
    bridge();
    load();
    const struct {
        const char* provider;
        const char* type;
    } cases[] = {{"google", "match3::GoogleProfile"},
                 {"y8", "match3::Y8Profile"},
                 {"facebook", "match3::FacebookOwnProfile"}};
    for (const auto& c : cases) {
        // Scripting the function again replaces the previous round's answer. The token has one
        // form for the three providers, so the rows differ in nothing but the name.
        answers("showLoginPopup", {std::string("{\"provider\":\"") + c.provider +
                                   "\",\"appID\":\"app\",\"userID\":\"u-1\",\"authToken\":\"" +
                                   facebook_testing::kGoogleToken + "\",\"name\":\"Bo\"}"});
        // `result` is not cleared here and keeps the last round's class until the coroutine writes
        // it. Each row expects a different class, so a stale value would fail the check.
        eval(R"(
            async(function()
                local ok, r = weblogin.ShowPopup()
                result = class(r:getProfile())
            end))");
        deliver();
        EXPECT_EQ(result(), std::string(c.type)) << c.provider;
    }
}

}  // namespace
}  // namespace match3
