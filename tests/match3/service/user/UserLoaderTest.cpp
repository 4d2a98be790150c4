/*
 * Runs the account loader against a fake auth server, a scripted page and a fake clock, and checks
 * which account each start-up or login ends with. A test puts a host target, an embed and a
 * connection into process-wide singletons, starts a loader operation, pumps frames until its
 * promise settles, and then compares the outcome text, the server calls and the log lines. The
 * fixture clears those singletons before it builds a new server and model, so state from one case
 * does not decide the next. Timing tests move the fake clock by hand, while waits for the fake
 * server are bounded by real time.
 */
#include "match3/service/user/UserLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../social/PortalPageTest.h"
#include "FakeUserModel.h"
#include "config/DeveloperData.h"
#include "data/JsonText.h"
#include "log/DebugFormat.h"
#include "match3/model/UserProfile.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/auth/SharedObjectLocalAuth.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/facebook/IFacebookConnection.h"
#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/user/LocalSession.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserState.h"
#include "match3/service/utils/RetryWithNetwork.h"
#include "match3/service/vk/VKManager.h"
#include "match3/service/vk/VKOwnProfile.h"
#include "match3/service/y8/Y8Connection.h"
#include "match3/service/yandex/YandexConnection.h"
#include "net/HttpTestSupport.h"
#include "platform/LocalRecords.h"
#include "serialize/JsonParser.h"
#include "support/FakeAuthServer.h"
#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using testing_support::FakeAuthServer;

// The local account, an account of a network identity, and another.
constexpr const char* kLocal = "1111111111111111111111111111111111111111";
constexpr const char* kLocalKey = "local-private-key";
constexpr const char* kNet = "2222222222222222222222222222222222222222";
constexpr const char* kNetKey = "network-private-key";
// A third account, distinct from the one a test logs in to, so that an answer delivered to the
// wrong attempt shows up as a different uid.
constexpr const char* kOther = "3333333333333333333333333333333333333333";
constexpr const char* kOtherKey = "other-private-key";

// A Facebook connection with a fixed current profile whose logins fail `failLogins` times
// before they give `loginProfile`; the fake time of every login call is noted.
class ScriptedFacebook : public IFacebookConnection {
public:
    explicit ScriptedFacebook(kestrel::platform::IClock& clock) : clock_(clock) {}
    PromisePtr queryProfile() override {
        // A missing profile resolves with null instead of rejecting, so the loader meets
        // "connected, but nobody known" as a success value.
        return Promise::Resolve(profile ? Value(profile) : Value(nullptr));
    }
    PromisePtr login() override {
        // Noted before the failure check, so failed prompts count too: with failLogins = 3 a
        // caller that retries until success leaves four entries.
        logins.push_back(clock_.nowMs());
        // Counts down with each rejected call; at zero the following logins resolve, with null if
        // loginProfile was not set.
        if (failLogins > 0) {
            --failLogins;
            return Promise::Reject("popup closed");
        }
        return Promise::Resolve(loginProfile ? Value(loginProfile) : Value(nullptr));
    }
    // Nothing in this class settles the created promise, so a test that waited for one of these
    // calls would run into its deadline.
    PromisePtr inviteFriends(const std::vector<std::string>&) override { return Promise::Create(); }
    bool logout() override { return true; }
    PromisePtr queryFriends() override { return Promise::Create(); }
    void listen(IFacebookListener*) override {}
    PromisePtr loginWithPermissions(const std::vector<std::string>&, bool) override {
        return Promise::Create();
    }

    // Answers queryProfile() alone; login() answers from loginProfile. A connection with both left
    // null reaches the login and then reports no profile there as well.
    std::shared_ptr<FacebookOwnProfile> profile;
    std::shared_ptr<FacebookOwnProfile> loginProfile;
    int failLogins = 0;
    std::vector<int64_t> logins;

private:
    // Held by reference, so the clock has to outlive the connection; the fixture passes the host's
    // clock.
    kestrel::platform::IClock& clock_;
};

// VK and OK connections whose profile query gives a fixed profile (or none).
template <class Connection, class Listener, class Profile>
class FixedProfile : public Connection {
public:
    explicit FixedProfile(std::shared_ptr<Profile> profile) : profile_(std::move(profile)) {}
    PromisePtr query_profile() override {
        return Promise::Resolve(profile_ ? Value(profile_) : Value(nullptr));
    }
    // A login gives the same fixed answer as the query, so a null profile cannot turn into an
    // account by logging in.
    PromisePtr login() override { return query_profile(); }
    PromisePtr invite_friends(const kestrel::ValueArray&) override { return Promise::Create(); }
    PromisePtr query_friends() override { return Promise::Create(); }
    bool logout() override { return true; }
    void set_listener(Listener*) override {}

private:
    std::shared_ptr<Profile> profile_;
};
// Overrides the one VK call that the shared template does not cover; the OK variant needs no
// addition and is a plain alias.
class FixedVK : public FixedProfile<IVKConnection, IVKListener, VKOwnProfile> {
public:
    using FixedProfile::FixedProfile;
    PromisePtr request_permission(const std::string&) override { return Promise::Create(); }
};
using FixedOK = FixedProfile<IOKConnection, IOKListener, OKOwnProfile>;

// The account model whose display profiles name the network profile's class.
class ProfileModel : public testing::FakeUserModel {
public:
    std::shared_ptr<UserProfile> profileOf(const SocialProfile* profile) override {
        // The cast gives null both for a null profile and for one that is not a kestrel::Object,
        // and either way the account gets no display profile.
        const auto* object = dynamic_cast<const kestrel::Object*>(profile);
        // The class name goes into the field that getAvatar() reads back, which lets a test tell
        // which network's profile the loader handed over.
        return object ? std::make_shared<UserProfile>(object->className(), "") : nullptr;
    }
};

std::string Rendered(const Value& value) {
    // Goes through the debug formatter so that a rejection value of whatever type can be compared
    // as text.
    return kestrel::DebugFormat::FormatMessage("$(r)", Record{{"r", value}});
}

std::shared_ptr<FacebookOwnProfile> FBProfile(const char* uid, const char* token) {
    return std::make_shared<FacebookOwnProfile>(uid, token, "Fiona");
}

std::shared_ptr<VKOwnProfile> VKProfile(const char* userId, const char* token) {
    auto p = std::make_shared<VKOwnProfile>();
    p->user_id = userId;
    p->auth_token = token;
    return p;
}

std::shared_ptr<OKOwnProfile> OKProfile(const char* userId, const char* token) {
    auto p = std::make_shared<OKOwnProfile>();
    p->user_id = userId;
    p->auth_token = token;
    return p;
}

class UserLoaderTest : public testing::PortalPageTestOf<http_testing::HttpTest> {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be
        // checked again here before anything is installed.
        if (IsSkipped())
            return;
        server.reset();
        // install() hands back the store that was active before; it is kept so that TearDown can
        // put it back.
        previousRecords_ = kestrel::platform::LocalRecords::install(&records);
        // The retry helper keeps state outside the fixture; without the reset, the times at which
        // a test's attempts start could depend on the tests before it.
        RetryWithNetwork::ResetForTesting();
        fresh();
    }
    void TearDown() override {
        if (IsSkipped())
            return;
        clearHost();
        // A held or stalled call ends with the server; nothing stays in flight.
        fake.reset();
        runUntil([&] { return client.active() == 0; });
        // Restored only once the client is idle, so a request that ends during the wait above
        // still finds the in-memory store.
        kestrel::platform::LocalRecords::install(previousRecords_);
    }

public:
    // A new server and host: the web target without an embed, no managers, no record.
    void fresh() {
        clearHost();
        // Has to exist before the auth service is configured below, because the settings take its
        // URL.
        fake = std::make_unique<FakeAuthServer>();
        fake->addAccount(kLocal, kLocalKey);
        fake->addAccount(kNet, kNetKey);
        fake->addAccount(kOther, kOtherKey);
        // Replaced before the session is, so the previous model is gone before the session it
        // points at is destroyed.
        model = std::make_unique<ProfileModel>();
        session = std::make_unique<LocalSession>([] {});
        model->session = session.get();
        // The "vk-app" id here is the one used by the linked VK identity in the start-up table, so
        // that link belongs to the configured application.
        model->auth.configure(AuthService::Settings::Fixed(
            fake->url(), {"fb-app", "vk-app", "ok-app", "my-app", "y8-app"}));
        HostSession::Instance().target = &HostTarget::Web;
        // Cleared last, so that lines logged while the previous server and model were taken down
        // do not count towards the next comparison.
        log.lines.clear();
    }
    // These managers live as long as the process. One left in place would give the next case a
    // connection it never set up, for example a Facebook player in the row that expects no
    // profile.
    void clearHost() {
        FacebookManager::ResetInstance();
        VKManager::ResetForTesting();
        OKManager::ResetForTesting();
        Y8Manager::InitializeInstance(nullptr);
        MYConnection::SetInstance(nullptr);
        YandexConnection::Instance().resetForTesting();
        GamePushConnection::Instance().resetForTesting();
        HostSession::Instance().target = nullptr;
        HostSession::Instance().embedder = nullptr;
        // Undelivered page answers belong to calls of the case before and must not be settled in
        // the next one.
        queued_.clear();
    }

    // The loader is a member of the model, so a reference taken here is invalid after the next
    // fresh().
    UserLoader& loader() { return model->loader; }

    // The stored local account; providers: its linked identities' records.
    void storeLocal(kestrel::ValueArray providers = {}) {
        // The key matches the one registered with the fake server in fresh(), so login_pkey with
        // this record succeeds. An empty providers list means an account without other
        // authorizations.
        model->records.saved.push_back(
            Record{{"uid", kLocal},
                   {"pkey", kLocalKey},
                   {"info", Record{{"providers", Value(std::move(providers))}}},
                   {"token", nullptr}});
    }
    ScriptedFacebook& facebook(std::shared_ptr<FacebookOwnProfile> profile) {
        auto connection = std::make_shared<ScriptedFacebook>(host.clock());
        connection->profile = std::move(profile);
        // The returned reference depends on the manager keeping this connection, so it is not to
        // be used after clearHost().
        FacebookManager::InitializeInstance(connection);
        return *connection;
    }
    // The page answers the call with the JSON text, asynchronously, every time.
    void pageAnswers(const std::string& name, const std::string& json) {
        // The handler returns its promise marker at once and merely queues the answer under the
        // allocated id; settlePage() delivers it. The JSON is captured by value because the
        // handler runs long after this function has returned.
        page.script(name, [this, json](testing_support::FakePage& p, const std::string&) {
            queued_.emplace_back(p.allocate(), json);
            return std::string("\"promise\"");
        });
    }
    void settlePage() {
        // The queue is moved out before anything is settled: a settled call may make the loader
        // ask the page again, and that appends to queued_, which would invalidate a loop running
        // over it.
        auto queued = std::move(queued_);
        // A moved-from vector is valid but its content is unspecified, so it is emptied
        // explicitly.
        queued_.clear();
        for (const auto& [id, json] : queued)
            page.settle(id, true, json);
    }

    // Runs until the promise settled, the page answering as scripted.
    std::shared_ptr<promise_testing::Outcome> settle(const PromisePtr& promise) {
        auto outcome = watch(promise);
        // Page answers are delivered on each poll, not once, since one answer can lead to another
        // page call. The check does not abort, so on a timeout the caller still gets the outcome
        // and Describe() shows it as "pending".
        EXPECT_TRUE(runUntil([&] {
            settlePage();
            return outcome->settled;
        }));
        return outcome;
    }
    // "account <uid>", "none" or "fail <reason>".
    static std::string Describe(const promise_testing::Outcome& outcome) {
        if (!outcome.settled)
            return "pending";
        if (!outcome.success)
            return "fail " + Rendered(outcome.value);
        // A null value is a successful result without an account. It is checked before AccountOf()
        // and ends as "none", unlike a rejection, which ends as "fail" plus its reason.
        const auto user = outcome.value.isNull() ? nullptr : UserFlow::AccountOf(outcome.value);
        return user ? "account " + user->getUID() : "none";
    }
    // The lines of the loader's senders, "<level> <sender>: <text>", joined.
    std::string loaderLines() const {
        // Lines of senders outside this list are dropped, so unrelated logging by the client or
        // the model does not break the exact comparisons. A new sender in the loader has to be
        // added here to be seen.
        static const std::vector<std::string> senders = {
            "user",   "UserLoader",   "login",  "fbauth", "vkauth",    "okauth",
            "myauth", "gamepushauth", "yaauth", "y8auth", "googleauth"};
        std::string out;
        // The outer loop runs over the log, so the text keeps the order in which the lines were
        // written, not the order of the sender list.
        for (const auto& line : log.lines)
            for (const auto& s : senders)
                if (line.sender == s)
                    out += (out.empty() ? "" : " | ") + line.level + " " + s + ": " + line.text;
        return out;
    }
    // Joins the names in the order of the server's own list, so repeated attempts show as repeated
    // names, such as "login_ok login_ok login_ok".
    std::string methods() const {
        std::string out;
        for (const auto& m : fake->methods())
            out += (out.empty() ? "" : " ") + m;
        return out;
    }
    // Frames without fake time until the server received n calls of the method.
    void waitCalls(const std::string& method, size_t n) {
        // The limit is taken from the real clock because the frames below add no fake time; a
        // limit on the host's clock would never be reached.
        const auto start = std::chrono::steady_clock::now();
        while (fake->count(method) < n) {
            // The assertion leaves this helper only, not the test that called it; the caller's
            // next checks still run.
            ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10))
                << "waiting for call " << n << " of " << method;
            frame(0);
            // The short real pause gives the fake server time to receive and answer between two
            // frames.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // Frames without fake time until the outcome settled (a held call may stay in flight).
    void waitSettled(const promise_testing::Outcome& outcome) {
        const auto start = std::chrono::steady_clock::now();
        // Differs from settle() in that it neither advances fake time nor answers the page. Tests
        // that measure now() afterwards rely on this.
        while (!outcome.settled) {
            ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
            frame(0);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    int64_t now() { return host.clock().nowMs(); }

    kestrel::testsupport::MemoryRecords records;
    std::unique_ptr<FakeAuthServer> fake;
    std::unique_ptr<ProfileModel> model;
    std::unique_ptr<LocalSession> session;

private:
    kestrel::platform::LocalRecords* previousRecords_ = nullptr;
    std::vector<std::pair<int, std::string>> queued_;
};

const char* kYandexPlayer =
    R"({"unique_id":"ya-u","user_id":"ya-u","name":"Yana","signature":"ya-signature"})";
// No row registers an identity for this token, so the server's answer to login_y8 is empty, which
// is the case both Y8 rows are about.
const char* kY8Player = R"({"app_id":"y8-app","auth_token":"y8-token","user_id":"y8-u"})";
const char* kGamePushPlayer = R"({"authInfo":"gp-auth","projectID":"gp-p","userID":"gp-u"})";

// Each row is a complete start: target, embed and setup go in; the account, the ordered server
// calls and the exact loader log come out. A change in the order of calls or in a log text fails
// the row even if the account stays the same.
TEST_F(UserLoaderTest, EveryHostRowYieldsItsStartUpAccount) {
    struct Row {
        const char* name;
        const HostTarget* target;
        const HostEmbed* embed;
        // Runs after the row's target and embed are in place and before the loader starts.
        std::function<void(UserLoaderTest&)> setup;
        const char* outcome;
        const char* calls;
        const char* lines;
        // The portals that always name the player claim the single-tab capture first.
        bool captures = false;
    };
    // Builds a setup step that lets the page name the Yandex player and binds that player's
    // signature to the given uid. Passing kLocal or kNet thus chooses between "same player" and
    // "another player".
    const auto yandexIs = [](const char* uid) {
        return [uid](UserLoaderTest& t) {
            t.pageAnswers("ya_get_player", kYandexPlayer);
            t.fake->addIdentity("login_yandex", "ya-signature", uid);
        };
    };
    // One linked identity is enough to change the decision in the Yandex rows: a local account
    // with a link is left in favour of the network's account, one without is kept.
    const kestrel::ValueArray linked = {
        Record{{"type", "vk"}, {"vk_appid", "vk-app"}, {"vk_uid", "vk-9"}}};
    const std::vector<Row> rows = {
        {"desktop app with a record", &HostTarget::DesktopApp, nullptr,
         [](UserLoaderTest& t) { t.storeLocal(); },
         "account 1111111111111111111111111111111111111111", "login_pkey", ""},
        {"android app, record without key", &HostTarget::AndroidApp, nullptr,
         [](UserLoaderTest& t) {
             // Without a pkey there is nothing to log in with, so the row expects no server call
             // and no account rather than a failure.
             t.model->records.saved.push_back(Record{{"uid", kLocal}, {"token", nullptr}});
         },
         "none", "", ""},
        {"ios app without a record", &HostTarget::IOSApp, nullptr, [](UserLoaderTest&) {}, "none",
         "", ""},
        {"unknown target", nullptr, nullptr, [](UserLoaderTest&) {}, "fail invalid target", "", ""},
        {"external with a record", &HostTarget::Web, &HostEmbed::External,
         [](UserLoaderTest& t) { t.storeLocal(); },
         "account 1111111111111111111111111111111111111111", "login_pkey",
         "trace user: Found local authorization: 1111111111111111111111111111111111111111"},
        {"external, no record, no Facebook profile", &HostTarget::Web, &HostEmbed::External,
         [](UserLoaderTest& t) { t.facebook(nullptr); }, "none", "",
         "trace user: No local user, trying Facebook login | trace user: Login with Facebook "
         "failed: no fb profile\nShould continue as a new player"},
        {"poki, no record, a Facebook player", &HostTarget::Web, &HostEmbed::Poki,
         [](UserLoaderTest& t) {
             t.facebook(FBProfile("fb-1", "fb-signed"));
             // The identity is looked up by the token of the profile set one line above; if the
             // two strings differed, the server would not know the player.
             t.fake->addIdentity("login_fb", "fb-signed", kNet);
         },
         "account 2222222222222222222222222222222222222222", "login_fb",
         "trace user: No local user, trying Facebook login | trace fbauth: Authenticating with a "
         "Facebook signed request for uid=fb-1... | trace fbauth: Authenticated as Facebook user, "
         "with player uid=2222222222222222222222222222222222222222. Fetching save game..."},
        {"facebook canvas with a profile", &HostTarget::Web, &HostEmbed::Facebook,
         [](UserLoaderTest& t) {
             t.facebook(FBProfile("fb-1", "fb-signed"));
             t.fake->addIdentity("login_fb", "fb-signed", kNet);
         },
         "account 2222222222222222222222222222222222222222", "login_fb",
         "trace fbauth: Authenticating with a Facebook signed request for uid=fb-1... | trace "
         "fbauth: Authenticated as Facebook user, with player uid="
         "2222222222222222222222222222222222222222. Fetching save game...",
         true},
        {"facebook canvas, a login without a profile", &HostTarget::Web, &HostEmbed::Facebook,
         [](UserLoaderTest& t) { t.facebook(nullptr); }, "fail fbauth login failed", "",
         "warning fbauth: Facebook authorization failed: no fb profile", true},
        {"vk with a profile", &HostTarget::Web, &HostEmbed::VK,
         [](UserLoaderTest& t) {
             VKManager::InitializeInstance(std::make_shared<FixedVK>(VKProfile("vk-7", "vk-key")));
             t.fake->addIdentity("login_vk", "vk-key", kNet);
         },
         "account 2222222222222222222222222222222222222222", "login_vk",
         "trace vkauth: Authenticating with a VK authkey request for uid=vk-7... | trace vkauth: "
         "Authenticated as VK user, with player uid=2222222222222222222222222222222222222222. "
         "Fetching save game...",
         true},
        {"ok whose identity the server does not know", &HostTarget::Web, &HostEmbed::OK,
         [](UserLoaderTest& t) {
             (void)t;
             // The identity is deliberately not registered. All three attempts get no result,
             // which gives three login_ok calls, three warnings and then the final failure.
             OKManager::InitializeInstance(std::make_shared<FixedOK>(OKProfile("ok-5", "ok-key")));
         },
         "fail ok login failed", "login_ok login_ok login_ok",
         "trace okauth: Authenticating with a OK authkey request for uid=ok-5... | warning "
         "okauth: Auth attempt failed: no result | warning okauth: Auth attempt failed: no result "
         "| warning okauth: Auth attempt failed: no result | warning okauth: OK authorization "
         "failed: retries count exceeded",
         true},
        {"my without its connection", &HostTarget::Web, &HostEmbed::MY, [](UserLoaderTest&) {},
         "fail my login failed", "", "warning myauth: MY authorization failed: no my connection",
         true},
        {"yandex, another player, local without links", &HostTarget::Web, &HostEmbed::Yandex,
         [yandexIs](UserLoaderTest& t) {
             // The page's player maps to kNet while the record says kLocal without links, so the
             // loader goes back to the local account: login_yandex is followed by login_pkey.
             t.storeLocal();
             yandexIs(kNet)(t);
         },
         "account 1111111111111111111111111111111111111111", "login_yandex login_pkey",
         "trace yaauth: Authenticating with a Yandex signed request for uid=ya-u... | trace "
         "yaauth: Authenticated as Yandex user, with player uid="
         "2222222222222222222222222222222222222222. Fetching save game... | info yaauth: Local "
         "user has no other authorization, continue with local user"},
        {"yandex, another player, local with a link", &HostTarget::Web, &HostEmbed::Yandex,
         [yandexIs, linked](UserLoaderTest& t) {
             // Same conflict as in the row before, but with a link: the loader takes kNet and asks
             // get_user_info for it, and no login_pkey is sent for the local account.
             t.storeLocal(linked);
             yandexIs(kNet)(t);
         },
         "account 2222222222222222222222222222222222222222", "login_yandex get_user_info",
         "trace yaauth: Authenticating with a Yandex signed request for uid=ya-u... | trace "
         "yaauth: Authenticated as Yandex user, with player uid="
         "2222222222222222222222222222222222222222. Fetching save game... | info yaauth: Got "
         "Yandex user, abandoing current user as it has other authorizations"},
        {"yandex reports the local player", &HostTarget::Web, &HostEmbed::Yandex,
         [yandexIs](UserLoaderTest& t) {
             // Both sides name the same uid, so there is nothing to choose; the account is
             // continued through get_user_info, without a key login.
             t.storeLocal();
             yandexIs(kLocal)(t);
         },
         "account 1111111111111111111111111111111111111111", "login_yandex get_user_info",
         "trace yaauth: Authenticating with a Yandex signed request for uid=ya-u... | trace "
         "yaauth: Authenticated as Yandex user, with player uid="
         "1111111111111111111111111111111111111111. Fetching save game... | info yaauth: Yandex "
         "reports the same user"},
        {"y8 answers empty, with a local account", &HostTarget::Web, &HostEmbed::Y8,
         [](UserLoaderTest& t) {
             // The record is what the loader falls back to after the empty Y8 answer, hence
             // login_pkey as the second call.
             t.storeLocal();
             t.pageAnswers("y8_get_player", kY8Player);
             Y8Manager::InitializeInstance(&Y8Connection::Instance());
         },
         "account 1111111111111111111111111111111111111111", "login_y8 login_pkey",
         "trace y8auth: Authenticating with a Y8 profile for uid=y8-u... | info y8auth: No Y8 "
         "user, continue with local"},
        {"y8 answers empty, no local account", &HostTarget::Web, &HostEmbed::Y8,
         [](UserLoaderTest& t) {
             // Without a record the same fallback ends in "none", although the log line about
             // continuing with the local user is written here too.
             t.pageAnswers("y8_get_player", kY8Player);
             Y8Manager::InitializeInstance(&Y8Connection::Instance());
         },
         "none", "login_y8",
         "trace y8auth: Authenticating with a Y8 profile for uid=y8-u... | info y8auth: No Y8 "
         "user, continue with local"},
        {"gamepush refuses three times", &HostTarget::Web, &HostEmbed::GamePush,
         [](UserLoaderTest& t) {
             t.storeLocal();
             t.pageAnswers("gamepush_get_player", kGamePushPlayer);
             // Three refusals use up the three attempts exactly; with two, the third
             // login_gamepush would no longer be refused. After that the local record is used
             // through login_pkey.
             t.fake->refuse("login_gamepush", Record{{"code", "server_busy"}}, 3);
         },
         "account 1111111111111111111111111111111111111111",
         "login_gamepush login_gamepush login_gamepush login_pkey",
         "trace UserLoader: GamePush embedder detected, trying to load user from GamePush | trace "
         "UserLoader: Got local user on gamepush, trying to autologin | trace gamepushauth: "
         "Authenticating with a GamePush profile for uid=gp-u... | warning gamepushauth: Unable "
         "to login with GamePush: retries count exceeded | info gamepushauth: No GamePush user, "
         "continue with local"},
        {"gamepush without a local account", &HostTarget::Web, &HostEmbed::GamePush,
         [](UserLoaderTest& t) {
             // No record is stored, so the GamePush account is taken without a comparison, and
             // get_user_info fetches it.
             t.pageAnswers("gamepush_get_player", kGamePushPlayer);
             t.fake->addIdentity("login_gamepush", "::gp-auth", kNet);
         },
         "account 2222222222222222222222222222222222222222", "login_gamepush get_user_info",
         "trace UserLoader: GamePush embedder detected, trying to load user from GamePush | trace "
         "UserLoader: Got local user on gamepush, trying to autologin | trace gamepushauth: "
         "Authenticating with a GamePush profile for uid=gp-u... | trace gamepushauth: "
         "Authenticated as GamePush user, with player uid=2222222222222222222222222222222222222222"
         ". Fetching save game... | info gamepushauth: No local user, continue with GamePush"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Has to come before the target and embed are assigned, since it sets the web target and
        // clears the embed.
        fresh();
        HostSession::Instance().target = row.target;
        HostSession::Instance().embedder = row.embed;
        row.setup(*this);
        // Drives the clock and the page together, so rows with retries finish here without any
        // real waiting for the pauses.
        const auto outcome = settle(loader().loadCurrentUser());
        // The verification's request settles too before the server is compared.
        runUntil([&] { return client.active() == 0; });
        EXPECT_EQ(Describe(*outcome), row.outcome);
        EXPECT_EQ(methods(), row.calls);
        EXPECT_EQ(loaderLines(), row.lines);
        // A session id must be present in exactly the rows marked as capturing; an unexpected
        // capture in another row fails as well.
        EXPECT_EQ(session->sessionId().has_value(), row.captures);
        // A successful start may still carry null, and only a real account has something to
        // dispose.
        if (outcome->success && !outcome->value.isNull())
            UserFlow::AccountOf(outcome->value)->dispose();
    }
}

TEST_F(UserLoaderTest, NetworkLoginsCarryTheDisplayProfileAndKeyLoginsNone) {
    fake->addIdentity("login_vk", "vk-key", kNet);
    const auto vk = settle(loader().getUserFromVKProfile(VKProfile("vk-7", "vk-key")));
    ASSERT_EQ(Describe(*vk), std::string("account ") + kNet);
    const auto vkUser = UserFlow::AccountOf(vk->value);
    // Stops the test before the pointer is read in the next line.
    ASSERT_TRUE(vkUser->defaultProfile);
    EXPECT_EQ(vkUser->defaultProfile->getAvatar(), VKOwnProfile::ClassName);
    // The single attempt: one call, no log line, the same display profile.
    log.lines.clear();
    // The fresh profile has the same key, so the account is the same one; the empty log afterwards
    // shows that this path does not write the "Authenticating" lines of the retrying call.
    const auto once = settle(loader().loadUserFromVK(VKProfile("vk-7", "vk-key")));
    ASSERT_EQ(Describe(*once), std::string("account ") + kNet);
    EXPECT_EQ(UserFlow::AccountOf(once->value)->defaultProfile->getAvatar(),
              VKOwnProfile::ClassName);
    EXPECT_EQ(loaderLines(), "");

    const auto key = settle(loader().loginWithPKey(kOther, kOtherKey));
    ASSERT_EQ(Describe(*key), std::string("account ") + kOther);
    // A key login starts from no network profile, so the model is left without anything to derive
    // a display profile from.
    EXPECT_FALSE(UserFlow::AccountOf(key->value)->defaultProfile);
    EXPECT_EQ(loaderLines(),
              "trace login: Authenticating with pkey... | trace login: Authenticated as player "
              "uid=3333333333333333333333333333333333333333. Fetching save game...");
    for (const auto& o : {vk, once, key})
        UserFlow::AccountOf(o->value)->dispose();
}

TEST_F(UserLoaderTest, MissingProfilesAndInvalidKeysAreNamed) {
    struct Case {
        const char* name;
        // Takes the loader as a parameter, so the table holds plain calls and the loop decides
        // which loader they run on.
        std::function<PromisePtr(UserLoader&)> call;
        const char* outcome;
    };
    const std::vector<Case> cases = {
        {"fb", [](UserLoader& l) { return l.getUserFromFBProfile(nullptr); }, "fail no fb profile"},
        {"vk", [](UserLoader& l) { return l.getUserFromVKProfile(nullptr); }, "fail no vk profile"},
        {"ok", [](UserLoader& l) { return l.getUserFromOKProfile(nullptr); }, "fail no ok profile"},
        {"my", [](UserLoader& l) { return l.getUserFromMYProfile(nullptr); }, "fail no my profile"},
        {"yandex", [](UserLoader& l) { return l.getUserFromYandexProfile(nullptr, std::nullopt); },
         "fail no yandex profile"},
        {"gamepush",
         [](UserLoader& l) { return l.getUserFromGamePushProfile(nullptr, std::nullopt); },
         "fail no gamepush profile"},
        {"y8", [](UserLoader& l) { return l.getUserFromY8Profile(nullptr, std::nullopt); },
         "fail no y8 profile"},
        {"google", [](UserLoader& l) { return l.getUserFromGoogleProfile(nullptr, std::nullopt); },
         "fail no google profile"},
        {"single attempt", [](UserLoader& l) { return l.loadUserFromOK(nullptr); },
         "fail no ok profile"},
        // A one-time key the server does not know: no account, no failure.
        {"tempkey", [](UserLoader& l) { return l.loginWithTempkey("tempkey-unknown"); }, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(*settle(c.call(loader()))), c.outcome);
    }
    // The one call comes from the tempkey case, which shows that the null profiles are rejected
    // before a request is made.
    EXPECT_EQ(methods(), "login_tempkey");
}

TEST_F(UserLoaderTest, ThreeTimedOutAttemptsFailTheVKStartAfterFortyFiveSeconds) {
    HostSession::Instance().embedder = &HostEmbed::VK;
    VKManager::InitializeInstance(std::make_shared<FixedVK>(VKProfile("vk-7", "vk-key")));
    // The server leaves these calls unanswered, so an attempt can end by its timeout alone.
    fake->stall("login_vk");
    const int64_t start = now();
    auto outcome = watch(loader().loadCurrentUser());
    for (size_t n = 1; n <= 3; ++n) {
        // The request has to be at the server before time moves on; otherwise the next frame could
        // expire an attempt that had not been sent.
        waitCalls("login_vk", n);
        // Attempts follow each other without a pause: for n = 1, 2, 3 the newest request starts at
        // 0, 15000 and 30000 ms.
        EXPECT_EQ(client.starts.back() - start, static_cast<int64_t>(15000 * (n - 1)));
        EXPECT_FALSE(outcome->settled);
        frame(15000);
    }
    waitSettled(*outcome);
    // Three attempts of 15000 ms each; the failure comes with the third timeout and adds no
    // further delay.
    EXPECT_EQ(now() - start, 45000);
    EXPECT_EQ(Describe(*outcome), "fail vk login failed");
    EXPECT_EQ(loaderLines(),
              "trace vkauth: Authenticating with a VK authkey request for uid=vk-7... | warning "
              "vkauth: Auth attempt failed: timeout | warning vkauth: Auth attempt failed: timeout "
              "| warning vkauth: Auth attempt failed: timeout | warning vkauth: VK authorization "
              "failed: retries count exceeded");
}

TEST_F(UserLoaderTest, AnAnswerSixteenSecondsLateIsIgnoredForTheSecondAttempt) {
    // The first attempt's answer would be another account's; it arrives after its 15 s.
    fake->answer("login_pkey",
                 Record{{"user", Record{{"uid", kOther}, {"providers", kestrel::ValueArray{}}}},
                        {"token", fake->issueToken(kOther)},
                        {"pkey", kOtherKey}});
    // Keeps the first answer back. The second call is still answered, since the outcome below
    // settles before release() is called.
    fake->hold("login_pkey");
    const int64_t start = now();
    auto outcome = watch(loader().loginWithPKey(kNet, kNetKey));
    waitCalls("login_pkey", 1);
    // Reaches the first attempt's limit exactly, which starts the second call.
    frame(15000);
    waitCalls("login_pkey", 2);
    waitSettled(*outcome);
    EXPECT_EQ(now() - start, 15000);
    EXPECT_EQ(Describe(*outcome), std::string("account ") + kNet);
    // Moves the clock to 16000 ms, one second past the first attempt's limit, before the held
    // answer is let go.
    frame(1000);
    fake->release();
    runUntil([&] { return client.active() == 0; });
    // The promise handler must have run once: the late answer for kOther neither settles the login
    // again nor replaces the account.
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_EQ(Describe(*outcome), std::string("account ") + kNet);
    UserFlow::AccountOf(outcome->value)->dispose();
}

TEST_F(UserLoaderTest, TheFacebookCanvasPromptsEveryThreeSecondsUntilTheLoginSucceeds) {
    HostSession::Instance().embedder = &HostEmbed::Facebook;
    // With no current profile the loader cannot authenticate straight away and has to prompt
    // through login().
    ScriptedFacebook& connection = facebook(nullptr);
    connection.failLogins = 3;
    connection.loginProfile = FBProfile("fb-1", "fb-signed");
    fake->addIdentity("login_fb", "fb-signed", kNet);
    const int64_t start = now();
    const auto outcome = settle(loader().loadCurrentUser());
    EXPECT_EQ(Describe(*outcome), std::string("account ") + kNet);
    std::vector<int64_t> times;
    for (int64_t t : connection.logins)
        times.push_back(t - start);
    // Three failures and then the success, with 3000 ms between prompts, the first of them at
    // once.
    EXPECT_EQ(times, (std::vector<int64_t>{0, 3000, 6000, 9000}));
    std::vector<std::string> warnings;
    for (const auto& line : log.at("warning"))
        if (line.sender == "fbauth")
            warnings.push_back(line.text);
    // Builds three copies of the same text, one per failed prompt; the successful fourth adds no
    // warning.
    EXPECT_EQ(warnings, std::vector<std::string>(
                            3, "Unable to connect to Facebook, retrying in 3...\n\tpopup closed"));
    UserFlow::AccountOf(outcome->value)->dispose();
}

TEST_F(UserLoaderTest, VerificationWaitsTenSecondsAndALateAnswerStillRegisters) {
    storeLocal();
    const auto local = settle(loader().loadLocalUser());
    const auto user = UserFlow::AccountOf(local->value);
    // Set after the account was loaded, so that it is the verification's login_pkey that is held.
    fake->hold("login_pkey");
    const int64_t start = now();
    auto verified = watch(loader().tryVerifyUserAuth(user));
    // The registration may wait for its retry slot first; the wait runs from the call.
    ASSERT_TRUE(runUntil([&] { return fake->count("login_pkey") == 1; }));
    // Waiting for the call may have used fake time already, so it is subtracted: if 16 ms had
    // passed, this frame would be 9983 ms. Together they make 9999, one short of the limit.
    frame(9999 - (now() - start));
    // Lets callbacks that are due at 9999 ms run, so that the following check really shows the
    // wait has not ended early.
    frame(0);
    EXPECT_FALSE(verified->settled);
    frame(1);
    waitSettled(*verified);
    EXPECT_EQ(now() - start, 10000);
    // The timeout is not a failure: verification resolves with the same account, still
    // unregistered, and the start can go on with it.
    EXPECT_EQ(UserFlow::AccountOf(verified->value), user);
    EXPECT_FALSE(user->auth().isRegistered());
    // Giving up the wait does not cancel the request; its answer registers the account afterwards.
    fake->release();
    EXPECT_TRUE(runUntil([&] { return user->auth().isRegistered(); }));
    // Null is verified at once.
    EXPECT_EQ(Describe(*settle(loader().tryVerifyUserAuth(nullptr))), "none");
    user->dispose();
}

TEST_F(UserLoaderTest, WithoutServerSaveTheAppStartDoesNotWaitForVerification) {
    if (!kestrel::DeveloperData::DeveloperBuild)
        GTEST_SKIP() << "developer flags exist only in developer builds";
    HostSession::Instance().target = &HostTarget::DesktopApp;
    storeLocal();
    // The verification request can never complete, so a start that waited for it could not settle
    // while the clock stands still.
    fake->stall("login_pkey");
    kestrel::DeveloperData::Instance().write("no-server-save", true);
    const int64_t start = now();
    auto outcome = watch(loader().loadCurrentUser());
    waitSettled(*outcome);
    // The flag lives in a shared instance, so it is taken back before the checks and does not
    // reach other tests.
    kestrel::DeveloperData::Instance().write("no-server-save", nullptr);
    // No fake time has passed, which shows that neither an answer nor the verification's own limit
    // was waited for.
    EXPECT_EQ(now() - start, 0);
    EXPECT_EQ(Describe(*outcome), std::string("account ") + kLocal);
    // The request runs all the same.
    EXPECT_TRUE(runUntil([&] { return fake->count("login_pkey") == 1; }));
    UserFlow::AccountOf(outcome->value)->dispose();
}

TEST_F(UserLoaderTest, SavingAndForgettingTheRecordReachTheHostsRecordAndThePageCopy) {
    // The VK page's own record and its page copy, as the model stores them there.
    class PageModel : public ProfileModel {
    public:
        // Sends the loader's record access to the shared object below instead of the fake model's
        // list, so that the host's records and the page calls are really exercised.
        ILocalAuthStorage* localAuth() override { return &storage; }
        SharedObjectLocalAuth storage{std::string("vk")};
    } pageModel;
    std::vector<std::string> stored;
    std::vector<std::pair<int, std::string>> later;
    page.script("store_local_user", [&](testing_support::FakePage& p, const std::string& args) {
        // The page receives its arguments as a JSON array; the first element is the record. It is
        // written compactly so that it can be compared as a string below.
        stored.push_back(
            kestrel::JsonText::compact((*kestrel::JsonParser::parse(args).asArray())[0]));
        const int id = p.allocate();
        // Answered immediately, unlike the load call further down, as the test has no interest in
        // the moment a save is confirmed.
        p.settle(id, true, "true");
        return std::string("\"promise\"");
    });
    const auto user = UserState::FromSharedObject(
        pageModel, Record{{"uid", kLocal}, {"pkey", kLocalKey}, {"token", nullptr}});
    ASSERT_TRUE(user);
    pageModel.loader.saveToSharedObject(*user);
    frame(0);
    // Has to hold before stored[0] is read.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_NE(stored[0].find(kLocalKey), std::string::npos);
    EXPECT_NE(records.records["gemvale/vk/user@/"].size(), 0u);

    pageModel.loader.clearSharedObject();
    frame(0);
    ASSERT_EQ(stored.size(), 2u);
    // Forgetting overwrites the page's copy with a record of nulls rather than leaving the old
    // one, so the key that was saved is no longer in it.
    EXPECT_EQ(stored[1], R"({"uid":null,"pkey":null,"info":null,"token":null})");
    for (const auto& [key, text] : records.records["gemvale/vk/user@/"])
        EXPECT_EQ(text, "null") << key;
    // The next start asks the page, whose copy holds no account either.
    page.script("load_local_user", [&](testing_support::FakePage& p, const std::string&) {
        // Answers with the latest stored copy, which at this point is the cleared one, and leaves
        // the settling to the loop below.
        later.emplace_back(p.allocate(), stored.back());
        return std::string("\"promise\"");
    });
    auto next = watch(pageModel.loader.loadLocalUser());
    // Lets the load request reach the page first; without this frame there might be no queued id
    // to settle.
    frame(0);
    for (const auto& [id, json] : later)
        page.settle(id, true, json);
    frame(0);
    EXPECT_EQ(later.size(), 1u);
    // The loader treats a record whose fields are null as no account, not as an error.
    EXPECT_EQ(Describe(*next), "none");
    user->dispose();
}

TEST_F(UserLoaderTest, ADisposedLoaderRejectsNewAndRunningOperations) {
    // Keeps the login in flight, so that the disposal falls between the request and its answer.
    fake->hold("login_pkey");
    auto running = watch(loader().loginWithPKey(kNet, kNetKey));
    waitCalls("login_pkey", 1);
    loader().dispose();
    // The answer comes back to a loader that is already disposed; a valid login for kNet must
    // still end as a rejection.
    fake->release();
    waitSettled(*running);
    EXPECT_EQ(Describe(*running), "fail disposed");
    // An app start without a record gives "none" in the table above, so the failure expected here
    // can be put down to the disposal.
    HostSession::Instance().target = &HostTarget::DesktopApp;
    EXPECT_EQ(Describe(*settle(loader().loadCurrentUser())), "fail disposed");
    EXPECT_EQ(Describe(*settle(loader().loadLocalUser())), "fail disposed");
}

}  // namespace
}  // namespace match3
