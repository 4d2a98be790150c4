// The connections of the applications: the maker's extension on Android and the stock
// package on iOS, each against a scripted fake that records what it was asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "FacebookTestSupport.h"
#include "data/JsonText.h"
#include "match3/service/facebook/FacebookStockANEInterface.h"
#include "match3/service/facebook/FacebookTessaroANEInterface.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

using facebook_testing::kAppId;
using facebook_testing::kFbToken;
using kestrel::IFacebook;
using kestrel::IFacebookStock;
using kestrel::Value;

// The extension's Facebook context: what the game asked is kept as lines; the test plays
// the native side (ready, events, token, profile, Graph answers).
class FakeFacebookContext : public IFacebook {
public:
    // Stores the callbacks without calling onReady, so a test chooses when the context becomes
    // ready and can check what waits for it.
    void initialize(const std::string& appId, Logger logger,
                    std::function<void()> onReady) override {
        calls.push_back("initialize " + appId);
        log = std::move(logger);
        ready = std::move(onReady);
    }
    void setEventListener(EventListener listener) override { events = std::move(listener); }
    void login(const std::vector<std::string>& permissions) override {
        std::string joined;
        // Joined by commas without spaces, so {"user_friends", "email"} is kept as "login
        // user_friends,email".
        for (const std::string& p : permissions)
            joined += (joined.empty() ? "" : ",") + p;
        calls.push_back("login " + joined);
    }
    void logout() override { calls.push_back("logout"); }
    void requestMyProfile() override { calls.push_back("requestMyProfile"); }
    // The token and the profile are read from the fields on every call, so a test can log the
    // player in or out between two steps.
    std::optional<AccessToken> getAccessToken() override { return token; }
    std::optional<Profile> getMyProfile() override { return profile; }
    // The parameters are not recorded. A later request replaces the stored callback, so a test
    // answers the newest one.
    void graph(const std::string& path, const std::string& method, const kestrel::Record&,
               GraphCallback callback) override {
        calls.push_back("graph " + method + " " + path);
        graphAnswer = std::move(callback);
    }
    void send_event(const std::string& name, const kestrel::Record& params) override {
        calls.push_back("event " + name + " " + kestrel::JsonText::compact(Value(params)));
    }

    // The connection must have set its listener before; calling an empty std::function throws
    // std::bad_function_call.
    void fire(const std::string& event, const Value& data = Value(nullptr)) { events(event, data); }
    // The same user id as in Ann(), so token and profile belong together.
    void loggedIn() { token = AccessToken{"42", kFbToken, false}; }
    // The three lists are the granted, declined and expired permissions. "email" stands in the
    // first two on purpose, to show which status wins.
    static Profile Ann() {
        return Profile{"42", "Ann", "Lee", {"user_friends", "email"}, {"email"}, {"user_posts"}};
    }

    std::vector<std::string> calls;
    Logger log;
    std::function<void()> ready;
    EventListener events;
    GraphCallback graphAnswer;
    // Empty means that nobody is logged in.
    std::optional<AccessToken> token;
    std::optional<Profile> profile;
};

class FacebookTessaroTest : public facebook_testing::FacebookTest {
protected:
    // Settings() comes first because the connection's constructor throws without the application
    // settings. The connection is also made the manager's instance, so tests can go through either
    // and meet the same state.
    FacebookTessaroTest() {
        Settings();
        connection = std::make_shared<FacebookTessaroANEInterface>(context);
        FacebookManager::InitializeInstance(connection);
    }
    // Compares whole lines: "login user_friends" does not count "login user_friends,email".
    size_t count(const std::string& call) const {
        return static_cast<size_t>(std::count(context->calls.begin(), context->calls.end(), call));
    }

    // Created by its initializer before the constructor's body runs, which passes it to the
    // connection.
    std::shared_ptr<FakeFacebookContext> context = std::make_shared<FakeFacebookContext>();
    std::shared_ptr<FacebookTessaroANEInterface> connection;
};

TEST_F(FacebookTessaroTest, StartsWithTheAppIdAndWaitsUntilTheContextIsReady) {
    // The constructor has already asked for the start; no call by the test is needed.
    EXPECT_EQ(context->calls, std::vector<std::string>{std::string("initialize ") + kAppId});
    context->loggedIn();
    context->profile = FakeFacebookContext::Ann();
    auto o = run(connection->queryProfile());
    // Token and profile are both there, so the missing ready notice is what holds the query back.
    EXPECT_FALSE(o->settled);
    context->ready();
    settle();
    ASSERT_TRUE(profileOf(*o));
    context->log("sdk says hello");
    EXPECT_EQ(log.lines.back().level, "trace");
    EXPECT_EQ(log.lines.back().sender, "facebook");
    // The SDK's own lines are passed on at trace level with a prefix that tells them from the
    // game's.
    EXPECT_EQ(log.lines.back().text, "Facebook ANE: sdk says hello");
}

TEST_F(FacebookTessaroTest, WithoutATokenThereIsNoProfileAndNoRequest) {
    context->ready();
    // A profile left in the context does not count without a token: the query resolves with null
    // and asks the SDK for nothing.
    context->profile = FakeFacebookContext::Ann();
    auto o = run(FacebookManager::Instance()->queryProfile());
    EXPECT_TRUE(o->success);
    EXPECT_TRUE(o->value.isNull());
    EXPECT_EQ(count("requestMyProfile"), 0u);
}

TEST_F(FacebookTessaroTest, AHeldProfileIsBuiltWithTheLastStatusOfEachNameAndReported) {
    context->ready();
    context->loggedIn();
    context->profile = FakeFacebookContext::Ann();
    auto o = run(connection->queryProfile());
    auto profile = profileOf(*o);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->uid, "42");
    EXPECT_EQ(profile->name, "Ann");
    EXPECT_EQ(profile->access_token, kFbToken);
    EXPECT_STREQ(profile->permissions.get("user_friends").id, "granted");
    // "email" is listed as granted and as declined. The lists are applied in the order granted,
    // declined, expired, so the later status replaces the earlier one.
    EXPECT_STREQ(profile->permissions.get("email").id, "declined");
    EXPECT_STREQ(profile->permissions.get("user_posts").id, "expired");
    // The context already held the profile, so no request was needed.
    EXPECT_EQ(count("requestMyProfile"), 0u);
    // Asked through the connection, not the manager, and the manager still learns of it: the
    // connection reports each profile it builds.
    EXPECT_EQ(FacebookManager::Instance()->getCurrentProfile(), profile);
}

TEST_F(FacebookTessaroTest, AProfileThatNeverArrivesCountsAsNoneAfterFifteenSeconds) {
    context->ready();
    context->loggedIn();
    auto o = run(connection->queryProfile());
    EXPECT_EQ(count("requestMyProfile"), 1u);
    // One millisecond short of the limit; the next frame completes the 15000. The wait then ends
    // with null as a success, so callers see a player without a profile and not an error.
    frame(14999);
    EXPECT_FALSE(o->settled);
    frame(1);
    EXPECT_TRUE(o->success);
    EXPECT_TRUE(o->value.isNull());

    // The profile that arrives later is read from the context, not from the event.
    auto next = run(connection->queryProfile());
    context->profile = FakeFacebookContext::Ann();
    // The event merely ends the wait. Its data is a plain text here, and the profile still comes
    // out right.
    context->fire("facebookProfileChanged", Value("ignored"));
    settle();
    ASSERT_TRUE(profileOf(*next));
    EXPECT_EQ(profileOf(*next)->uid, "42");
}

TEST_F(FacebookTessaroTest, ANewProfileWaitOverridesTheOlderOne) {
    context->ready();
    context->loggedIn();
    auto first = run(connection->queryProfile());
    auto second = run(connection->queryProfile());
    // The second query does not share the first one's request; each asks the SDK anew.
    EXPECT_EQ(count("requestMyProfile"), 2u);
    // The first wait was rejected with "overriden": its query gives no profile.
    EXPECT_TRUE(first->settled);
    EXPECT_TRUE(first->value.isNull());
    context->profile = FakeFacebookContext::Ann();
    context->fire("facebookProfileChanged");
    settle();
    EXPECT_TRUE(profileOf(*second));
}

TEST_F(FacebookTessaroTest, ASecondLoginOverridesTheFirstAndOnlyItYieldsAProfile) {
    context->ready();
    auto first = run(connection->loginWithPermissions({"user_friends"}, false));
    auto second = run(connection->loginWithPermissions({"user_friends", "email"}, true));
    EXPECT_EQ(count("login user_friends"), 1u);
    EXPECT_EQ(count("login user_friends,email"), 1u);
    EXPECT_FALSE(first->success);
    // Here the caller does get the rejection, with the text "override". A replaced profile wait
    // says "overriden" inside and ends as null for its caller.
    EXPECT_EQ(first->value, Value("override"));
    EXPECT_FALSE(second->settled);
    // Token and profile are in place before the event, since the login resolves with the profile
    // read from the context.
    context->loggedIn();
    context->profile = FakeFacebookContext::Ann();
    context->fire("facebookLoginSuccess",
                  Value(kestrel::Record{{"token", kFbToken}, {"granted", kestrel::ValueArray{}}}));
    settle();
    ASSERT_TRUE(profileOf(*second));
    EXPECT_EQ(log.lines.back().text, "Facebook login result: true");
}

TEST_F(FacebookTessaroTest, ACancelledLoginStillGivesThePlayerWhoWasLoggedIn) {
    context->ready();
    struct Case {
        bool loggedIn;
        bool profile;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        // Both are cleared on each round; otherwise the second case would find the player the
        // first one logged in.
        context->token.reset();
        context->profile.reset();
        if (c.loggedIn) {
            context->loggedIn();
            context->profile = FakeFacebookContext::Ann();
        }
        auto o = run(connection->login());
        // login() without arguments asks for "user_friends" alone.
        EXPECT_EQ(context->calls.back(), "login user_friends");
        context->fire("facebookLoginCanceled");
        settle();
        // A cancel is a success in both cases; whether a profile comes with it depends on the
        // token and profile the context still holds.
        ASSERT_TRUE(o->success);
        EXPECT_EQ(profileOf(*o) != nullptr, c.profile);
    }
}

TEST_F(FacebookTessaroTest, ALoginErrorRejectsWithTheReasonAndIsLogged) {
    context->ready();
    auto o = run(connection->loginWithPermissions({"email"}, false));
    context->fire("facebookLoginError", Value(kestrel::Record{{"reason", "app not set up"}}));
    settle();
    EXPECT_FALSE(o->success);
    // The caller gets the event's "reason" as a plain text, without the record around it.
    EXPECT_EQ(o->value, Value("app not set up"));
    EXPECT_EQ(log.lines.back().level, "warning");
    EXPECT_EQ(log.lines.back().sender, "fblogin");
    EXPECT_EQ(log.lines.back().text, "Facebook login error: app not set up");
    // An event without a login waiting changes nothing.
    context->fire("facebookLoginSuccess");
    settle();
}

TEST_F(FacebookTessaroTest, FriendsComeFromTheGraphAnswer) {
    struct Case {
        bool success;
        const char* answer;
        bool resolves;
        const char* expected;
    };
    // A missing "data" or one that is not a list gives an empty list, but a wrong root or an entry
    // whose id is a number rejects the whole answer. No partial list is returned: the message
    // names the entry by its index, counted from 0. A failed call passes on the SDK's text.
    for (const Case& c : {
             Case{true, "{\"data\":[{\"id\":\"7\",\"name\":\"x\"},{\"id\":\"8\"}]}", true,
                  "[\"7\",\"8\"]"},
             Case{true, "{\"paging\":{}}", true, "[]"},
             Case{true, "{\"data\":{\"id\":\"7\"}}", true, "[]"},
             Case{false, "\"bad request\"", false, "bad request"},
             Case{true, "[1]", false, "/me/friends: the answer is no object"},
             Case{true, "{\"data\":[{\"id\":7}]}", false, "/me/friends: entry 0 has no text id"},
         }) {
        auto o = run(connection->queryFriends());
        // The context was never made ready in this test, so the friends query does not wait for
        // the start as the profile does.
        EXPECT_EQ(context->calls.back(), "graph GET /me/friends");
        context->graphAnswer(c.success, kestrel::JsonParser::parse(c.answer));
        settle();
        ASSERT_TRUE(o->settled) << c.answer;
        EXPECT_EQ(o->success, c.resolves) << c.answer;
        // Lists are compared as JSON text and rejections by their message, so one column can hold
        // both.
        EXPECT_EQ(c.resolves ? kestrel::JsonText::compact(o->value) : messageOf(o->value),
                  c.expected);
    }
}

TEST_F(FacebookTessaroTest, InviteIsNotThereLogoutAndEventsPassToTheContext) {
    auto o = run(connection->inviteFriends({"7"}));
    // Rejected at once with a fixed text; nothing is sent to the context.
    EXPECT_EQ(o->value, Value("not implemented"));
    EXPECT_TRUE(connection->logout());
    connection->send_event("level_up", kestrel::Record{{"level", 3}});
    EXPECT_EQ(context->calls.back(), "event level_up {\"level\":3}");
    EXPECT_EQ(count("logout"), 1u);
}

// The iOS package: the test plays the SDK's notices and the login and friends listeners.
class FakeStockPackage : public IFacebookStock {
public:
    // The listener is kept as a plain pointer and not owned, so the connection must outlive the
    // notices a test sends through it.
    void initialize(const std::string& appId, IInitListener* l) override {
        calls.push_back("initialize " + appId);
        listener = l;
    }
    std::optional<std::string> accessToken() override { return token; }
    bool isBasicProfileReady() override { return basicReady; }
    // Tied to the same flag as isBasicProfileReady, so the two cannot contradict each other.
    std::optional<BasicProfile> basicProfile() override {
        return basicReady ? std::optional<BasicProfile>(BasicProfile{"42", "Ann"}) : std::nullopt;
    }
    // Ids start at 1 and are not reused, so removing an old listener cannot hit a newer one.
    ProfileListenerId addBasicProfileListener(std::function<void()> onReady) override {
        profileListeners[nextId] = std::move(onReady);
        return nextId++;
    }
    void removeBasicProfileListener(ProfileListenerId id) override { profileListeners.erase(id); }
    // Keeps the number of permissions, not their names: one permission is recorded as "login 1".
    void loginWithReadPermissions(const std::vector<std::string>& permissions,
                                  LoginListener l) override {
        calls.push_back("login " + std::to_string(permissions.size()));
        login = std::move(l);
    }
    // Fixed answers, whatever a login asked for. One granted and one denied name let the tests see
    // both statuses.
    std::vector<std::string> grantedPermissions() override { return {"user_friends"}; }
    std::vector<std::string> deniedPermissions() override { return {"email"}; }
    void logout() override { calls.push_back("logout"); }
    void requestFriends(FriendsListener l) override {
        calls.push_back("friends");
        friends = std::move(l);
    }
    void profileReady() {
        basicReady = true;
        // The connection removes its listener while it is being called. Walking a copy keeps the
        // loop's iterator valid and the running function alive when the map entry is erased.
        auto listeners = profileListeners;
        for (auto& [id, fn] : listeners)
            fn();
    }

    std::vector<std::string> calls;
    IInitListener* listener = nullptr;
    std::optional<std::string> token;
    bool basicReady = false;
    std::map<int, std::function<void()>> profileListeners;
    int nextId = 1;
    LoginListener login;
    FriendsListener friends;
};

class FacebookStockTest : public facebook_testing::FacebookTest {
protected:
    // The same order as in the other fixture: settings first, since the connection's constructor
    // throws without them.
    FacebookStockTest() {
        Settings();
        connection = std::make_shared<FacebookStockANEInterface>(package);
        FacebookManager::InitializeInstance(connection);
    }
    std::shared_ptr<FakeStockPackage> package = std::make_shared<FakeStockPackage>();
    std::shared_ptr<FacebookStockANEInterface> connection;
};

TEST_F(FacebookStockTest, TheProfileWaitsForTheStartAndForTheBasicProfile) {
    EXPECT_EQ(package->calls, std::vector<std::string>{std::string("initialize ") + kAppId});
    package->token = kFbToken;
    auto o = run(connection->queryProfile());
    package->listener->onCachedTokenLoaded(true);
    package->listener->onBasicProfileReady();
    settle();
    // Neither the cached token nor the basic profile notice opens the query; it waits for the
    // SDK's start.
    EXPECT_FALSE(o->settled);
    package->listener->onSdkInitialized();
    settle();
    EXPECT_FALSE(o->settled);
    // The start is done but the package has no basic profile yet, so the query now waits on a
    // listener of its own.
    EXPECT_EQ(package->profileListeners.size(), 1u);
    package->profileReady();
    settle();
    auto profile = profileOf(*o);
    ASSERT_TRUE(profile);
    // The listener is removed once it has served. One left behind would be called again on a later
    // notice.
    EXPECT_TRUE(package->profileListeners.empty());
    EXPECT_EQ(profile->uid, "42");
    EXPECT_EQ(profile->access_token, kFbToken);
    EXPECT_STREQ(profile->permissions.get("user_friends").id, "granted");
    EXPECT_STREQ(profile->permissions.get("email").id, "declined");
    EXPECT_EQ(FacebookManager::Instance()->getCurrentProfile(), profile);
    std::vector<std::string> lines;
    for (const auto& l : log.at("info"))
        if (l.sender == "fbios")
            lines.push_back(l.text);
    // Granted permissions are logged before the declined ones, one line for each.
    EXPECT_EQ(lines, (std::vector<std::string>{"Permission granted: user_friends",
                                               "Permission declined: email"}));
}

TEST_F(FacebookStockTest, WithoutAnAccessTokenTheQueryFailsAndTheManagerGivesNothing) {
    package->listener->onSdkInitialized();
    package->token = "";
    // An empty token counts as none. The connection rejects here, where the extension's connection
    // resolves with null.
    auto direct = run(connection->queryProfile());
    EXPECT_FALSE(direct->success);
    EXPECT_EQ(direct->value, Value("no access token"));
    // The manager turns that rejection into a null profile, so its callers see a missing player as
    // a normal result on both platforms.
    auto managed = run(FacebookManager::Instance()->queryProfile());
    EXPECT_TRUE(managed->success);
    EXPECT_TRUE(managed->value.isNull());
}

TEST_F(FacebookStockTest, ACancelledLoginIsUserCanceledUnlessThePlayerWasLoggedIn) {
    package->listener->onSdkInitialized();
    package->basicReady = true;
    auto cancelled = run(connection->login());
    // Checked before the call, because invoking an empty std::function throws.
    ASSERT_TRUE(package->login.onCancel);
    EXPECT_EQ(package->calls.back(), "login 1");
    package->login.onCancel();
    settle();
    EXPECT_FALSE(cancelled->success);
    // No token was held before the login, so there is no player to fall back on and the cancel is
    // an error.
    EXPECT_EQ(cancelled->value, Value("user canceled"));

    package->token = kFbToken;
    // The fake's listener is replaced by each login, so the onCancel below belongs to this one.
    // With a token held, the cancel resolves with the current player.
    auto kept = run(connection->loginWithPermissions({"user_friends"}, true));
    package->login.onCancel();
    settle();
    EXPECT_TRUE(profileOf(*kept));

    // An SDK error rejects even though the token is still held; the fallback to the current player
    // is for a cancel alone.
    auto failed = run(connection->loginWithPermissions({"user_friends"}, false));
    package->login.onError("sdk error");
    settle();
    EXPECT_EQ(failed->value, Value("sdk error"));

    auto ok = run(connection->loginWithPermissions({"user_friends"}, false));
    package->login.onSuccess();
    settle();
    EXPECT_TRUE(profileOf(*ok));
}

TEST_F(FacebookStockTest, FriendsDoNotWaitForTheStart) {
    auto o = run(connection->queryFriends());
    // No start notice was sent in this test, and the request has already reached the package.
    ASSERT_TRUE(package->friends.onFriends);
    package->friends.onFriends({"7", "8"});
    settle();
    EXPECT_EQ(kestrel::JsonText::compact(o->value), "[\"7\",\"8\"]");
    // A second request after the first has settled gets its own listeners, and its error reaches
    // the caller unchanged.
    auto failed = run(connection->queryFriends());
    package->friends.onError("graph down");
    settle();
    EXPECT_EQ(failed->value, Value("graph down"));
    EXPECT_EQ(run(connection->inviteFriends({}))->value, Value("not implemented"));
    EXPECT_TRUE(connection->logout());
    EXPECT_EQ(package->calls.back(), "logout");
}

TEST(FacebookExtensionSettingsTest, TheExtensionConnectionsNeedTheApplicationSettings) {
    // Settings made by an earlier test would stay in force, so they are cleared first. Both
    // constructors must then throw, which is why the fixtures call Settings() before they build a
    // connection.
    FacebookAppInfo::Reset();
    EXPECT_THROW(FacebookTessaroANEInterface(std::make_shared<FakeFacebookContext>()),
                 kestrel::Error);
    EXPECT_THROW(FacebookStockANEInterface(std::make_shared<FakeStockPackage>()), kestrel::Error);
}

}  // namespace
}  // namespace match3
