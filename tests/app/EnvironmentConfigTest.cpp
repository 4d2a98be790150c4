#include "app/EnvironmentConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "error/Error.h"
#include "serialize/JsonParser.h"

namespace kestrel {
namespace {

std::string SettingsText() {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/env/settings.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(EnvironmentConfigTest, AddressesAreBuiltFromTheSettings) {
    EnvironmentConfig c = EnvironmentConfig::FromJson(SettingsText());
    EXPECT_EQ(c.text("MATCHMAKING_URL"), "https://game.example.test/api/matchmaking");
    EXPECT_EQ(c.text("AVATAR_URL"), "https://game.example.test/api/usercontent/avatars/");
    EXPECT_EQ(c.text("STAGE"), "release");
    EXPECT_EQ(c.text("ANDROID_RELEASE_URL"),
              "https://play.google.com/store/apps/details?id=com.zandol.gemvale"
              "&referrer=utm_source%3Dtest_build");
    EXPECT_EQ(c.text("ENCRYPTION_KEY"), "TestKeyTestKeyTestKeyTestKey");
    Value ios = *c.get("UPDATES_CONFIG").asRecord()->find("ios_app");
    EXPECT_EQ(ios.asRecord()->find("url")->asString(),
              "https://game.example.test/install/dist/build.id");
    EXPECT_EQ(c.names().front(), "IS_DEBUG");
    EXPECT_EQ(c.names().back(), "SPECIAL_UIDS");
    EXPECT_EQ(c.names().size(), 42u);
    EXPECT_TRUE(c.get("NO_SUCH_CONSTANT").isUndefined());
}

TEST(EnvironmentConfigTest, LegalLinksTakeTheLocaleLanguage) {
    EnvironmentConfig c = EnvironmentConfig::FromJson(SettingsText());
    EXPECT_EQ(c.privacyPolicyUrl("de-DE"), "https://legal.example.test:8443/de/privacy");
    EXPECT_EQ(c.privacyPolicyUrl("fr-FR"), "https://legal.example.test:8443/en/privacy");
    EXPECT_EQ(c.eulaUrl("ru-RU"), "https://legal.example.test:8443/ru/terms");
    EXPECT_EQ(c.avatarUrl("r42"), "https://game.example.test/api/usercontent/avatars/r42");
    EXPECT_FALSE(c.admobServes("ru"));
    EXPECT_TRUE(c.admobServes("gb"));
}

TEST(EnvironmentConfigTest, MissingOrMalformedSettingsAreNamed) {
    struct Case {
        const char* key;
        Value value;  // undefined: removed
        std::string error;
    };
    const Case cases[] = {
        {"amplitude_api_key", Value(), "environment setting 'amplitude_api_key' is missing"},
        {"server_base", "https://game.example.test/",
         "environment setting 'server_base' must be a secure web address without path or "
         "trailing '/'"},
        {"server_base", "http://game.example.test",
         "environment setting 'server_base' must be a secure web address without path or "
         "trailing '/'"},
        {"encryption_key", "short",
         "environment setting 'encryption_key' must be 28 letters and digits"},
        {"vk_app_id", 1000000, "environment setting 'vk_app_id' must be 7 digits"},
        {"extra_key", "x", "unknown environment setting 'extra_key'"},
    };
    for (const Case& k : cases) {
        Value settings = JsonParser::parse(SettingsText());
        if (k.value.isUndefined())
            settings.asRecord()->remove(k.key);
        else
            settings.asRecord()->set(k.key, k.value);
        try {
            EnvironmentConfig::FromSettings(settings);
            ADD_FAILURE() << k.key;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), k.error);
        }
    }
}

}  // namespace
}  // namespace kestrel
