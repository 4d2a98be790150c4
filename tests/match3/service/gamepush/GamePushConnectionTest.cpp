/*
 * Checks the connection to the GamePush page calls by scripting the page's JSON answers and
 * reading the resulting promise, the current profile and the log. The connection is one
 * process-wide object that keeps its profile and its platform promise, so the fixture resets it
 * before and after each test, and the platform test also resets it between cases. An answer has to
 * be scripted before the call that takes it, and frames must run before the outcome is read.
 */
#include "match3/service/gamepush/GamePushConnection.h"

#include <gtest/gtest.h>

#include "../social/PortalPageTest.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserProviderGamePush.h"

namespace match3 {
namespace {

using kestrel::Value;

constexpr const char* kAuth = "gp-auth-fixture";

// The parts are joined without escaping, so the platform and the tag must not hold quotes or
// backslashes.
std::string Player(const std::string& platform, const std::string& tag) {
    return std::string("{\"authInfo\":\"") + kAuth +
           "\",\"projectID\":\"p-1\",\"userID\":\"u-3\",\"platform\":\"" + platform +
           "\",\"platformTag\":\"" + tag + "\",\"avatar\":\"https://a/1\",\"name\":\"Bo\"}";
}

class GamePushConnectionTest : public testing::PortalPageTest {
protected:
    GamePushConnectionTest() {
        Secrets({kAuth});
        GamePushConnection::Instance().resetForTesting();
    }
    // The app info is cleared as well, because isAvailable depends on it and the last test sets
    // it; left in place, it would carry over into later tests.
    ~GamePushConnectionTest() override {
        GamePushConnection::Instance().resetForTesting();
        GamePushAppInfo::SetInstance(nullptr);
    }
    // The name of the page call also picks the method: "gamepush_login_player" goes through
    // login(), any other name through queryProfile(). Wrapping it in std::string compares the text
    // and not the pointers.
    std::shared_ptr<promise_testing::Outcome> ask(const char* call, const std::string& reply) {
        answer(call, reply);
        auto o = watch(std::string(call) == "gamepush_login_player"
                           ? GamePushConnection::Instance().login()
                           : GamePushConnection::Instance().queryProfile());
        run();
        return o;
    }
};

// Golden signatures: tests/tools/portal_auth_golden.py.
TEST_F(GamePushConnectionTest, TheProfileTakesTheSevenFieldsAndItsSignatureBothSeparators) {
    auto o = ask("gamepush_get_player", Player("YANDEX", ""));
    auto p = o->value.objectAs<GamePushProfile>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->projectID, "p-1");
    EXPECT_EQ(p->userID, "u-3");
    EXPECT_EQ(p->authInfo, kAuth);
    EXPECT_EQ(p->platform, "YANDEX");
    EXPECT_EQ(p->platformTag, "");
    EXPECT_EQ(p->avatar, "https://a/1");
    EXPECT_EQ(p->name, "Bo");
    // The signature is platform, tag and auth text joined by colons. An empty tag keeps its place,
    // which gives two colons in a row.
    EXPECT_EQ(p->getAuthSignature(), "YANDEX::gp-auth-fixture");
    // Compares pointers: the current profile is the very object the promise delivered.
    EXPECT_EQ(GamePushConnection::Instance().getCurrentProfile(), p);
    auto tagged = ask("gamepush_login_player", Player("PARTNER", "gp-1"));
    EXPECT_EQ(tagged->value.objectAs<GamePushProfile>()->getAuthSignature(),
              "PARTNER:gp-1:gp-auth-fixture");
    // Every query asks the page; a null answer clears the profile.
    auto none = ask("gamepush_get_player", "null");
    EXPECT_TRUE(none->success);
    EXPECT_TRUE(none->value.isNull());
    EXPECT_FALSE(GamePushConnection::Instance().getCurrentProfile());
    // The first query and the null one make two; the login in between goes through a page call of
    // its own.
    EXPECT_EQ(callsOf("gamepush_get_player"), 2u);
}

TEST_F(GamePushConnectionTest, AnswersOfAnotherShapeFailNamingTheCallAndTheField) {
    // In turn: a text instead of an object, a missing field, and a number where a text is needed.
    // The number 42 is refused and not converted.
    const std::pair<const char*, const char*> cases[] = {
        {"\"x\"", "gamepush_get_player: the page gave no answer object"},
        {"{\"projectID\":\"p\",\"userID\":\"u\"}",
         "gamepush_get_player: the answer has no text \"authInfo\""},
        {"{\"authInfo\":\"a\",\"projectID\":\"p\",\"userID\":42}",
         "gamepush_get_player: the answer has no text \"userID\""},
    };
    for (const auto& [reply, message] : cases) {
        SCOPED_TRACE(reply);
        auto o = ask("gamepush_get_player", reply);
        EXPECT_FALSE(o->success);
        EXPECT_EQ(messageOf(o->value), message);
    }
}

TEST_F(GamePushConnectionTest, ThePlatformIsAskedOnceARun) {
    struct Case {
        const char* answer;
        const char* id;
        const char* line;
    };
    // Type and tag count only together: the second row changes the tag, the third the type, and
    // both fall back to "other".
    const Case cases[] = {
        {"{\"type\":\"PARTNER\",\"tag\":\"gp-1\"}", "pikabu", "Using PIKABU platform"},
        {"{\"type\":\"PARTNER\",\"tag\":\"gp-2\"}", "other", "Using OTHER platform"},
        {"{\"type\":\"YANDEX\",\"tag\":\"gp-1\"}", "other", "Using OTHER platform"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Starts a new run; otherwise the second case would get the first one's kept promise and
        // the page would not be asked.
        GamePushConnection::Instance().resetForTesting();
        log.lines.clear();
        answer("gamepush_get_platform", c.answer);
        auto first = GamePushConnection::Instance().getPlatform();
        auto o = watch(first);
        run();
        // The same promise object comes back, so later callers share the first answer.
        EXPECT_EQ(GamePushConnection::Instance().getPlatform(), first);
        auto platform = o->value.objectAs<GamePushPlatform>();
        ASSERT_TRUE(platform);
        EXPECT_EQ(platform->id, c.id);
        EXPECT_EQ(linesOf("GamePushConnection"), std::vector<std::string>{c.line});
    }
    // One page call for each of the three cases; the second getPlatform in each case added none.
    EXPECT_EQ(callsOf("gamepush_get_platform"), 3u);
    // A failure stays the answer for the run; a null answer is null.
    GamePushConnection::Instance().resetForTesting();
    page.answerLater("gamepush_get_platform");
    auto failed = watch(GamePushConnection::Instance().getPlatform());
    settleLast(false, "\"no sdk\"");
    // Asked after the failure has arrived: it receives the same failure without another page call,
    // which makes 3 + 1 = 4 in all.
    auto again = watch(GamePushConnection::Instance().getPlatform());
    run();
    EXPECT_FALSE(failed->success);
    EXPECT_FALSE(again->success);
    EXPECT_EQ(callsOf("gamepush_get_platform"), 4u);
    GamePushConnection::Instance().resetForTesting();
    answer("gamepush_get_platform", "null");
    auto null = watch(GamePushConnection::Instance().getPlatform());
    run();
    EXPECT_TRUE(null->success);
    EXPECT_TRUE(null->value.isNull());
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(GamePushConnectionTest, AProfileMatchesTheProviderOfItsProjectAndUser) {
    auto p = ask("gamepush_get_player", Player("YANDEX", ""))->value.objectAs<GamePushProfile>();
    ASSERT_TRUE(p);
    // The project and the user must both agree; a row with one of them changed does not match, nor
    // does an account without any provider, which the null stands for.
    const std::pair<std::shared_ptr<const UserProvider>, bool> cases[] = {
        {nullptr, false},
        {std::make_shared<UserProviderGamePush>("p-1", "u-3"), true},
        {std::make_shared<UserProviderGamePush>("p-2", "u-3"), false},
        {std::make_shared<UserProviderGamePush>("p-1", "u-4"), false},
    };
    for (const auto& [provider, matches] : cases) {
        UserInfo info;
        if (provider)
            info.withProvider(provider);
        EXPECT_EQ(p->matchesUserInfo(info), matches);
    }
    // Availability follows the app info: without one it is false, and it turns true once a project
    // id is set, with no page call needed.
    EXPECT_FALSE(GamePushConnection::Instance().isAvailable());
    GamePushAppInfo::Initialize(kestrel::Record{{"project-id", "p-1"}});
    EXPECT_TRUE(GamePushConnection::Instance().isAvailable());
}

}  // namespace
}  // namespace match3
