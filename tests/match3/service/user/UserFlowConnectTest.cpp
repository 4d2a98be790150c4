/*
 * Exercises the flows that link a social network to the current account, with the host's identity
 * and the server's answer both scripted. A link passes through fixed stages: an active user, an
 * available network, an identity from the host, a server call raced against a time limit, and an
 * answer whose code decides whether the account changes. The tests stop the flow at each stage and
 * compare the failure text, the account's providers written as JSON, the response given to the
 * scripts and the log lines. Host session, Facebook manager and application info are global, so
 * the fixture restores or resets them after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeUserModel.h"
#include "match3/model/UserProfile.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/facebook/FBConnectResponse.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/google/GoogleConnectResponse.h"
#include "match3/service/ok/OKConnectResponse.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserState.h"
#include "match3/service/vk/VKConnectResponse.h"
#include "match3/service/y8/Y8Profile.h"
#include "match3/service/yandex/YandexConnection.h"
#include "platform/Platform.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;

constexpr const char* kUid = "0123456789abcdef0123456789abcdef01234567";
constexpr const char* kKey = "fixture-private-key";
// The account's providers before a link, and those the server's "user" record names.
constexpr const char* kBefore =
    R"({"providers":[{"fb_appid":"app","fb_uid":"f0","type":"facebook"}]})";
// Differs from the first list by one added entry, so a single text comparison shows whether the
// answer's user record was applied. Both lists are compared with deterministic JSON output, so key
// order and spacing must match it exactly.
constexpr const char* kAfter =
    R"({"providers":[{"fb_appid":"app","fb_uid":"f0","type":"facebook"},{"fb_appid":"app2","fb_uid":"f1","type":"facebook"}]})";

// Fixed values in place of randomness, so that whatever the flow draws is the same in each run.
class Draws : public kestrel::platform::IRandomSource {
public:
    double uniform() override { return 0.5; }
    std::vector<uint8_t> secureBytes(size_t n) override { return std::vector<uint8_t>(n, 7); }
};

// The game model with a current account when one is set.
class CurrentModel : public testing::FakeUserModel {
public:
    // Reads the field declared below, which hides the base's field of the same name; a test has to
    // set it through a CurrentModel.
    UserState* currentUser() override { return current; }
    // Puts the network's uid in the nickname, so a test can tell which identity a profile was
    // built from: "f1" for the linked Facebook user, "other" for a profile of another kind.
    std::shared_ptr<UserProfile> profileOf(const SocialProfile* profile) override {
        const auto* fb = dynamic_cast<const FacebookOwnProfile*>(profile);
        return std::make_shared<UserProfile>("built", fb ? fb->uid : "other");
    }
    UserState* current = nullptr;
};

// The page's Facebook side: the profile its query answers, logins counted.
class FakeFacebook : public IFacebookConnection {
public:
    PromisePtr queryProfile() override {
        ++queries;
        // A missing profile is a successful answer of null, not a rejection; the flow itself has
        // to turn it into "no facebook auth".
        return Promise::Resolve(profile ? Value(profile) : Value(nullptr));
    }
    PromisePtr login() override {
        ++logins;
        // A login answers through the query, so it raises both counters.
        return queryProfile();
    }
    PromisePtr inviteFriends(const std::vector<std::string>&) override {
        return Promise::Reject("not in this test");
    }
    bool logout() override { return true; }
    PromisePtr queryFriends() override { return Promise::Reject("not in this test"); }
    void listen(IFacebookListener*) override {}
    PromisePtr loginWithPermissions(const std::vector<std::string>&, bool) override {
        return login();
    }

    std::shared_ptr<FacebookOwnProfile> profile;
    int queries = 0;
    int logins = 0;
};

// For uid "f1" the access token is "access-f1" and the name "Name f1". The friends permission is
// set to declined, which gives the permission log line a known ending.
std::shared_ptr<FacebookOwnProfile> FBProfile(const std::string& uid) {
    auto profile = std::make_shared<FacebookOwnProfile>(uid, "access-" + uid, "Name " + uid);
    profile->permissions.set(FacebookPermissions::USER_FRIENDS, FacebookPermissionStatus::Declined);
    return profile;
}

std::string Providers(const UserState& user) {
    return kestrel::DeterministicJSON::Stringify(Value(user.info.write()));
}

// The response the scripts get, as one line: class, code, application field, token.
std::string Describe(const Value& value) {
    // Each cast succeeds only for its own response class, so the first word of the line proves
    // which class the flow built. An absent optional token reads "none", while an empty field
    // leaves two spaces in a row, as in "fb not_modified  t2".
    if (auto r = value.objectAs<FBConnectResponse>())
        return "fb " + r->code + " " + r->fb_app + " " + r->auth_token.value_or("none");
    if (auto r = value.objectAs<OKConnectResponse>())
        return "ok " + r->code + " " + r->ok_app + " " + r->auth_token;
    if (auto r = value.objectAs<VKConnectResponse>())
        return "vk " + r->code + " " + r->vk_app + " " + r->auth_token;
    if (auto r = value.objectAs<GamePushConnectResponse>())
        return "gamepush " + r->code + " " + r->project_id + " " + r->auth_token;
    if (auto r = value.objectAs<YandexConnectResponse>())
        return "yandex " + r->code + " " + r->auth_token;
    if (auto r = value.objectAs<Y8ConnectResponse>())
        return "y8 " + r->code + " " + r->auth_token;
    if (auto r = value.objectAs<GoogleConnectResponse>())
        return "google " + r->code + " " + r->auth_token.value_or("none");
    return "not a response: " + value.typeName();
}

// Joins the matching texts with " | " in the order they were logged, so one comparison checks
// content, count and order. No match gives an empty string.
std::string Lines(const testing_support::LogCapture& log, const std::string& level,
                  const std::string& sender) {
    std::string out;
    for (const auto& line : log.at(level))
        if (line.sender == sender)
            out += (out.empty() ? "" : " | ") + line.text;
    return out;
}

class UserFlowConnectTest : public promise_testing::PromiseTest {
protected:
    UserFlowConnectTest() : saved_(HostSession::Instance()) {
        // The account comes from a stored record with uid and key only; the provider list is then
        // set separately, so the tests start from one linked Facebook identity.
        user = UserState::FromSharedObject(model, Record{{"uid", kUid}, {"pkey", kKey}});
        user->updateInfo(UserInfo::Parse(kestrel::JsonParser::parse(kBefore)));
    }
    ~UserFlowConnectTest() override {
        HostSession::Instance() = saved_;
        FacebookManager::ResetInstance();
        FacebookAppInfo::Reset();
        // Disposing and running one more frame happen in the destructor's body, while the model,
        // the flow and the user still exist; members are destroyed only afterwards.
        user->dispose();
        frame(0);
    }

    // Stops at the first frame that settles the promise, or gives up after the given number of
    // frames. The outcome may therefore still be open, so callers assert settled before they read
    // the value. The default frames take 0 ms, which is enough for chains without timers.
    std::shared_ptr<promise_testing::Outcome> settle(const PromisePtr& promise, int frames = 20,
                                                     int ms = 0) {
        auto outcome = watch(promise);
        for (int i = 0; i < frames && !outcome->settled; ++i)
            frame(ms);
        return outcome;
    }

    // A network as the flows describe it, its identity a Facebook profile of "f1" (or none)
    // and its server call answering `answer` after `delay` seconds; calls are counted.
    UserFlow::LinkNetwork faked(UserFlow::LinkNetwork network, bool withProfile,
                                const Value& answer, double delay = 0) {
        // Only the three outward steps are replaced. The network's name, time limit and response
        // builder stay as the real flow describes them, and those are what the tests measure.
        network.available = [] { return true; };
        network.identity = [this, withProfile](bool prompt) {
            prompts.push_back(prompt);
            return Promise::Resolve(withProfile ? Value(FBProfile("f1")) : Value(nullptr));
        };
        network.call = [this, answer, delay](AuthService&, Authorization&, const Value&) {
            ++calls;
            if (delay <= 0)
                return Promise::Resolve(answer);
            // The delay runs on the frames' clock, so a test must pump enough frames to reach it.
            // The answer is captured by value because the promise may outlive this call.
            return Promise::WallClockDelay(delay)->then([answer](const Value&) { return answer; });
        };
        return network;
    }

    CurrentModel model;
    Draws draws;
    // Built from model and draws, so it has to stay declared after both.
    UserFlow flow{model, draws};
    std::shared_ptr<UserState> user;
    std::vector<bool> prompts;
    int calls = 0;

private:
    HostSession saved_;
};

// Runs each flow twice, first without an account and then with one on a page that lacks the
// network. The first run must say "no active user" although the network is missing too, which
// fixes the order of the two checks.
TEST_F(UserFlowConnectTest, WithoutAUserOrTheNetworkTheFlowsFailBeforeAnyIdentity) {
    HostSession::Instance().target = &HostTarget::Web;
    HostSession::Instance().embedder = &HostEmbed::VK;
    const struct {
        const char* name;
        std::function<PromisePtr(UserFlow&)> connect;
        const char* unavailable;
    } cases[] = {
        {"yandex", [](UserFlow& f) { return f.connectYandex(true); }, "yandex not available"},
        {"gamepush", [](UserFlow& f) { return f.connectGamePush(false); },
         "gamepush not available"},
        {"y8", [](UserFlow& f) { return f.connectY8(); }, "y8 not available"},
        {"google", [](UserFlow& f) { return f.connectGoogle(); }, "google not available"},
        {"ok", [](UserFlow& f) { return f.connectOK(true); }, "ok not available"},
        {"vk", [](UserFlow& f) { return f.connectVK(true); }, "vk not available"},
        {"facebook", [](UserFlow& f) { return f.connectFB(false); }, "facebook not available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.current = nullptr;
        auto got = settle(c.connect(flow));
        ASSERT_TRUE(got->settled);
        EXPECT_FALSE(got->success);
        EXPECT_EQ(messageOf(got->value), "no active user");
        model.current = user.get();
        got = settle(c.connect(flow));
        ASSERT_TRUE(got->settled);
        EXPECT_FALSE(got->success);
        EXPECT_EQ(messageOf(got->value), c.unavailable);
    }
    // The log is not cleared between the two runs, so each sender shows both attempts in order,
    // with the entry line followed by the reason for stopping.
    EXPECT_EQ(Lines(log, "info", "ok"), "connectOK | No user! | connectOK | Not avail!");
    EXPECT_EQ(Lines(log, "info", "vk"), "connectVK | No user! | connectVK | Not avail!");
    EXPECT_EQ(Providers(*user), kBefore);
}

TEST_F(UserFlowConnectTest, WithoutAHostProfileEachNetworkFailsWithItsOwnText) {
    model.current = user.get();
    const struct {
        const char* name;
        UserFlow::LinkNetwork network;
        const char* text;
    } cases[] = {
        {"yandex", UserFlow::YandexLink(), "no yandex auth"},
        {"gamepush", UserFlow::GamePushLink(), "no gamepush auth"},
        {"y8", UserFlow::Y8Link(), "no y8 auth"},
        {"google", UserFlow::GoogleLink(), "no google auth"},
        {"ok", UserFlow::OKLink(), "no ok auth"},
        {"vk", UserFlow::VKLink(), "no vk auth"},
        {"facebook", UserFlow::FacebookLink(), "no facebook auth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The faked network is available but its identity resolves to null, so the flow must stop
        // before the server call; the null answer passed here is never used.
        const auto got = settle(flow.link(faked(c.network, false, Value(nullptr)), true));
        ASSERT_TRUE(got->settled);
        EXPECT_FALSE(got->success);
        EXPECT_EQ(messageOf(got->value), c.text);
    }
    EXPECT_EQ(calls, 0);
    // One entry for each of the seven networks, all true: the prompt flag given to link() reaches
    // the identity step unchanged.
    EXPECT_EQ(prompts, std::vector<bool>(7, true));
    // The permission line comes only once there is a profile.
    EXPECT_EQ(Lines(log, "info", "fbconnect"), "");
}

// Four codes resolve, but only "ok" and "not_modified" apply the user record and rebuild the
// default profile. "already_linked" and "account_in_use" come with an empty provider list on
// purpose: had it been applied, the providers would no longer equal the starting list. An unknown
// code, a missing code and a null answer are rejected, even when a full user record is present.
TEST_F(UserFlowConnectTest, TheAnswersCodeDecidesWhetherTheAccountChanges) {
    model.current = user.get();
    const std::string after = kAfter;
    const struct {
        std::string answer;
        bool success;
        std::string result;  // the response, or the failure
        std::string providers;
        const char* profile;  // the default profile's nickname afterwards
    } cases[] = {
        {R"({"code":"ok","user":)" + std::string(kAfter) + R"(,"auth_token":"t1","fb_app":"app2"})",
         true, "fb ok app2 t1", after, "f1"},
        {R"({"code":"not_modified","user":)" + std::string(kAfter) + R"(,"auth_token":"t2"})", true,
         "fb not_modified  t2", after, "f1"},
        {R"({"code":"already_linked","user":{"providers":[]},"fb_app":"app3"})", true,
         "fb already_linked app3 none", kBefore, "none"},
        {R"({"code":"account_in_use","user":{"providers":[]},"auth_token":"t4"})", true,
         "fb account_in_use  t4", kBefore, "none"},
        {R"({"code":"linked","user":)" + std::string(kAfter) + "}", false, "unexpected answer",
         kBefore, "none"},
        {R"({"user":{"providers":[]}})", false, "unexpected answer", kBefore, "none"},
        {"null", false, "unexpected answer", kBefore, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Providers and profile are put back before each case; otherwise a change made by "ok"
        // would still show in the cases that must leave the account alone.
        user->updateInfo(UserInfo::Parse(kestrel::JsonParser::parse(kBefore)));
        user->defaultProfile = nullptr;
        const auto got = settle(flow.link(
            faked(UserFlow::FacebookLink(), true, kestrel::JsonParser::parse(c.answer)), false));
        ASSERT_TRUE(got->settled);
        EXPECT_EQ(got->success, c.success);
        EXPECT_EQ(c.success ? Describe(got->value) : messageOf(got->value), c.result);
        EXPECT_EQ(Providers(*user), c.providers);
        EXPECT_EQ(user->defaultProfile ? user->defaultProfile->getNickname() : "none", c.profile);
    }
    // The last two cases have no code to print, so their lines end right after "is ". The trace is
    // written for rejected answers as well.
    EXPECT_EQ(Lines(log, "trace", "auth"),
              "ConnectFB response is ok | ConnectFB response is not_modified | ConnectFB response "
              "is already_linked | ConnectFB response is account_in_use | ConnectFB response is "
              "linked | ConnectFB response is  | ConnectFB response is ");
    // Seven lines for seven cases: the permission is logged once there is a profile, whatever the
    // server answers.
    EXPECT_EQ(Lines(log, "info", "fbconnect"),
              "user_friends permission: declined | user_friends permission: declined | "
              "user_friends permission: declined | user_friends permission: declined | "
              "user_friends permission: declined | user_friends permission: declined | "
              "user_friends permission: declined");
}

TEST_F(UserFlowConnectTest, EachNetworkHandsTheScriptsItsOwnResponse) {
    model.current = user.get();
    // One answer carries the application fields of several networks with different values, so a
    // response that read the wrong one would show it: "va" belongs in the VK line and "oa" in the
    // OK line.
    const Value answer = kestrel::JsonParser::parse(
        R"({"code":"already_linked","auth_token":"t","fb_app":"fa","vk_app":"va","ok_app":"oa","project_id":"p"})");
    const struct {
        UserFlow::LinkNetwork network;
        const char* response;
        const char* trace;
    } cases[] = {
        {UserFlow::YandexLink(), "yandex already_linked t",
         "connectYandex response is already_linked"},
        {UserFlow::GamePushLink(), "gamepush already_linked p t",
         "connectGamePush response is already_linked"},
        {UserFlow::Y8Link(), "y8 already_linked t", "connectY8 response is already_linked"},
        {UserFlow::GoogleLink(), "google already_linked t",
         "connectGoogle response is already_linked"},
        {UserFlow::OKLink(), "ok already_linked oa t", "ConnectOK response is already_linked"},
        {UserFlow::VKLink(), "vk already_linked va t", "ConnectVK response is already_linked"},
        {UserFlow::FacebookLink(), "fb already_linked fa t",
         "ConnectFB response is already_linked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.response);
        const auto got = settle(flow.link(faked(c.network, true, answer), true));
        ASSERT_TRUE(got->settled && got->success) << messageOf(got->value);
        EXPECT_EQ(Describe(got->value), c.response);
        // The log grows over the cases, so only its last trace line belongs to the current one.
        const auto traces = log.at("trace");
        ASSERT_FALSE(traces.empty());
        EXPECT_EQ(traces.back().sender, "auth");
        EXPECT_EQ(traces.back().text, c.trace);
    }
    // Each case answered "already_linked", which must leave the providers as they were.
    EXPECT_EQ(Providers(*user), kBefore);
}

TEST_F(UserFlowConnectTest, TheServerCallRacesTheNetworksLimit) {
    model.current = user.get();
    const Value answer =
        kestrel::JsonParser::parse(R"({"code":"ok","user":)" + std::string(kAfter) + "}");
    // The delays sit on either side of the limits. Facebook passes at 9 s and fails at 11 s, and
    // VK and OK fail at 11 s too. Google still passes at 11 s and Yandex at 29 s, while GamePush
    // and Y8 fail at 31 s.
    const struct {
        const char* name;
        UserFlow::LinkNetwork network;
        double delay;
        bool success;
    } cases[] = {
        {"facebook 9 s", UserFlow::FacebookLink(), 9, true},
        {"facebook 11 s", UserFlow::FacebookLink(), 11, false},
        {"vk 11 s", UserFlow::VKLink(), 11, false},
        {"ok 11 s", UserFlow::OKLink(), 11, false},
        {"google 11 s", UserFlow::GoogleLink(), 11, true},
        {"yandex 29 s", UserFlow::YandexLink(), 29, true},
        {"gamepush 31 s", UserFlow::GamePushLink(), 31, false},
        {"y8 31 s", UserFlow::Y8Link(), 31, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user->updateInfo(UserInfo::Parse(kestrel::JsonParser::parse(kBefore)));
        // Up to 80 frames of 500 ms give 40 s, longer than the slowest delay of 31 s, so each race
        // is decided within the loop.
        const auto got = settle(flow.link(faked(c.network, true, answer, c.delay), true), 80, 500);
        ASSERT_TRUE(got->settled);
        EXPECT_EQ(got->success, c.success);
        if (!c.success) {
            EXPECT_EQ(messageOf(got->value), "timeout");
        }
        // The late answer of a call that ran out changes nothing.
        for (int i = 0; i < 50; ++i)
            frame(500);
        EXPECT_EQ(Providers(*user), c.success ? kAfter : kBefore);
    }
}

// The static form takes availability and embedder as arguments, so the table can cover
// combinations without touching global state. A null embedder counts as a place where linking is
// offered.
TEST_F(UserFlowConnectTest, FacebookLinkingIsOfferedWhereTheConnectionIsNotTheHost) {
    const struct {
        bool available;
        const HostEmbed* embed;
        bool offered;
    } cases[] = {
        {true, &HostEmbed::External, true},
        {true, &HostEmbed::VK, true},
        {true, nullptr, true},
        {true, &HostEmbed::Facebook, false},
        {true, &HostEmbed::Yandex, false},
        {true, &HostEmbed::GamePush, false},
        {false, &HostEmbed::External, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.embed ? c.embed->id : "none");
        EXPECT_EQ(UserFlow::HasConnectFB(c.available, c.embed), c.offered);
    }
    HostSession::Instance().embedder = &HostEmbed::External;
    // No connection is installed yet, so the answer is false even under an embedder that allows
    // linking. Installing one turns it true, and switching the embedder to Facebook turns it false
    // again.
    EXPECT_FALSE(flow.hasConnectFB());
    FacebookManager::InitializeInstance(std::make_shared<FakeFacebook>());
    EXPECT_TRUE(flow.hasConnectFB());
    HostSession::Instance().embedder = &HostEmbed::Facebook;
    EXPECT_FALSE(flow.hasConnectFB());
}

// The account's only provider is application "app" with user "f0". A different application
// resolves to false, a missing profile rejects, and a different user resolves to true but leaves
// the profile unset. Only the full match of application and user builds a profile, seen by its
// nickname "f0".
TEST_F(UserFlowConnectTest, ValidateRebuildsTheProfileOnlyForTheLinkedIdentity) {
    model.current = user.get();
    HostSession::Instance().embedder = &HostEmbed::External;
    auto facebook = std::make_shared<FakeFacebook>();
    FacebookManager::InitializeInstance(facebook);
    FacebookAppInfo::Initialize(Record{{"app-id", "app"}});
    const struct {
        const char* name;
        const char* appId;
        const char* profileUid;  // none: no Facebook profile
        bool success;
        std::string result;
        const char* nickname;
    } cases[] = {
        {"another application", "app9", "f0", true, "false", "none"},
        {"no profile", "app", nullptr, false, "no facebook auth", "none"},
        {"another Facebook user", "app", "f7", true, "true", "none"},
        {"the linked identity", "app", "f0", true, "true", "f0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Manager and application info are reset before they are initialized again for each case.
        // The fake connection itself is shared by all cases, so its query counter keeps growing.
        FacebookManager::ResetInstance();
        facebook->profile = c.profileUid ? FBProfile(c.profileUid) : nullptr;
        FacebookManager::InitializeInstance(facebook);
        FacebookAppInfo::Reset();
        FacebookAppInfo::Initialize(Record{{"app-id", c.appId}});
        // Cleared so that a nickname seen afterwards can only come from this case's validation.
        user->defaultProfile = nullptr;
        const auto got = settle(flow.validateFB());
        ASSERT_TRUE(got->settled);
        EXPECT_EQ(got->success, c.success);
        EXPECT_EQ(c.success ? (got->value.asBool() ? "true" : "false") : messageOf(got->value),
                  c.result);
        EXPECT_EQ(user->defaultProfile ? user->defaultProfile->getNickname() : "none", c.nickname);
    }
    // Where linking is not offered the check answers false without asking Facebook.
    HostSession::Instance().embedder = &HostEmbed::Facebook;
    // The count is taken just before the call, since earlier cases have already raised it; an
    // equal count afterwards shows that the profile was not queried.
    const int queries = facebook->queries;
    const auto got = settle(flow.validateFB());
    ASSERT_TRUE(got->settled && got->success);
    EXPECT_FALSE(got->value.asBool());
    EXPECT_EQ(facebook->queries, queries);
}

}  // namespace
}  // namespace match3
