/*
 * Exercises the Yandex login: YandexConnection sends page calls, turns their answers into profiles
 * and keeps the latest one. The application id in a profile comes from the shared YandexAppInfo,
 * so that has to be set before a query. Both are process-wide, which is why the fixture sets them
 * up before a test and clears them afterwards. Unlike Y8Manager, the connection does not answer a
 * query from its kept profile but asks the page again.
 */
#include "match3/service/yandex/YandexConnection.h"

#include <gtest/gtest.h>

#include "../social/PortalPageTest.h"
#include "match3/service/user/UserInfo.h"
#include "match3/service/user/UserProviderYandex.h"
#include "match3/service/yandex/YandexAppInfo.h"

namespace match3 {
namespace {

using kestrel::Value;

constexpr const char* kSignature = "sig.fixture.Yx9";

// fields is the raw JSON text of one or more members; an empty text would leave a trailing comma.
std::string Player(const std::string& fields) {
    return std::string("{\"signature\":\"") + kSignature + "\",\"name\":\"Ann\"," + fields + "}";
}

class YandexConnectionTest : public testing::PortalPageTest {
protected:
    YandexConnectionTest() {
        Secrets({kSignature});
        YandexAppInfo::SetInstance(std::make_unique<YandexAppInfo>("ya-app"));
        YandexConnection::Instance().resetForTesting();
    }
    ~YandexConnectionTest() override {
        YandexAppInfo::SetInstance(nullptr);
        YandexConnection::Instance().resetForTesting();
    }
    // Uses EXPECT because gtest's fatal ASSERT macros cannot be used in a function that returns a
    // value. The result can be null, so callers assert on it before use.
    std::shared_ptr<YandexProfile> query(const std::string& reply) {
        answer("ya_get_player", reply);
        auto o = watch(YandexConnection::Instance().queryProfile());
        run();
        EXPECT_TRUE(o->success) << messageOf(o->value);
        return o->value.objectAs<YandexProfile>();
    }
};

TEST_F(YandexConnectionTest, TheIdsFollowTheUniqueIdAndEveryQueryAsksThePage) {
    // A filled unique_id wins: it becomes the player id, user_id is kept beside it and id is
    // ignored.
    auto both = query(Player("\"unique_id\":\"uq-1\",\"user_id\":\"us-1\",\"id\":\"x\""));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->unique_id, "uq-1");
    EXPECT_EQ(both->user_id, std::optional<std::string>("us-1"));
    EXPECT_EQ(both->get_player_id(), "uq-1");
    EXPECT_EQ(both->app_id, "ya-app");
    EXPECT_EQ(both->name, "Ann");
    EXPECT_EQ(YandexConnection::Instance().getCurrentProfile(), both);
    // An empty unique_id counts as missing. The profile then takes id in its place and drops
    // user_id, though the answer has us-2.
    auto byId = query(Player("\"unique_id\":\"\",\"user_id\":\"us-2\",\"id\":\"id-2\""));
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->user_id, std::nullopt);
    EXPECT_EQ(byId->unique_id, "id-2");
    EXPECT_EQ(byId->get_player_id(), "id-2");
    EXPECT_EQ(callsOf("ya_get_player"), 2u);
    EXPECT_EQ(YandexConnection::Instance().getCurrentProfile(), byId);
}

TEST_F(YandexConnectionTest, ALitePlayerGivesNullAndClearsTheCurrentProfile) {
    // Gives the connection a current profile first, so that its clearing can be seen. The lite
    // answer below has no signature and still succeeds, so a lite player is exempt from that
    // required field.
    ASSERT_TRUE(query(Player("\"id\":\"i\"")));
    answer("ya_login_player", "{\"lite\":true,\"id\":\"i\"}");
    auto o = watch(YandexConnection::Instance().login());
    run();
    ASSERT_TRUE(o->success);
    EXPECT_TRUE(o->value.isNull());
    EXPECT_FALSE(YandexConnection::Instance().getCurrentProfile());
    // A lite flag of another type is no lite flag.
    EXPECT_TRUE(query(Player("\"id\":\"i\",\"lite\":\"yes\"")));
}

// Golden signatures: tests/tools/portal_auth_golden.py.
TEST_F(YandexConnectionTest, TheAuthSignatureCarriesTheExtraIdsOnlyWhenTheyHaveAKey) {
    // Extra ids that are absent, empty or an array leave the signature as it is. An object with a
    // key puts an encoded block between dollar signs before it.
    const std::pair<const char*, const char*> cases[] = {
        {"\"id\":\"i\"", "sig.fixture.Yx9"},
        {"\"id\":\"i\",\"extra_ids\":{}", "sig.fixture.Yx9"},
        {"\"id\":\"i\",\"extra_ids\":[1]", "sig.fixture.Yx9"},
        {"\"id\":\"i\",\"extra_ids\":{\"vk\":\"v-42\",\"ok\":\"\xd0\xbe-7\"}",
         "$eyJ2ayI6InYtNDIiLCJvayI6ItC+LTcifQ==$$sig.fixture.Yx9"},
    };
    for (const auto& [fields, signature] : cases) {
        SCOPED_TRACE(fields);
        auto profile = query(Player(fields));
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->getAuthSignature(), signature);
    }
}

TEST_F(YandexConnectionTest, AnswersWithoutTheObjectOrARequiredFieldFailNamingThem) {
    // id is required here because no unique_id takes its place; the matching test below gets a
    // profile without id.
    const std::pair<const char*, const char*> cases[] = {
        {"null", "ya_get_player: the page gave no answer object"},
        {"{\"signature\":\"s\"}", "ya_get_player: the answer has no text \"id\""},
        {"{\"id\":\"i\",\"signature\":3}", "ya_get_player: the answer has no text \"signature\""},
    };
    for (const auto& [reply, message] : cases) {
        SCOPED_TRACE(reply);
        answer("ya_get_player", reply);
        auto o = watch(YandexConnection::Instance().queryProfile());
        run();
        EXPECT_FALSE(o->success);
        EXPECT_EQ(messageOf(o->value), message);
    }
}

TEST_F(YandexConnectionTest, AProfileMatchesTheProviderOfItsApplicationById) {
    auto profile = query(Player("\"unique_id\":\"uq-1\",\"user_id\":\"us-1\""));
    ASSERT_TRUE(profile);
    struct Case {
        const char* what;
        std::shared_ptr<const UserProvider> provider;
        bool matches;
    };
    // The matching row has no user id, so the application and the unique id are enough.
    const Case cases[] = {
        {"no provider", nullptr, false},
        {"same unique id", std::make_shared<UserProviderYandex>("ya-app", std::nullopt, "uq-1"),
         true},
        {"other application", std::make_shared<UserProviderYandex>("other", std::nullopt, "uq-1"),
         false},
        {"other player", std::make_shared<UserProviderYandex>("ya-app", "us-9", "uq-9"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserInfo info;
        if (c.provider)
            info.withProvider(c.provider);
        EXPECT_EQ(profile->matchesUserInfo(info), c.matches);
    }
}

TEST_F(YandexConnectionTest, AvailabilityReviewsAndTheLink) {
    EXPECT_TRUE(YandexConnection::Instance().isAvailable());
    // The link is returned straight from the call, with no run() in between.
    page.answer("ya_get_valdrune_link", "\"https://valdrune.example/\"");
    EXPECT_EQ(YandexConnection::Instance().getValdruneLink(), "https://valdrune.example/");
    // A failed review is reported in the ya-review log, which is where the test looks for the
    // page's reason.
    page.answerLater("ya_open_review");
    YandexConnection::Instance().openReview();
    settleLast(false, "\"closed\"");
    EXPECT_EQ(linesOf("ya-review"), std::vector<std::string>{"Yandex review failed: closed"});
    YandexAppInfo::SetInstance(nullptr);
    EXPECT_FALSE(YandexConnection::Instance().isAvailable());
    YandexAppInfo::Initialize(kestrel::Record{{"app-id", "ya-2"}});
    EXPECT_EQ(YandexAppInfo::Instance()->app_id, "ya-2");
    EXPECT_THROW(YandexAppInfo::Initialize(kestrel::Record{{"app-id", 5}}), std::exception);
}

}  // namespace
}  // namespace match3
