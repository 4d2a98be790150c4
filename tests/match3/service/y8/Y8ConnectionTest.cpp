/*
 * Exercises how Y8 page answers become profiles and friend lists. Y8Connection makes the page
 * calls and checks their answers; Y8Manager sits on top, shares queries in flight and keeps the
 * latest profile, and Y8FriendsProvider asks through the shared manager. Building a manager with a
 * connection already sends a y8_get_player call, so the page's answer has to be scripted first.
 * Calls scripted with answerLater stay open until settleLast, while the others settle in run().
 */
#include "match3/service/y8/Y8Connection.h"

#include <gtest/gtest.h>

#include "../social/PortalPageTest.h"
#include "data/JsonText.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserProviderY8.h"
#include "match3/service/user/UserProviderYandex.h"

namespace match3 {
namespace {

using kestrel::Value;

constexpr const char* kToken = "y8-token-fixture-5c1d";
// The page writes these fields in snake case, unlike the login popup's appID and userID, and the
// profile takes photo_url from photo_large.
const std::string kPlayer =
    std::string("{\"app_id\":\"y8app\",\"auth_token\":\"") + kToken +
    "\",\"user_id\":\"u-9\",\"name\":\"Ann\",\"photo_large\":\"https://p/1\"}";

class Y8ConnectionTest : public testing::PortalPageTest {
protected:
    Y8ConnectionTest() { Secrets({kToken}); }
    // Several tests use a local manager, but the friends provider test fills the shared instance,
    // which would otherwise keep its connection into the next test.
    ~Y8ConnectionTest() override { Y8Manager::InitializeInstance(nullptr); }
};

TEST_F(Y8ConnectionTest, TwoProfileQueriesMakeOnePageCallAndTheProfileIsThenCached) {
    // The single call counted below is the one the manager sends when it is built. Both queries
    // join it and receive the same profile object.
    page.answerLater("y8_get_player");
    Y8Manager manager(&Y8Connection::Instance());
    auto a = watch(manager.queryProfile());
    auto b = watch(manager.queryProfile());
    EXPECT_EQ(callsOf("y8_get_player"), 1u);
    settleLast(true, kPlayer);
    ASSERT_TRUE(a->success);
    const auto profile = a->value.objectAs<Y8Profile>();
    ASSERT_TRUE(profile);
    EXPECT_EQ(b->value.objectAs<Y8Profile>(), profile);
    EXPECT_EQ(profile->app_id, "y8app");
    EXPECT_EQ(profile->auth_token, kToken);
    EXPECT_EQ(profile->user_id, "u-9");
    EXPECT_EQ(profile->name, "Ann");
    EXPECT_EQ(profile->photo_url, "https://p/1");
    EXPECT_EQ(manager.getCurrentProfile(), profile);
    auto cached = watch(manager.queryProfile());
    run();
    EXPECT_EQ(cached->value.objectAs<Y8Profile>(), profile);
    EXPECT_EQ(callsOf("y8_get_player"), 1u);
    const auto lines = linesOf("y8");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("Profile updated: "), 0u);
    EXPECT_NE(lines[0].find("u-9"), std::string::npos);
}

TEST_F(Y8ConnectionTest, AFailedQueryGivesNullToEveryWaiterAndTheNextAsksAgain) {
    page.answerLater("y8_get_player");
    Y8Manager manager(&Y8Connection::Instance());
    auto a = watch(manager.queryProfile());
    // The page rejects, yet the waiter gets a success with null: the reason goes to the y8manager
    // log, and the y8 log records the null profile. Callers see a missing profile, not an error.
    settleLast(false, "\"page is gone\"");
    EXPECT_TRUE(a->success);
    EXPECT_TRUE(a->value.isNull());
    EXPECT_EQ(linesOf("y8manager"),
              std::vector<std::string>{"Failed to fetch profile: page is gone"});
    EXPECT_EQ(linesOf("y8"), std::vector<std::string>{"Profile updated: null"});
    EXPECT_FALSE(manager.getCurrentProfile());
    answer("y8_get_player", kPlayer);
    auto again = watch(manager.queryProfile());
    run();
    // The failed result is not cached, so this is the manager's first call plus a fresh one.
    EXPECT_EQ(callsOf("y8_get_player"), 2u);
    EXPECT_TRUE(again->value.objectAs<Y8Profile>());
}

TEST_F(Y8ConnectionTest, LoginCachesItsProfileAndAFailedLoginPassesThrough) {
    Y8Manager manager(nullptr);
    EXPECT_FALSE(manager.isAvailable());
    // Leaving the manager's own profile query open means that login is the one source of the
    // cached profile.
    page.answerLater("y8_get_player");
    Y8Manager connected(&Y8Connection::Instance());
    answer("y8_login_player", kPlayer);
    auto o = watch(connected.login());
    run();
    ASSERT_TRUE(o->success);
    EXPECT_EQ(connected.getCurrentProfile(), o->value.objectAs<Y8Profile>());
    auto q = watch(connected.queryProfile());
    run();
    EXPECT_EQ(q->value.objectAs<Y8Profile>(), o->value.objectAs<Y8Profile>());
    EXPECT_EQ(callsOf("y8_get_player"), 1u);  // only the manager's own first query
    page.answerLater("y8_login_player");
    auto failed = watch(connected.login());
    // settleLast acts on the latest open call, the login, while the first profile query is still
    // open. A failed login rejects with the page's reason, whereas a failed profile query gives
    // null.
    settleLast(false, "\"closed\"");
    EXPECT_FALSE(failed->success);
    EXPECT_EQ(failed->value, Value("closed"));
}

TEST_F(Y8ConnectionTest, AManagerWithoutAConnectionRaisesForItsOperations) {
    Y8Manager manager(nullptr);
    // The unary plus turns each lambda into a plain function pointer; without it the three would
    // have different types and could not share one braced list.
    for (auto op : {+[](Y8Manager& m) { m.queryProfile(); }, +[](Y8Manager& m) { m.login(); },
                    +[](Y8Manager& m) { m.queryFriends(); }}) {
        try {
            op(manager);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "no y8 connection");
        }
    }
    EXPECT_TRUE(page.calls().empty());
}

TEST_F(Y8ConnectionTest, PageAnswersWithoutTheObjectOrAFieldFailNamingThem) {
    // Null and an array both count as no object, and a missing field gives the same message as one
    // of the wrong type.
    const std::pair<const char*, const char*> cases[] = {
        {"null", "y8_login_player: the page gave no answer object"},
        {"[1]", "y8_login_player: the page gave no answer object"},
        {"{\"app_id\":7,\"auth_token\":\"t\",\"user_id\":\"u\"}",
         "y8_login_player: the answer has no text \"app_id\""},
        {"{\"app_id\":\"a\",\"user_id\":\"u\"}",
         "y8_login_player: the answer has no text \"auth_token\""},
    };
    for (const auto& [reply, message] : cases) {
        SCOPED_TRACE(reply);
        answer("y8_login_player", reply);
        auto o = watch(Y8Connection::Instance().login());
        run();
        EXPECT_FALSE(o->success);
        EXPECT_EQ(messageOf(o->value), message);
    }
    // A page that fails the call itself gives a rejection naming the call.
    auto unscripted = watch(Y8Connection::Instance().query_friends());
    run();
    EXPECT_FALSE(unscripted->success);
    EXPECT_EQ(messageOf(unscripted->value),
              "y8_query_friends: the page has no function jsapi_y8_query_friends");
    // Name and picture may be missing or of another type.
    answer("y8_get_player",
           "{\"app_id\":\"a\",\"auth_token\":\"t\",\"user_id\":\"u\","
           "\"name\":5}");
    auto o = watch(Y8Connection::Instance().queryProfile());
    run();
    ASSERT_TRUE(o->success);
    EXPECT_EQ(o->value.objectAs<Y8Profile>()->name, "");
}

TEST_F(Y8ConnectionTest, AProfileMatchesOnlyTheY8ProviderOfItsApplicationAndUser) {
    const Y8Profile profile("y8app", "t", "u-9", "Ann", "");
    struct Case {
        const char* what;
        std::shared_ptr<const UserProvider> provider;
        bool matches;
    };
    // The last row reuses the same two ids for another network, so the match must check the kind
    // of provider too. UserProviderY8 takes the user first, UserProviderYandex the application.
    const Case cases[] = {
        {"no provider", nullptr, false},
        {"same app and user", std::make_shared<UserProviderY8>("u-9", "y8app"), true},
        {"other app", std::make_shared<UserProviderY8>("u-9", "other"), false},
        {"other user", std::make_shared<UserProviderY8>("u-8", "y8app"), false},
        {"other network", std::make_shared<UserProviderYandex>("y8app", "u-9", "u-9"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserInfo info;
        if (c.provider)
            info.withProvider(c.provider);
        EXPECT_EQ(profile.matchesUserInfo(info), c.matches);
    }
}

TEST_F(Y8ConnectionTest, TheFriendsProviderNeedsTheManagerAndAConnectedAccount) {
    AuthService auth{AuthService::Settings{}};
    // The user state callback gives null, so there is no account that could be connected to Y8.
    Y8FriendsProvider provider([] { return std::shared_ptr<UserState>(); }, auth);
    Y8Manager::InitializeInstance(nullptr);
    // This query is made before the manager gets its connection and must keep its outcome, so the
    // provider has to look at the shared manager when asked, not when built.
    auto none = watch(provider.query_friend_uids());
    page.answerLater("y8_get_player");
    Y8Manager::InitializeInstance(&Y8Connection::Instance());
    auto unconnected = watch(provider.query_friend_uids());
    run();
    EXPECT_EQ(none->value, Value("no y8"));
    EXPECT_EQ(unconnected->value, Value("y8 not connected"));
}

TEST_F(Y8ConnectionTest, FriendsQueriesInFlightAreShared) {
    page.answerLater("y8_get_player");
    Y8Manager manager(&Y8Connection::Instance());
    page.answerLater("y8_query_friends");
    auto a = watch(manager.queryFriends());
    auto b = watch(manager.queryFriends());
    EXPECT_EQ(callsOf("y8_query_friends"), 1u);
    settleLast(true, "[\"f1\",\"f2\"]");
    EXPECT_EQ(kestrel::JsonText::compact(a->value), "[\"f1\",\"f2\"]");
    EXPECT_EQ(a->value, b->value);
    answer("y8_query_friends", "[]");
    watch(manager.queryFriends());
    // Friends lists are shared in flight but not cached: once the first call is settled, the next
    // query asks the page again.
    EXPECT_EQ(callsOf("y8_query_friends"), 2u);
}

}  // namespace
}  // namespace match3
