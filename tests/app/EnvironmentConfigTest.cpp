/*
 * Builds the environment configuration from a settings record and checks the constants that come
 * out and the errors that bad settings raise. Tests start from one settings file. Some pass its
 * text straight to FromJson, with or without a server override, while others parse it, change one
 * key and call FromSettings. Validation happens while the configuration is built, so a refused
 * setting shows as an Error from the factory call and not from a later read.
 */
#include "app/EnvironmentConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "error/Error.h"
#include "serialize/JsonParser.h"

namespace kestrel {
namespace {

// Reads the file anew on every call. A file that cannot be opened raises nothing here and yields
// empty text, so such a problem appears only in the code that uses the result.
std::string SettingsText() {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/env/settings.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The command line's server address replaces the record's in every game-server address; a
// plain http address off the loopback, a path or a trailing '/' are refused before any use.
TEST(EnvironmentConfigTest, AServerOverrideReplacesTheBaseOfEveryServiceAddress) {
    struct Case {
        const char* server;
        // The expected address, or null when the server must be refused.
        const char* matchMaking;
    } const cases[] = {
        {"http://127.0.0.1:8123", "http://127.0.0.1:8123/api/matchmaking"},
        {"http://[::1]:9", "http://[::1]:9/api/matchmaking"},
        {"https://other.example.test", "https://other.example.test/api/matchmaking"},
        {"http://127.0.0.1", "http://127.0.0.1/api/matchmaking"},
        {"http://game.example.test", nullptr},
        {"http://127.0.0.1.example.test", nullptr},
        {"http://127.0.0.1:8123/api", nullptr},
        {"https://other.example.test/", nullptr},
        {"ftp://127.0.0.1", nullptr},
    };
    // Plain http is accepted for the two loopback hosts only, with or without a port. The host is
    // compared as a whole: "127.0.0.1.example.test" begins like the loopback address and is still
    // refused. A lone trailing '/' counts as a path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        if (!c.matchMaking) {
            try {
                EnvironmentConfig::FromJson(SettingsText(), std::string(c.server));
                ADD_FAILURE() << "accepted";
            } catch (const Error& e) {
                // Every refusal has the same text with the address quoted in it, whichever part of
                // the rule was broken.
                EXPECT_EQ(std::string(e.what()),
                          std::string("the server address '") + c.server +
                              "' must be https, or http on 127.0.0.1 or [::1], without a path");
            }
            continue;
        }
        const EnvironmentConfig config =
            EnvironmentConfig::FromJson(SettingsText(), std::string(c.server));
        EXPECT_EQ(config.text("MATCHMAKING_URL"), c.matchMaking);
        // Checked beside the matchmaking address to show that the override reaches the other
        // services too, each keeping its own path.
        EXPECT_EQ(config.text("REPLAYHOST_URL"), std::string(c.server) + "/api/replayhost");
        EXPECT_EQ(config.text("AUTH_URL"), std::string(c.server) + "/api/auth");
    }
}

TEST(EnvironmentConfigTest, AddressesAreBuiltFromTheSettings) {
    // Without an override the base comes from the record's server_base.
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
    // The order of the names is fixed, and the count covers every constant. Adding or removing a
    // constant means changing these lines as well.
    EXPECT_EQ(c.names().front(), "IS_DEBUG");
    EXPECT_EQ(c.names().back(), "BADWORDS_XOR");
    EXPECT_EQ(c.names().size(), 48u);
    EXPECT_EQ(c.get("BADWORDS_XOR"), Value(0)) << "the bad words read as they are without it";
    EXPECT_EQ(c.text("HOTFIX_PUBLIC_KEY"), "") << "no hotfix key unless the build sets one";
    EXPECT_EQ(c.text("COUPON_SALT"), "") << "no coupon matches unless the build sets them";
    EXPECT_TRUE(c.get("COUPON_DIGESTS").asRecord()->empty());
    EXPECT_TRUE(c.get("VALDRUNE_VK_URL").isUndefined());
    EXPECT_EQ(c.text("AMPLITUDE_API_BASE"), "https://analytics.example.test");
    EXPECT_EQ(c.text("VK_SOCIAL_HASH_KEY"),
              "fixture-social-hash-key: not a secret of any build 0123456");
    // An unknown name reads as undefined and raises nothing, so a misspelt name in calling code is
    // not reported here.
    EXPECT_TRUE(c.get("NO_SUCH_CONSTANT").isUndefined());
}

TEST(EnvironmentConfigTest, LegalLinksTakeTheLocaleLanguage) {
    EnvironmentConfig c = EnvironmentConfig::FromJson(SettingsText());
    // Only the language part of the locale goes into the path: "de-DE" gives "de". French has no
    // page of its own and falls back to "en".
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
        // The whole message is compared, so each row also checks that the error names the setting
        // at fault.
        std::string error;
    };
    // Several rows are wrong in one respect only. The app id 1000000 has seven digits but is a
    // number, not text. The hash key ending in a line break has the required 58 characters, one of
    // them not printable. The public key of 43 letters and a '*' has the right length of 44 but a
    // character outside Base64. The suffixes are one of 17 characters and one of 18 that contains
    // a tab.
    const Case cases[] = {
        {"amplitude_api_key", Value(), "environment setting 'amplitude_api_key' is missing"},
        {"server_base", "https://game.example.test/",
         "environment setting 'server_base' must be a secure web address without path or "
         "trailing '/'"},
        {"server_base", "http://game.example.test",
         "environment setting 'server_base' must be a secure web address without path or "
         "trailing '/'"},
        {"amplitude_api_base", "http://analytics.example.test",
         "environment setting 'amplitude_api_base' must be a secure web address without path "
         "or trailing '/'"},
        {"encryption_key", "short",
         "environment setting 'encryption_key' must be 28 letters and digits"},
        {"vk_app_id", 1000000, "environment setting 'vk_app_id' must be 7 digits"},
        {"vk_social_hash_key", "fixture-social-hash-key: one short",
         "environment setting 'vk_social_hash_key' must be 58 printable ASCII characters"},
        {"vk_social_hash_key", "fixture-social-hash-key: not a secret of any build 012345\n",
         "environment setting 'vk_social_hash_key' must be 58 printable ASCII characters"},
        {"extra_key", "x", "unknown environment setting 'extra_key'"},
        {"hotfix_public_key", "AAAA",
         "environment setting 'hotfix_public_key' must be the Base64 text of a 32-byte key"},
        {"hotfix_public_key", std::string(43, 'A') + "*",
         "environment setting 'hotfix_public_key' must be the Base64 text of a 32-byte key"},
        {"hotfix_public_key", 32,
         "environment setting 'hotfix_public_key' must be the Base64 text of a 32-byte key"},
        {"badwords_xor", 256,
         "environment setting 'badwords_xor' must be an integer from 0 to 255"},
        {"badwords_xor", 1.5,
         "environment setting 'badwords_xor' must be an integer from 0 to 255"},
        {"badwords_xor", "7",
         "environment setting 'badwords_xor' must be an integer from 0 to 255"},
        {"daily_attempt_suffix", "seventeen chars..",
         "environment setting 'daily_attempt_suffix' must be 18 printable ASCII characters"},
        {"daily_attempt_suffix", "eighteen chars..\t.",
         "environment setting 'daily_attempt_suffix' must be 18 printable ASCII characters"},
    };
    for (const Case& k : cases) {
        // Parsed again for each case, so that a key changed or removed by one case does not carry
        // over into the next.
        Value settings = JsonParser::parse(SettingsText());
        // Undefined stands for removal, so these rows cannot express a key that is present with an
        // undefined value.
        if (k.value.isUndefined())
            settings.asRecord()->remove(k.key);
        else
            settings.asRecord()->set(k.key, k.value);
        try {
            EnvironmentConfig::FromSettings(settings);
            ADD_FAILURE() << k.key;
        } catch (const Error& e) {
            // The factory raises one error for the setting at fault, so a case should break a
            // single setting to keep its expected message certain.
            EXPECT_EQ(std::string(e.what()), k.error);
        }
    }
}

TEST(EnvironmentConfigTest, TheBadWordsByteIsTakenAsGiven) {
    Value settings = JsonParser::parse(SettingsText());
    // Inside the accepted range of 0 to 255, so the number has to come back unchanged.
    settings.asRecord()->set("badwords_xor", 0x5a);
    EXPECT_EQ(EnvironmentConfig::FromSettings(settings).get("BADWORDS_XOR"), Value(0x5a));
}

TEST(EnvironmentConfigTest, TheDailyAttemptSuffixIsTakenOnlyWhenSet) {
    Value settings = JsonParser::parse(SettingsText());
    // Leaving the suffix out is not an error. The constant then reads as undefined.
    EXPECT_TRUE(
        EnvironmentConfig::FromSettings(settings).get("DAILY_ATTEMPT_SUFFIX").isUndefined());
    // Exactly 18 characters, the only length the check accepts.
    settings.asRecord()->set("daily_attempt_suffix", "fixture suffix 18!");
    EXPECT_EQ(EnvironmentConfig::FromSettings(settings).text("DAILY_ATTEMPT_SUFFIX"),
              "fixture suffix 18!");
}

TEST(EnvironmentConfigTest, AHotfixKeyIsTakenAsGiven) {
    Value settings = JsonParser::parse(SettingsText());
    // 44 Base64 characters with one '=' decode to 44 / 4 * 3 - 1 = 32 bytes, the size the check
    // demands. The configuration keeps the text itself, not the decoded bytes.
    const std::string key = "11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=";
    settings.asRecord()->set("hotfix_public_key", key);
    EXPECT_EQ(EnvironmentConfig::FromSettings(settings).text("HOTFIX_PUBLIC_KEY"), key);
}

// Each form at and just past its edges; a 30000-character key is refused with the record's
// error (a backtracking check of it once overflowed the stack).
TEST(EnvironmentConfigTest, SettingFormsAcceptTheirShapeAndRefuseTheRest) {
    struct Case {
        const char* key;
        std::string value;
        // False means that the record must be refused with the message for this key, not merely
        // with some error.
        bool accepted;
    };
    const Case cases[] = {
        {"server_base", "https://a-b.example:8443", true},
        {"server_base", "https://a.example:", false},
        {"server_base", "https://a.example:123456", false},
        {"server_base", "https://", false},
        {"server_base", "https://a:1:2", false},
        {"telegram_channel_url", "https://t.example/c?x=1", true},
        {"telegram_channel_url", "https://t.example/a b", false},
        {"telegram_channel_url", "https://t.example/" + std::string(2048 - 18, 'c'), true},
        {"telegram_channel_url", "https://t.example/" + std::string(2048 - 17, 'c'), false},
        {"client_key", std::string(256, 'k'), true},
        {"client_key", std::string(257, 'k'), false},
        {"client_key", std::string(30000, 'k'), false},
        {"client_key", "", false},
        {"client_key", "two\nlines", false},
        {"client_key", "a b=c\t\xC3\xA9", true},
        {"source_tag", "a.b-c_1", true},
        {"source_tag", "a b", false},
        {"yandex_rewarded_block", "R-1-2", true},
        {"yandex_rewarded_block", "R-M-A-100000-2", true},
        {"yandex_rewarded_block", "R-M-100000", false},
        {"yandex_rewarded_block", "RM-100000-2", false},
        {"yandex_rewarded_block", "R--100000-2", false},
        {"yandex_rewarded_block", "-100000-2", false},
        {"yandex_rewarded_block", "R-M-100000-", false},
        {"yandex_metrica_id", "0123abcd-0000-4000-8000-00000000000f", true},
        {"yandex_metrica_id", "0123ABCD-0000-4000-8000-00000000000f", false},
        {"yandex_metrica_id", "0123abcd00000-4000-8000-00000000000f", false},
        {"admob_rewarded_unit", "ca-app-pub-1234567890123456/1234567890", true},
        {"admob_rewarded_unit", "ca-app-pub-1234567890123456/123456789", false},
        {"admob_rewarded_unit", "ca-app-pub-123456789012345/12345678901", false},
        {"test_device_hash", "0123456789ABCDEF0123456789ABCDEf", false},
        {"ok_public_key", "ABCDEFGHIJKLMNOPQ", true},
        {"ok_public_key", "ABCDEFGHIJKLMNOP", false},
    };
    for (const Case& k : cases) {
        Value settings = JsonParser::parse(SettingsText());
        // Replaces the value in a fresh copy of the valid record, so the key under test is the
        // only difference from settings that are accepted.
        settings.asRecord()->set(k.key, k.value);
        // Stays empty when nothing is raised, so one variable covers both the accepted and the
        // refused rows.
        std::string error;
        try {
            EnvironmentConfig::FromSettings(settings);
        } catch (const Error& e) {
            error = e.what();
        }
        // Only the start of the message is compared: it proves that the right setting was refused
        // for its form, while the wording of each rule stays out of the table.
        const std::string prefix = std::string("environment setting '") + k.key + "' must be ";
        // Searching backwards from position 0 can match only at the start, so the result 0 means
        // that the message begins with the prefix. The value is cut to 40 characters to keep a
        // failure on a long key readable.
        if (k.accepted)
            EXPECT_EQ(error, "") << k.key << " " << k.value.substr(0, 40);
        else
            EXPECT_EQ(error.rfind(prefix, 0), 0u) << k.key << " " << k.value.substr(0, 40);
    }
    // The table has already shown that the long key is refused. This repeats it to compare the
    // complete message, which has to be the ordinary one for the setting's form.
    Value settings = JsonParser::parse(SettingsText());
    settings.asRecord()->set("client_key", std::string(30000, 'k'));
    try {
        EnvironmentConfig::FromSettings(settings);
        ADD_FAILURE() << "a 30000-character client key was accepted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "environment setting 'client_key' must be one line of 1 to 256 characters");
    }
}

}  // namespace
}  // namespace kestrel
