#include "match3/service/user/UserState.h"

#include <gtest/gtest.h>

#include "FakeUserModel.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/user/UserProviderVK.h"
#include "platform/Platform.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using kestrel::Value;
namespace platform = kestrel::platform;

// A strong random source that hands out fixed bytes, installed for its lifetime.
class FixedBytes : public platform::IRandomSource {
public:
    explicit FixedBytes(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
        previous_ = platform::Platform::install({nullptr, nullptr, nullptr, this});
    }
    ~FixedBytes() override { platform::Platform::install(previous_); }
    double uniform() override { return 0; }
    std::vector<uint8_t> secureBytes(size_t count) override {
        EXPECT_EQ(count, bytes_.size());
        return bytes_;
    }

private:
    std::vector<uint8_t> bytes_;
    platform::Services previous_;
};

// Token texts whose first segment is {"uid": ..., "expires_at": 2000000000}.
constexpr const char* TokenOfU1 = "eyJ1aWQiOiJ1MSIsImV4cGlyZXNfYXQiOjIwMDAwMDAwMDB9.sig";
constexpr const char* TokenOfOther =
    "eyJ1aWQiOiJzb21lb25lLWVsc2UiLCJleHBpcmVzX2F0IjoyMDAwMDAwMDAwfQ==.sig";

Value Json(const std::string& text) {
    return kestrel::JsonParser::parse(text);
}

std::string Text(const Value& value) {
    return kestrel::DeterministicJSON::Stringify(value);
}

TEST(UserStateTest, NewDeviceAccountsMatchTheGoldenKeysAndUids) {
    // From tests/tools/account_uid_golden.py.
    struct Case {
        std::vector<uint8_t> bytes;
        const char* key;
        const char* uid;
    };
    std::vector<uint8_t> counting(32), pattern(32);
    for (int k = 0; k < 32; ++k) {
        counting[k] = static_cast<uint8_t>(k);
        pattern[k] = static_cast<uint8_t>((31 * k + 7) % 256);
    }
    const Case cases[] = {
        {counting, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "4c6a606a90bd84c0402ee2a81783d6e844f28548"},
        {std::vector<uint8_t>(32, 0xff),
         "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
         "c94ef4d05222e95a58f0d4957a0e53338fe48ae0"},
        {pattern, "0726456483a2c1e0ff1e3d5c7b9ab9d8f71635547392b1d0ef0e2d4c6b8aa9c8",
         "77d8714d8cf649aeab60782bea61755d7e8dd17c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        FixedBytes random(c.bytes);
        testing::FakeUserModel model;
        const auto user = UserState::CreateNewUser(model);
        EXPECT_EQ(user->getPKey(), c.key);
        EXPECT_EQ(user->getUID(), c.uid);
        EXPECT_FALSE(user->auth().isRegistered());
        EXPECT_EQ(user->auth().getToken(), nullptr);
        EXPECT_FALSE(user->info.hasProviders());
        EXPECT_TRUE(model.records.saved.empty());
        user->dispose();
    }
}

TEST(UserStateTest, RecordsWithoutUidOrKeyGiveNoAccount) {
    testing::FakeUserModel model;
    for (const char* record :
         {"null", "[]", R"({"pkey":"k"})", R"({"uid":"u1"})", R"({"uid":"u1","pkey":""})",
          R"({"uid":"","pkey":"k"})", R"({"uid":"u1","pkey":null})", R"({"uid":7,"pkey":"k"})"}) {
        SCOPED_TRACE(record);
        EXPECT_EQ(UserState::FromSharedObject(model, Json(record)), nullptr);
    }
    EXPECT_EQ(UserState::FromSharedObject(model, Value()), nullptr);
}

TEST(UserStateTest, StoredTokensAreKeptOnlyWhenTheyParseAndNameTheAccount) {
    struct Case {
        const char* name;
        std::string token;
        bool kept;
        size_t warnings;
    };
    const Case cases[] = {
        {"valid", std::string("\"") + TokenOfU1 + "\"", true, 0},
        {"malformed", "\"not base64!.x\"", false, 0},
        {"null", "null", false, 0},
        {"names another account", std::string("\"") + TokenOfOther + "\"", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::FakeUserModel model;
        testing_support::LogCapture log;
        const auto user = UserState::FromSharedObject(
            model, Json(R"({"uid":"u1","pkey":"key-1","token":)" + c.token +
                        R"(,"info":{"providers":[{"type":"vk","vk_appid":"a","vk_uid":"b"}]}})"));
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->getUID(), "u1");
        EXPECT_EQ(user->getPKey(), "key-1");
        EXPECT_NE(user->info.getVKProvider("a"), nullptr);
        EXPECT_EQ(user->auth().getToken() != nullptr, c.kept);
        EXPECT_EQ(user->auth().isRegistered(), c.kept);
        if (c.kept) {
            EXPECT_EQ(user->auth().getToken()->getPKey(), "key-1");
        }
        EXPECT_EQ(log.at("warning").size(), c.warnings);
        for (const auto& line : log.lines) {
            EXPECT_EQ(line.text.find("eyJ"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("key-1"), std::string::npos) << line.text;
        }
        user->dispose();
    }
}

TEST(UserStateTest, ARecordWithoutInfoHasNoProviders) {
    testing::FakeUserModel model;
    const auto user = UserState::FromSharedObject(model, Json(R"({"uid":"u1","pkey":"k"})"));
    ASSERT_NE(user, nullptr);
    EXPECT_FALSE(user->info.hasProviders());
    user->dispose();
}

TEST(UserStateTest, OnlyTheCurrentAccountWritesItsRecord) {
    testing::FakeUserModel model;
    const auto user = UserState::FromSharedObject(
        model, Json(std::string(R"({"uid":"u1","pkey":"key-1","token":")") + TokenOfU1 + "\"}"));
    ASSERT_NE(user, nullptr);
    UserInfo linked;
    linked.withProvider(std::make_shared<UserProviderVK>("vk-user", "vk-app"));

    user->updateInfo(linked);
    EXPECT_TRUE(model.records.saved.empty());

    user->onRegistered();
    ASSERT_EQ(model.records.saved.size(), 1u);
    EXPECT_EQ(Text(model.records.saved[0]),
              Text(Json(std::string(R"({"uid":"u1","pkey":"key-1","token":")") + TokenOfU1 +
                        R"(","info":{"providers":[{"type":"vk","vk_appid":"vk-app",)"
                        R"("vk_uid":"vk-user"}]}})")));

    user->onUnregistered();
    user->updateInfo(UserInfo());
    EXPECT_EQ(model.records.saved.size(), 1u);

    user->onRegistered();
    user->dispose();
    EXPECT_FALSE(user->isActiveUser());
    user->updateInfo(linked);
    EXPECT_EQ(model.records.saved.size(), 2u);
}

TEST(UserStateTest, ALoginResultOnTheCurrentAccountWritesAfterIdentitiesAndToken) {
    testing::FakeUserModel model;
    const auto user = UserState::FromSharedObject(model, Json(R"({"uid":"u1","pkey":"old"})"));
    ASSERT_NE(user, nullptr);
    user->onRegistered();
    model.records.saved.clear();

    UserInfo linked;
    linked.withProvider(std::make_shared<UserProviderVK>("vk-user", "vk-app"));
    user->updateFromLoginResult(
        LoginResult("u1", "new-key", AuthToken::Parse(TokenOfU1, "new-key"), linked));

    EXPECT_EQ(user->getPKey(), "new-key");
    ASSERT_GE(model.records.saved.size(), 2u);
    EXPECT_TRUE(model.records.saved.front().find("token")->isNull());
    EXPECT_EQ(Text(*model.records.saved.back().find("token")),
              std::string("\"") + TokenOfU1 + "\"");
    EXPECT_EQ(Text(*model.records.saved.back().find("pkey")), "\"new-key\"");
    EXPECT_TRUE(user->auth().isRegistered());
    user->dispose();
}

TEST(UserStateTest, RatingComesFromTheScriptsCutToAnInteger) {
    struct Case {
        const char* name;
        const char* script;
        int64_t rating;
        size_t errors;
    };
    const Case cases[] = {
        {"fraction cut", "model = {mm = {get_rating = function(p) return p.r + 0.75 end}}", 40, 0},
        {"negative fraction cut", "model = {mm = {get_rating = function() return -2.5 end}}", -2,
         0},
        {"raises", "model = {mm = {get_rating = function() error('no rating') end}}", 0, 1},
        {"no model", "model = nil", 0, 1},
        {"no mm", "model = {}", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kestrel::LuaContext lua("test");
        lua.openLibs();
        lua.loadString(std::string("ThePlayer = {r = 40}\n") + c.script);
        lua.call(0, 0);
        testing::FakeUserModel model;
        model.luaState = &lua;
        const auto user = UserState::FromSharedObject(model, Json(R"({"uid":"u1","pkey":"k"})"));
        testing_support::LogCapture log;
        const int top = lua.getTop();
        EXPECT_EQ(user->getRating(), c.rating);
        EXPECT_EQ(lua.getTop(), top);
        EXPECT_EQ(log.at("error").size(), c.errors);
        if (c.errors) {
            EXPECT_NE(log.at("error")[0].text.find("model.mm.get_rating()"), std::string::npos);
        }
        user->dispose();
    }
}

}  // namespace
}  // namespace match3
