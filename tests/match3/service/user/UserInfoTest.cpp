/*
 * These tests build UserInfo objects in memory or parse them from JSON, then check their provider
 * lists, the records they write and the answers of their lookups. Lists are compared as type names
 * and records as serialized text, so a mismatch prints readable strings. Parsing can also log
 * warnings and consult the shared YandexAppInfo instance, so tests that depend on either set them
 * up before calling Parse. The last two tests skip UserInfo and check directly how single
 * providers match an app and user ids.
 */
#include "match3/service/user/UserInfo.h"

#include <gtest/gtest.h>

#include "match3/service/user/UserProviderFacebook.h"
#include "match3/service/user/UserProviderGamePush.h"
#include "match3/service/user/UserProviderGoogle.h"
#include "match3/service/user/UserProviderMY.h"
#include "match3/service/user/UserProviderOK.h"
#include "match3/service/user/UserProviderVK.h"
#include "match3/service/user/UserProviderY8.h"
#include "match3/service/user/UserProviderYandex.h"
#include "match3/service/yandex/YandexAppInfo.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using kestrel::Value;

Value Json(const char* text) {
    return kestrel::JsonParser::parse(text);
}

// Comparing this text instead of Value objects lets an expected literal be laid out freely, since
// parsing drops its line breaks and indentation.
std::string Text(const Value& value) {
    return kestrel::DeterministicJSON::Stringify(value);
}

// Keeps list order and repeats, so one equality check on the result covers count, order and kind
// of the providers.
std::vector<std::string> Types(const UserInfo& info) {
    std::vector<std::string> types;
    for (const auto& provider : info.providers)
        types.emplace_back(provider->type());
    return types;
}

// Argument order differs by provider: Yandex and GamePush take the app or project id first, the
// others take the user id first. Each id is unique, so a swapped pair or a value from the wrong
// provider shows up in the written record.
UserInfo AllEight() {
    UserInfo info;
    // The chain's result is discarded and info is returned, so withProvider has to modify info
    // itself for all eight to be present.
    info.withProvider(std::make_shared<UserProviderFacebook>("fb-u", "fb-a"))
        .withProvider(std::make_shared<UserProviderVK>("vk-u", "vk-a"))
        .withProvider(std::make_shared<UserProviderOK>("ok-u", "ok-a"))
        .withProvider(std::make_shared<UserProviderMY>("my-u", "my-a"))
        .withProvider(std::make_shared<UserProviderYandex>("ya-a", "ya-u", std::nullopt))
        .withProvider(std::make_shared<UserProviderY8>("y8-u", "y8-a"))
        .withProvider(std::make_shared<UserProviderGoogle>("g-u", "g-a"))
        .withProvider(std::make_shared<UserProviderGamePush>("gp-p", "gp-u"));
    return info;
}

TEST(UserInfoTest, EveryRowWritesItsRecordAndParsesBackInOrder) {
    const UserInfo info = AllEight();
    const Value written = info.write();
    EXPECT_EQ(Text(written), Text(Json(R"({"providers":[
        {"type":"facebook","fb_appid":"fb-a","fb_uid":"fb-u"},
        {"type":"vk","vk_appid":"vk-a","vk_uid":"vk-u"},
        {"type":"ok","ok_appid":"ok-a","ok_uid":"ok-u"},
        {"type":"my","my_appid":"my-a","my_uid":"my-u"},
        {"type":"yandex","app_id":"ya-a","user_id":"ya-u","unique_id":null},
        {"type":"y8","y8_appid":"y8-a","y8_uid":"y8-u"},
        {"type":"google","google_appid":"g-a","google_uid":"g-u"},
        {"type":"gamepush","project_id":"gp-p","user_id":"gp-u"}]})")));

    // Capture starts before Parse so that the final check can prove all eight types were
    // recognised and the Yandex app id was found without a fallback.
    testing_support::LogCapture log;
    const UserInfo parsed = UserInfo::Parse(written);
    EXPECT_EQ(Types(parsed), Types(info));
    // Type names alone would miss a lost id, so the parsed copy is written again and compared in
    // full, including the null unique_id.
    EXPECT_EQ(Text(parsed.write()), Text(written));
    EXPECT_TRUE(log.lines.empty());
}

TEST(UserInfoTest, NoListGivesNoProviders) {
    // Covers a null record, objects with no list, a list of the wrong type and an array at the top
    // level; each must give an empty result.
    for (const char* record : {"null", "{}", R"({"uid":"x"})", R"({"providers":"vk"})", "[]"}) {
        SCOPED_TRACE(record);
        EXPECT_FALSE(UserInfo::Parse(Json(record)).hasProviders());
    }
    EXPECT_FALSE(UserInfo::Parse(Value()).hasProviders());
}

// Missing, empty and null app ids are treated alike. With a current app configured the entry is
// kept under that app's id, otherwise it is dropped; either way one warning is logged.
TEST(UserInfoTest, YandexWithoutAppIdTakesTheCurrentAppOrIsSkipped) {
    struct Case {
        const char* record;
        bool configured;
        const char* warning;
        std::vector<std::string> types;
    };
    const Case cases[] = {
        {R"({"type":"yandex","user_id":"u"})",
         true,
         "Yandex provider missing app id, assuming current",
         {"yandex", "vk"}},
        {R"({"type":"yandex","app_id":"","user_id":"u"})",
         true,
         "Yandex provider missing app id, assuming current",
         {"yandex", "vk"}},
        {R"({"type":"yandex","user_id":"u"})",
         false,
         "Yandex provider missing app id, skipping",
         {"vk"}},
        {R"({"type":"yandex","app_id":null,"user_id":"u"})",
         false,
         "Yandex provider missing app id, skipping",
         {"vk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Must come before Parse, whose result depends on whether an instance is set at that
        // moment.
        YandexAppInfo::SetInstance(c.configured ? std::make_unique<YandexAppInfo>("current-app")
                                                : nullptr);
        testing_support::LogCapture log;
        // The vk entry after the Yandex one shows that skipping an entry does not end the parsing
        // of the list. In the unconfigured cases the result is therefore vk alone, not an empty
        // list.
        const std::string list = std::string(R"({"providers":[)") + c.record +
                                 R"(,{"type":"vk","vk_appid":"a","vk_uid":"b"}]})";
        const UserInfo info = UserInfo::Parse(Json(list.c_str()));
        EXPECT_EQ(Types(info), c.types);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, "warning");
        EXPECT_EQ(log.lines[0].sender, "auth");
        EXPECT_EQ(log.lines[0].text, c.warning);
        if (c.configured) {
            // Finding the provider under "current-app", which is absent from the record, proves
            // the id came from the instance.
            const UserProviderYandex* yandex = info.getYandexProvider("current-app");
            ASSERT_NE(yandex, nullptr);
            EXPECT_EQ(yandex->user_id, "u");
        }
    }
    // The instance outlives the loop, so it is cleared whichever case the table ends with.
    YandexAppInfo::SetInstance(nullptr);
}

TEST(UserInfoTest, UnknownTypesAreSkippedWithAWarning) {
    testing_support::LogCapture log;
    const UserInfo info = UserInfo::Parse(Json(R"({"providers":[
        {"type":"steam","steam_uid":"1"},
        {"type":"ok","ok_appid":"a","ok_uid":"b"},
        {"uid":"no type"}]})"));
    EXPECT_EQ(Types(info), std::vector<std::string>{"ok"});
    // Stops the test here on a wrong count, because the checks below index into the lines.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, "Unknown user provider steam");
    EXPECT_EQ(log.lines[0].sender, "auth");
    // The third entry has no type, so the message ends after the space with an empty name.
    EXPECT_EQ(log.lines[1].text, "Unknown user provider ");
}

TEST(UserInfoTest, LookupsMatchTheAppWhilePresenceTestsIgnoreIt) {
    UserInfo info;
    info.withProvider(std::make_shared<UserProviderFacebook>("first", "app-1"))
        .withProvider(std::make_shared<UserProviderFacebook>("second", "app-1"))
        .withProvider(std::make_shared<UserProviderGamePush>("project", "player"));

    EXPECT_TRUE(info.hasFacebookProvider());
    EXPECT_EQ(info.getFacebookProvider("app-2"), nullptr);
    ASSERT_NE(info.getFacebookProvider("app-1"), nullptr);
    // Two Facebook providers share app-1, and the lookup returns the one added first.
    EXPECT_EQ(info.getFacebookProvider("app-1")->uid, "first");
    EXPECT_NE(info.getGamePushProvider("project"), nullptr);
    // GamePush is looked up by project id; "player" is its user id and so finds nothing.
    EXPECT_EQ(info.getGamePushProvider("player"), nullptr);
    // A provider of one network never answers another network's lookup.
    EXPECT_EQ(info.getVKProvider("app-1"), nullptr);
    EXPECT_FALSE(info.hasVKProvider());
    EXPECT_FALSE(info.hasOKProvider());
    EXPECT_FALSE(info.hasYandexProvider());
    EXPECT_FALSE(info.hasY8Provider());
    EXPECT_FALSE(info.hasGoogleProvider());
    EXPECT_TRUE(info.hasGamePushProvider());

    const UserInfo eight = AllEight();
    EXPECT_TRUE(eight.hasVKProvider() && eight.hasOKProvider() && eight.hasYandexProvider() &&
                eight.hasY8Provider() && eight.hasGoogleProvider());
    EXPECT_NE(eight.getMYProvider("my-a"), nullptr);
    EXPECT_NE(eight.getOKProvider("ok-a"), nullptr);
    EXPECT_NE(eight.getY8Provider("y8-a"), nullptr);
    EXPECT_NE(eight.getGoogleProvider("g-a"), nullptr);
    // The id y8-a is present, but only on the Y8 provider.
    EXPECT_EQ(eight.getGoogleProvider("y8-a"), nullptr);
}

// The app must match first; after that, one shared id is enough, even across kinds, such as a
// profile's unique id equal to the stored user id. In the "different" row, y is neither q nor u,
// and x is neither q nor u, so nothing links the two.
TEST(UserInfoTest, YandexCompatibility) {
    using Id = std::optional<std::string>;
    struct Case {
        const char* name;
        Id storedUser, storedUnique;
        const char* profileApp;
        Id profileUser, profileUnique;
        bool compatible;
    };
    const Id none;
    const Case cases[] = {
        {"another app never matches", "u", "q", "other", "u", "q", false},
        {"unique id equals stored unique id", "u", "q", "app", "x", "q", true},
        {"unique id equals stored user id", "u", none, "app", "x", "u", true},
        {"stored unique id equals profile user id", none, "q", "app", "q", none, true},
        {"stored user id decides: equal", "u", none, "app", "u", none, true},
        {"stored user id decides: different", "u", "q", "app", "x", "y", false},
        {"stored provider with neither id", none, none, "app", "u", "q", false},
        {"profile without ids", "u", "q", "app", none, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UserProviderYandex stored("app", c.storedUser, c.storedUnique);
        EXPECT_EQ(stored.is_compatible(c.profileApp, c.profileUser, c.profileUnique), c.compatible);
    }
}

TEST(UserInfoTest, OtherCompatibilityTestsCompareBothIds) {
    const UserProviderY8 y8("user", "app");
    const UserProviderGoogle google("user", "app");
    const UserProviderGamePush gamepush("project", "user");
    EXPECT_TRUE(y8.is_compatible("app", "user"));
    EXPECT_FALSE(y8.is_compatible("app", "other"));
    // Y8 and Google are constructed with the user first but compared with the app first, so
    // passing the constructor's order here must fail.
    EXPECT_FALSE(google.is_compatible("user", "app"));
    EXPECT_TRUE(google.is_compatible("app", "user"));
    EXPECT_TRUE(gamepush.isCompatible("project", "user"));
    EXPECT_FALSE(gamepush.isCompatible("other", "user"));
}

}  // namespace
}  // namespace match3
