/*
 * Drives the Facebook manager against a scripted page and checks what reaches the page, what is
 * cached and how failures come back. The fixture installs a manager over a page connection, and
 * most tests call it through manager(). An answer is either scripted before the call or held back
 * and settled by hand, which lets a test look at the state while a request is still running. The
 * current profile is the state most tests share: queries and logins fill or clear it, and the
 * permission and connection checks read it. Later tests cover the null connection, the friends
 * provider and the application settings.
 */
#include "match3/service/facebook/FacebookManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "FacebookTestSupport.h"
#include "config/DeveloperData.h"
#include "data/JsonText.h"
#include "match3/service/facebook/FacebookFriendsProvider.h"
#include "match3/service/facebook/FacebookJSInterface.h"
#include "match3/service/facebook/FacebookNullInterface.h"
#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using facebook_testing::kAppId;
using facebook_testing::kFbToken;
using facebook_testing::kOtherAppId;
using kestrel::Value;

// The permissions argument is pasted in as raw JSON, so it has to be a complete value such as
// {"user_friends":"granted"}. The default {} gives a profile with no permission entries.
std::string ProfileJson(const std::string& uid, const std::string& permissions = "{}") {
    return "{\"uid\":\"" + uid + "\",\"access_token\":\"" + kFbToken +
           "\",\"name\":\"Ann\",\"permissions\":" + permissions + "}";
}

class FacebookManagerTest : public facebook_testing::FacebookTest {
protected:
    // The settings have to be in place because login() reads them: once they are reset it throws
    // before the page is called.
    FacebookManagerTest() {
        Settings();
        FacebookManager::InitializeInstance(std::make_shared<FacebookJSInterface>(api));
    }
    // The instance is looked up on each call, so after a test installs another manager this
    // returns the new one. A reference kept across InitializeInstance would not follow that
    // change.
    FacebookManager& manager() { return *FacebookManager::Instance(); }
    // The count covers all calls made so far and is not reset between steps, so a loop has to
    // compare it with a value taken before its own call.
    size_t calls(const char* name) const { return page.argsOf(name).size(); }
};

// The answer is held back so that the second query starts while the first is still pending. Both
// must then settle with the same profile object from one page call, and a third query is served
// from the cache without another call.
TEST_F(FacebookManagerTest, TwoProfileQueriesShareOnePageCallAndTheProfileIsThenCached) {
    page.answerLater("fb_query_auth");
    auto a = watch(manager().queryProfile());
    auto b = watch(manager().queryProfile());
    settle();
    EXPECT_EQ(calls("fb_query_auth"), 1u);
    page.settle(page.lastId(), true, ProfileJson("42", "{\"user_friends\":\"granted\"}"));
    settle();
    ASSERT_TRUE(profileOf(*a));
    EXPECT_EQ(profileOf(*a), profileOf(*b));
    EXPECT_EQ(profileOf(*a)->uid, "42");
    EXPECT_EQ(profileOf(*a)->access_token, kFbToken);
    EXPECT_EQ(profileOf(*a)->name, "Ann");
    EXPECT_EQ(manager().getCurrentProfile(), profileOf(*a));
    // The statuses are compared by address, so the manager has to return the shared Granted object
    // itself and not an equal copy.
    EXPECT_EQ(&manager().getPermissionStatus("user_friends"), &FacebookPermissionStatus::Granted);

    auto cached = run(manager().queryProfile());
    EXPECT_EQ(profileOf(*cached), profileOf(*a));
    EXPECT_EQ(calls("fb_query_auth"), 1u);
}

// A profile query that the page rejects still resolves, with null in place of a profile. That
// empty result must not be kept as an answer, so the following query reaches the page again and
// the call count goes from 1 to 2.
TEST_F(FacebookManagerTest, AFailedQueryGivesNothingAndTheNextAsksAgain) {
    page.answerLater("fb_query_auth");
    auto failed = watch(manager().queryProfile());
    settle();
    page.settle(page.lastId(), false, "\"page down\"");
    settle();
    EXPECT_TRUE(failed->success);
    EXPECT_TRUE(failed->value.isNull());
    EXPECT_FALSE(manager().getCurrentProfile());

    auto next = watch(manager().queryProfile());
    settle();
    EXPECT_EQ(calls("fb_query_auth"), 2u);
    page.settle(page.lastId(), true, ProfileJson("42"));
    settle();
    ASSERT_TRUE(profileOf(*next));
}

// A login answered with null succeeds and removes the profile that was cached before it. A null
// query answer is not remembered either, so two queries in a row make two page calls.
TEST_F(FacebookManagerTest, AnAnswerWithoutProfileClearsTheCacheAndTheNextQueryAsksAgain) {
    answerAsync("fb_login", "null");
    manager().onProfileUpdated(std::make_shared<FacebookOwnProfile>("42", kFbToken, "Ann"));
    auto o = run(manager().login());
    EXPECT_TRUE(o->success);
    EXPECT_FALSE(manager().getCurrentProfile());
    answerAsync("fb_query_auth", "null");
    run(manager().queryProfile());
    run(manager().queryProfile());
    EXPECT_EQ(calls("fb_query_auth"), 2u);
}

TEST_F(FacebookManagerTest, PageProfileAnswersAreReadAsOutsideInput) {
    struct Case {
        const char* answer;
        const char* error;    // null: the manager's query gives a profile
        const char* friends;  // the status of "user_friends"
        size_t permissions;
    };
    // A value that is not text and a text that is not a known status are treated differently. With
    // "user_friends":7 the entry still counts, giving a size of 2 together with "email", and reads
    // as not_granted, while "maybe" fails the whole answer. A permissions field that is a list
    // gives no entries at all.
    for (const Case& c : {
             Case{"{\"uid\":\"1\",\"permissions\":{\"user_friends\":\"granted\"}}", nullptr,
                  "granted", 1},
             Case{"{\"uid\":\"1\"}", nullptr, "not_granted", 0},
             Case{"{\"uid\":\"1\",\"permissions\":[\"granted\"]}", nullptr, "not_granted", 0},
             Case{"{\"uid\":\"1\",\"permissions\":{\"user_friends\":7,\"email\":\"declined\"}}",
                  nullptr, "not_granted", 2},
             Case{"{\"uid\":\"1\",\"permissions\":{\"user_friends\":\"expired\"}}", nullptr,
                  "expired", 1},
             Case{"{\"uid\":\"1\",\"permissions\":{\"user_friends\":\"maybe\"}}",
                  "invalid permission status 'maybe'", "", 0},
             Case{"7", "fb_query_auth: the answer is no object", "", 0},
             Case{"[\"1\"]", "fb_query_auth: the answer is no object", "", 0},
         }) {
        // The connection is asked directly because it reports the exact error. The manager turns
        // the same failure into a null result, as the last step of this test shows.
        FacebookJSInterface connection(api);
        answerAsync("fb_query_auth", c.answer);
        auto o = run(connection.queryProfile());
        ASSERT_TRUE(o->settled) << c.answer;
        if (c.error) {
            EXPECT_FALSE(o->success) << c.answer;
            EXPECT_EQ(messageOf(o->value), c.error);
            continue;
        }
        auto profile = profileOf(*o);
        ASSERT_TRUE(profile) << c.answer;
        EXPECT_EQ(profile->uid, "1");
        EXPECT_EQ(profile->access_token, "");
        EXPECT_STREQ(profile->permissions.get("user_friends").id, c.friends) << c.answer;
        EXPECT_EQ(profile->permissions.size(), c.permissions) << c.answer;
    }
    // Through the manager a refused answer is an empty one.
    answerAsync("fb_query_auth", "7");
    auto o = run(manager().queryProfile());
    EXPECT_TRUE(o->success);
    EXPECT_TRUE(o->value.isNull());
}

// The query goes to the connection and not to the manager, so the profile can only get into the
// cache if the connection reports it to the manager. Installing a second manager over the same
// connection checks that the one in place at the end still receives it.
TEST_F(FacebookManagerTest, ANewManagerOverTheSameConnectionHearsItsProfiles) {
    auto connection = std::make_shared<FacebookJSInterface>(api);
    FacebookManager::InitializeInstance(connection);
    FacebookManager::InitializeInstance(connection);
    answerAsync("fb_query_auth", ProfileJson("42"));
    auto o = run(connection->queryProfile());
    ASSERT_TRUE(profileOf(*o));
    EXPECT_EQ(manager().getCurrentProfile(), profileOf(*o));
}

// Friends answers are shared only while a request is running. Once it has settled, the next query
// makes a new page call, unlike the profile, which stays cached.
TEST_F(FacebookManagerTest, FriendsQueriesAreSharedWhileOneRuns) {
    page.answerLater("fb_query_friends");
    auto a = watch(manager().queryFriends());
    auto b = watch(manager().queryFriends());
    settle();
    EXPECT_EQ(calls("fb_query_friends"), 1u);
    page.settle(page.lastId(), true, "[\"7\",\"8\"]");
    settle();
    EXPECT_EQ(kestrel::JsonText::compact(a->value), "[\"7\",\"8\"]");
    EXPECT_EQ(a->value, b->value);

    // A rejected friends query stays a failure and carries the page's reason, where a rejected
    // profile query would resolve with null.
    auto failed = watch(manager().queryFriends());
    settle();
    EXPECT_EQ(calls("fb_query_friends"), 2u);
    page.settle(page.lastId(), false, "\"no network\"");
    settle();
    EXPECT_FALSE(failed->success);
    EXPECT_EQ(failed->value, Value("no network"));

    // The first answer is an object where a list is expected, and the second has a number among
    // its texts. One wrong entry fails the whole list, so 7 is not returned alone.
    for (const char* answer : {"{\"a\":1}", "[\"7\",8]"}) {
        answerAsync("fb_query_friends", answer);
        auto o = run(manager().queryFriends());
        EXPECT_FALSE(o->success) << answer;
        EXPECT_NE(messageOf(o->value).find("fb_query_friends: "), std::string::npos) << answer;
    }
}

// The page receives the approved permissions followed by two flags, both false for a plain login.
// A successful login fills the cache, so the profile query after it makes no page call.
TEST_F(FacebookManagerTest, LoginAsksForTheApprovedPermissionsAndCachesItsProfile) {
    answerAsync("fb_login", ProfileJson("42"));
    auto o = run(manager().login());
    ASSERT_TRUE(profileOf(*o));
    EXPECT_EQ(page.argsOf("fb_login"),
              std::vector<std::string>{"[[\"user_friends\"],false,false]"});
    EXPECT_EQ(manager().getCurrentProfile(), profileOf(*o));
    run(manager().queryProfile());
    EXPECT_EQ(calls("fb_query_auth"), 0u);

    // An answer of the wrong shape fails the login and leaves the cached profile untouched. Only a
    // null answer, which counts as a success without a profile, clears it.
    answerAsync("fb_login", "[]");
    auto failed = run(manager().login());
    EXPECT_FALSE(failed->success);
    EXPECT_EQ(manager().getCurrentProfile(), profileOf(*o));
}

// The missing settings raise at once from login() and do not come back as a rejected promise, so a
// caller has to be ready for both kinds of failure.
TEST_F(FacebookManagerTest, ThePageLoginNeedsTheApplicationSettings) {
    FacebookAppInfo::Reset();
    EXPECT_THROW(manager().login(), kestrel::Error);
    EXPECT_EQ(calls("fb_login"), 0u);
}

TEST_F(FacebookManagerTest, APermissionRequestAsksOnlyForWhatIsMissing) {
    struct Case {
        const char* status;  // null: no cached profile
        const char* call;    // null: no login
        const char* after;
        bool granted;
    };
    // A granted permission is answered from the cache without a login. The first flag sent to the
    // page becomes true when the cached status is declined or expired, and stays false for
    // not_granted or when there is no profile. In the not_granted row the login answers
    // "declined", so the request succeeds with the value false.
    for (const Case& c : {
             Case{"granted", nullptr, "", true},
             Case{nullptr, "[[\"user_friends\"],false,false]", "granted", true},
             Case{"not_granted", "[[\"user_friends\"],false,false]", "declined", false},
             Case{"declined", "[[\"user_friends\"],true,false]", "granted", true},
             Case{"expired", "[[\"user_friends\"],true,false]", "granted", true},
         }) {
        // This clears the profile left by the login of the previous row. Without it the row
        // without a cached profile would start from an old status.
        manager().onProfileUpdated(nullptr);
        if (c.status) {
            auto cached = std::make_shared<FacebookOwnProfile>("42", kFbToken, "Ann");
            cached->permissions.set("user_friends", FacebookPermissionStatus::Get(c.status));
            manager().onProfileUpdated(cached);
        }
        const size_t before = calls("fb_login");
        answerAsync("fb_login",
                    ProfileJson("42", std::string("{\"user_friends\":\"") + c.after + "\"}"));
        auto o = run(manager().requestPermission("user_friends"));
        ASSERT_TRUE(o->success);
        EXPECT_EQ(o->value, Value(c.granted)) << (c.status ? c.status : "none");
        if (!c.call) {
            EXPECT_EQ(calls("fb_login"), before);
            continue;
        }
        ASSERT_EQ(calls("fb_login"), before + 1);
        EXPECT_EQ(page.argsOf("fb_login").back(), c.call);
        EXPECT_STREQ(manager().getPermissionStatus("user_friends").id, c.after);
    }
}

// Linked needs an account with a Facebook uid, while connected also needs the cached profile to
// have that uid and the account to belong to the current application. With profile 42 cached,
// account 42 of the other application is linked but not connected, and so is account 43 of this
// one.
TEST_F(FacebookManagerTest, LinkedAndConnectedFollowTheAccountAndTheApplication) {
    manager().onProfileUpdated(std::make_shared<FacebookOwnProfile>("42", kFbToken, "Ann"));
    struct Case {
        const char* uid;  // null: no account
        const char* app;
        bool linked;
        bool connected;
    };
    for (const Case& c : {
             Case{"42", kAppId, true, true},
             Case{"42", kOtherAppId, true, false},
             Case{"43", kAppId, true, false},
             Case{"", "", false, false},
         }) {
        // An empty uid selects the account that is built without Facebook data.
        const UserState* u = *c.uid ? account(c.uid, c.app) : account();
        EXPECT_EQ(manager().isLinked(u), c.linked) << c.uid << " " << c.app;
        EXPECT_EQ(manager().isConnected(u), c.connected) << c.uid << " " << c.app;
    }
    EXPECT_FALSE(manager().isLinked(nullptr));
    EXPECT_FALSE(manager().isConnected(nullptr));
    const UserState* linked = account("42", kAppId);
    page.answer("fb_logout", "true");
    manager().logout();
    EXPECT_EQ(page.argsOf("fb_logout").size(), 1u);
    EXPECT_FALSE(manager().isConnected(linked));
    // Without application settings isLinked gives false even for an account that has a uid. It
    // does not throw as login() does.
    FacebookAppInfo::Reset();
    EXPECT_FALSE(manager().isLinked(linked));
}

// With no connection the operations throw synchronously, before there is a promise to wait for.
// Reading a permission status, checking the connection and logging out still have to return
// normally; the last call has no expectation because an exception would already fail the test.
TEST_F(FacebookManagerTest, WithoutAConnectionTheOperationsRaiseAndNothingIsAvailable) {
    FacebookManager::InitializeInstance(nullptr);
    EXPECT_FALSE(manager().isAvailable());
    for (const auto& op : std::vector<std::function<void()>>{
             [&] { manager().queryProfile(); }, [&] { manager().queryFriends(); },
             [&] { manager().login(); }, [&] { manager().inviteFriends({}); },
             [&] { manager().requestPermission("user_friends"); }}) {
        try {
            op();
            ADD_FAILURE() << "no error";
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), "no facebook connection");
        }
    }
    EXPECT_EQ(&manager().getPermissionStatus("user_friends"),
              &FacebookPermissionStatus::NotGranted);
    EXPECT_FALSE(manager().isConnected(account("42")));
    manager().logout();
}

// The null connection counts as available, so callers get rejected promises here and not
// exceptions. The profile query is the exception and resolves with null.
TEST_F(FacebookManagerTest, TheNullConnectionRefusesEverything) {
    FacebookManager::InitializeInstance(std::make_shared<FacebookNullInterface>());
    EXPECT_TRUE(manager().isAvailable());
    for (const auto& op : std::vector<std::function<kestrel::PromisePtr()>>{
             [&] { return manager().login(); }, [&] { return manager().queryFriends(); },
             [&] { return manager().inviteFriends({}); },
             [&] { return manager().requestPermission("email"); }}) {
        auto o = run(op());
        EXPECT_FALSE(o->success);
        EXPECT_EQ(o->value, Value("not impl"));
    }
    EXPECT_TRUE(run(manager().queryProfile())->value.isNull());
    FacebookNullInterface null;
    EXPECT_FALSE(null.logout());
}

// An invitation may be answered directly or through a promise, and both forms give the page's
// value unchanged. Logout is stricter: only the boolean true counts, so the number 1 gives false.
TEST_F(FacebookManagerTest, ThePagesInviteAndLogoutAnswersPassThrough) {
    page.answer("fb_invite_friends", "{\"sent\":2}");
    auto o = run(manager().inviteFriends({"7", "8"}));
    EXPECT_EQ(kestrel::JsonText::compact(o->value), "{\"sent\":2}");
    EXPECT_EQ(page.argsOf("fb_invite_friends"), std::vector<std::string>{"[[\"7\",\"8\"]]"});
    page.answerLater("fb_invite_friends");
    auto later = watch(manager().inviteFriends({}));
    settle();
    page.settle(page.lastId(), true, "true");
    settle();
    EXPECT_EQ(later->value, Value(true));

    FacebookJSInterface connection(api);
    for (const auto& [answer, result] : std::vector<std::pair<const char*, bool>>{
             {"true", true}, {"false", false}, {"1", false}}) {
        page.answer("fb_logout", answer);
        EXPECT_EQ(connection.logout(), result) << answer;
    }
}

// The provider reads the account through the lambda, which captures the variable by reference, so
// assigning current changes what the next query sees. An empty friends list resolves without the
// auth service, and a missing connection is refused even though the account is linked.
TEST_F(FacebookManagerTest, TheFriendsProviderNeedsAConnectionAndALinkedAccount) {
    const UserState* current = nullptr;
    FacebookFriendsProvider provider([&] { return current; }, model.auth);
    answerAsync("fb_query_friends", "[]");
    EXPECT_EQ(run(provider.query_friend_uids())->value, Value("fb not linked"));
    current = account("42");
    auto none = run(provider.query_friend_uids());
    ASSERT_TRUE(none->success);
    EXPECT_EQ(kestrel::JsonText::compact(none->value), "[]");
    EXPECT_EQ(log.lines.back().text, "got friends array: []");

    // With friends the auth service is asked; this one has no address and refuses.
    answerAsync("fb_query_friends", "[\"7\"]");
    auto asked = run(provider.query_friend_uids());
    EXPECT_FALSE(asked->success);
    EXPECT_EQ(log.lines.back().sender, "friends");

    FacebookManager::InitializeInstance(nullptr);
    EXPECT_EQ(run(provider.query_friend_uids())->value, Value("no fb"));
}

// The stored flag lifts the filter only in a developer build, so the expected list depends on that
// constant. The record is added before the second DeveloperData is built, and the first one is
// used while the flag is absent.
TEST_F(FacebookManagerTest, OnlyApprovedPermissionsAreRequestedUnlessTheDeveloperFlagIsSet) {
    kestrel::testsupport::MemoryRecords records;
    const FacebookAppInfo& app = *FacebookAppInfo::Instance();
    kestrel::DeveloperData plain(records);
    EXPECT_EQ(app.filter_permissions({"email", "user_friends"}, plain),
              std::vector<std::string>{"user_friends"});
    EXPECT_TRUE(app.is_approved("user_friends"));
    EXPECT_FALSE(app.is_approved("email"));
    records.records["developer@/"].emplace_back("fb-dev", "true");
    kestrel::DeveloperData dev(records);
    const std::vector<std::string> all{"email", "user_friends"};
    EXPECT_EQ(app.filter_permissions(all, dev), kestrel::DeveloperData::DeveloperBuild
                                                    ? all
                                                    : std::vector<std::string>{"user_friends"});
}

TEST_F(FacebookManagerTest, SettingsAreCheckedWhenRead) {
    // Entries are counted from 0, so in the list "a", 3 the number is reported as entry 1. The
    // permissions list itself may be left out, as the settings with only an app-id show after the
    // loop.
    for (const auto& [settings, error] : std::vector<std::pair<kestrel::Record, const char*>>{
             {kestrel::Record{}, "facebook settings: \"app-id\" is missing or not a text"},
             {kestrel::Record{{"app-id", 12}},
              "facebook settings: \"app-id\" is missing or not a text"},
             {kestrel::Record{{"app-id", "1"}, {"approved-permissions", "user_friends"}},
              "facebook settings: \"approved-permissions\" is not a list"},
             {kestrel::Record{{"app-id", "1"},
                              {"approved-permissions", kestrel::ValueArray{"a", 3}}},
              "facebook settings: \"approved-permissions\" entry 1 is not a text"},
         }) {
        try {
            FacebookAppInfo::Initialize(settings);
            ADD_FAILURE() << error;
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), error);
        }
    }
    FacebookAppInfo::Initialize(kestrel::Record{{"app-id", "9"}});
    EXPECT_EQ(FacebookAppInfo::Instance()->get_appid(), "9");
}

}  // namespace
}  // namespace match3
