/*
 * Turns an object of settings into a table of named constants, and answers lookups in it. FromJson
 * parses and hands over to FromSettings, which checks the server override, the required settings,
 * the optional ones and finally unknown names before it puts the first constant, so a bad setting
 * throws and leaves no half-filled configuration. The required settings are driven by the table in
 * Forms, whose checks are mostly built on Run. The address and country helpers at the end read the
 * finished constants and depend on the shapes FromSettings gives them.
 */
#include "app/EnvironmentConfig.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

#include "config/DeveloperData.h"
#include "data/Base64.h"
#include "error/Error.h"
#include "serialize/JsonParser.h"

namespace kestrel {
namespace {

// Every form is checked by a plain scan with a length bound, so a long value costs time in
// proportion to its length and never recursion.
struct SettingForm {
    const char* name;
    bool (*valid)(std::string_view);
    // Completes the error sentence "environment setting 'x' must be ...", so it is a phrase
    // without a capital or a full stop.
    const char* description;
};

// Plain range comparisons do not depend on the C locale, and a byte above 127, negative where char
// is signed, is simply refused.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsAlnum(char c) {
    return IsDigit(c) || IsUpper(c) || (c >= 'a' && c <= 'z');
}
bool IsLowerHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f');
}
bool IsUpperHex(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F');
}

// Between min and max characters, each of them accepted by `ok`.
template <typename Pred>
bool Run(std::string_view s, size_t min, size_t max, Pred ok) {
    // The length is tested first, so an overlong value is refused without reading its characters.
    // Lengths count bytes, so a non-ASCII character takes up more than one.
    if (s.size() < min || s.size() > max)
        return false;
    for (char c : s)
        if (!ok(c))
            return false;
    return true;
}

constexpr std::string_view kSecure = "https://";
// Bounds the whole link, scheme included: SecureLink subtracts the 8 characters of the scheme and
// allows 2040 after it.
constexpr size_t kMaxLink = 2048;
constexpr size_t kMaxHost = 253;
constexpr size_t kMaxClientKey = 256;

// Secure web address: scheme, host and optional port, no path and no trailing "/".
bool SecureBase(std::string_view s) {
    if (!s.starts_with(kSecure))
        return false;
    s.remove_prefix(kSecure.size());
    // The first colon after the scheme divides host from port: "host:8443" gives "host" and
    // "8443". A "/" is neither a host character nor a digit, so a path or a trailing slash fails
    // in either half. Callers rely on that when they append "/api" and the like.
    const size_t colon = s.find(':');
    const auto hostChar = [](char c) { return IsAlnum(c) || c == '.' || c == '-'; };
    if (colon == std::string_view::npos)
        return Run(s, 1, kMaxHost, hostChar);
    return Run(s.substr(0, colon), 1, kMaxHost, hostChar) &&
           Run(s.substr(colon + 1), 1, 5, IsDigit);
}

bool SecureLink(std::string_view s) {
    // Only ASCII white space is refused here; unlike SecureBase, a path and a query may follow the
    // host.
    const auto visible = [](char c) {
        return c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r';
    };
    return s.starts_with(kSecure) &&
           Run(s.substr(kSecure.size()), 1, kMaxLink - kSecure.size(), visible);
}

bool SourceTag(std::string_view s) {
    return Run(s, 1, 64, [](char c) { return IsAlnum(c) || c == '_' || c == '.' || c == '-'; });
}

bool ClientKey(std::string_view s) {
    return Run(s, 1, kMaxClientKey, [](char c) { return c != '\n' && c != '\r'; });
}

// Exactly N characters, each of them accepted by `Ok`.
template <size_t N, bool (*Ok)(char)>
bool Exactly(std::string_view s) {
    return Run(s, N, N, Ok);
}

bool AndroidSheetKey(std::string_view s) {
    return Run(s, 44, 44, [](char c) { return IsAlnum(c) || c == '_'; });
}

// Single capital letters joined by "-", then "-", the account number, "-" and the block
// number: "R-M-100000-1".
bool YandexBlock(std::string_view s) {
    // Bounding the whole text first means the limits of 64 on the two numbers below can never be
    // the ones that decide.
    if (s.size() > 64)
        return false;
    // The text is taken apart from its end, because the number of letters in front varies.
    // "R-M-100000-1" gives block "1", then account "100000", and leaves "R-M". Without a block
    // number, "R-M-100000" would give block "100000" and then fail, as "M" is not an account
    // number.
    const size_t blockDash = s.rfind('-');
    if (blockDash == std::string_view::npos || !Run(s.substr(blockDash + 1), 1, 64, IsDigit))
        return false;
    s = s.substr(0, blockDash);
    const size_t accountDash = s.rfind('-');
    if (accountDash == std::string_view::npos || !Run(s.substr(accountDash + 1), 1, 64, IsDigit))
        return false;
    s = s.substr(0, accountDash);
    // Letters joined by single dashes have an odd length: "R" is 1, "R-M" is 3. An even length
    // means a missing letter or dash, and it also covers the empty prefix. In the loop below, even
    // positions must then hold capitals and odd ones dashes.
    if (s.size() % 2 == 0)
        return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (i % 2 == 0 ? !IsUpper(s[i]) : s[i] != '-')
            return false;
    return true;
}

bool LowerUuid(std::string_view s) {
    if (s.size() != 36)
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        // The dashes separate groups of 8, 4, 4, 4 and 12 digits, which with the four dashes make
        // the 36 characters tested above.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !IsLowerHex(s[i]))
            return false;
    }
    return true;
}

// The VK social service's hash key: 58 printable ASCII characters, space included.
bool SocialHashKey(std::string_view s) {
    return Run(s, 58, 58, [](char c) { return c >= ' ' && c <= '~'; });
}

bool AdMobUnit(std::string_view s) {
    constexpr std::string_view prefix = "ca-app-pub-";
    if (!s.starts_with(prefix))
        return false;
    s.remove_prefix(prefix.size());
    // 27 is 16 digits, the slash and 10 digits. The size must be tested first: it makes s[16] a
    // valid index and keeps substr(17) from throwing on a short text.
    return s.size() == 27 && s[16] == '/' && Exactly<16, IsDigit>(s.substr(0, 16)) &&
           Exactly<10, IsDigit>(s.substr(17));
}

// The required settings, built once on first use. The order of the rows is the order of checking,
// so with several bad settings the error names the first row that fails. FromSettings reads values
// by these names without testing for null, so removing or renaming a row also means changing its
// reader there.
const std::vector<SettingForm>& Forms() {
    static const char* const base = "a secure web address without path or trailing '/'";
    static const char* const link = "a secure web address of at most 2048 characters";
    static const char* const yandex =
        "a letter prefix, the account number and the block number joined by '-'";
    static const char* const admob = "a publisher id of 16 digits, '/' and a 10-digit unit number";
    static const std::vector<SettingForm> forms = {
        {"server_base", SecureBase, base},
        {"legal_site_base", SecureBase, base},
        {"source_tag", SourceTag, "1 to 64 letters, digits, '_', '.' or '-'"},
        {"test_device_hash", Exactly<32, IsUpperHex>, "32 upper-case hexadecimal digits"},
        {"amplitude_api_key", Exactly<32, IsLowerHex>, "32 lower-case hexadecimal digits"},
        {"amplitude_api_base", SecureBase, base},
        {"telegram_channel_url", SecureLink, link},
        {"telegram_support_url", SecureLink, link},
        {"vk_group_link", SecureLink, link},
        {"encryption_key", Exactly<28, IsAlnum>, "28 letters and digits"},
        {"client_key", ClientKey, "one line of 1 to 256 characters"},
        {"updates_android_key", AndroidSheetKey, "44 letters, digits and underscores"},
        // The spreadsheet service whose sheet export tells the Android build's update state.
        {"updates_sheet_host", SecureBase, base},
        {"facebook_app_id", Exactly<15, IsDigit>, "15 digits"},
        {"facebook_client_token", Exactly<32, IsLowerHex>, "32 lower-case hexadecimal digits"},
        {"vk_app_id", Exactly<7, IsDigit>, "7 digits"},
        {"vk_social_hash_key", SocialHashKey, "58 printable ASCII characters"},
        {"ok_app_id", Exactly<12, IsDigit>, "12 digits"},
        {"ok_public_key", Exactly<17, IsUpper>, "17 capital letters"},
        {"yandex_interstitial_block", YandexBlock, yandex},
        {"yandex_rewarded_block", YandexBlock, yandex},
        {"yandex_metrica_id", LowerUuid, "a lower-case hexadecimal UUID"},
        {"admob_interstitial_unit", AdMobUnit, admob},
        {"admob_rewarded_unit", AdMobUnit, admob},
        {"ironsource_app_key", Exactly<8, IsLowerHex>, "8 lower-case hexadecimal digits"},
    };
    return forms;
}

constexpr const char* kPackage = "com.zandol.gemvale";

Value Texts(std::initializer_list<const char*> items) {
    ValueArray out;
    for (const char* s : items)
        out.emplace_back(s);
    return Value(std::move(out));
}

// Wraps an ad unit id in the record shape shared by the Yandex and AdMob constants: {"block-id":
// id}.
Value Unit(const std::string& id) {
    return Value(Record{{"block-id", id}});
}

}  // namespace

const std::vector<std::string>& EnvironmentConfig::RequiredSettings() {
    // Derived from the table, so a row added there is listed here without a second edit.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const SettingForm& f : Forms())
            out.emplace_back(f.name);
        return out;
    }();
    return names;
}

EnvironmentConfig EnvironmentConfig::FromJson(std::string_view json,
                                              const std::optional<std::string>& server) {
    return FromSettings(JsonParser::parse(json), server);
}

// Wider than the check of server_base: besides a secure base it admits plain http on the local
// machine, with an optional port.
bool EnvironmentConfig::IsServerOverride(std::string_view url) {
    if (SecureBase(url))
        return true;
    for (std::string_view loopback : {"http://127.0.0.1", "http://[::1]"}) {
        if (!url.starts_with(loopback))
            continue;
        // What follows the loopback host must be nothing or a port. A longer host that merely
        // begins with the same text leaves a rest that does not start with ":", so it is refused,
        // as is a bare ":" with no digits.
        const std::string_view rest = url.substr(loopback.size());
        return rest.empty() || (rest[0] == ':' && Run(rest.substr(1), 1, 5, IsDigit));
    }
    return false;
}

void EnvironmentConfig::put(std::string name, Value value) {
    constants_.append(std::move(name), std::move(value));
}

EnvironmentConfig EnvironmentConfig::FromSettings(const Value& settings,
                                                  const std::optional<std::string>& server) {
    // An absent override means server_base is used, but an empty text counts as an override and is
    // refused. The settings must still contain a valid server_base even when an override replaces
    // it.
    if (server && !IsServerOverride(*server))
        throw Error("the server address '" + *server +
                    "' must be https, or http on 127.0.0.1 or [::1], without a path");
    if (!settings.isRecord())
        throw Error("environment settings must be a JSON object");
    // Receives only required settings that passed their check. Later code relies on this twice: to
    // read values without a null test, and to tell known names from unknown ones.
    Record s;
    for (const SettingForm& f : Forms()) {
        const Value* v = settings.asRecord()->find(f.name);
        if (!v)
            throw Error(std::string("environment setting '") + f.name + "' is missing");
        // A setting present with a JSON null, or a number in place of a text, is reported here as
        // malformed and not as missing.
        if (!v->isString() || !f.valid(v->asString()))
            throw Error(std::string("environment setting '") + f.name + "' must be " +
                        f.description);
        s.set(f.name, *v);
    }
    // Optional: account uids for which the GameDistribution purchase provider is never used.
    constexpr const char* specialUidsName = "special_uids";
    // Stays empty when the setting is absent; the constant is put either way, so its readers find
    // a list in both cases.
    ValueArray specialUids;
    if (const Value* v = settings.asRecord()->find(specialUidsName)) {
        // One message serves the three ways the list can be wrong: not a list, an entry that is
        // not a text, or an entry of the wrong length.
        const auto malformed = [&] {
            return Error(std::string("environment setting '") + specialUidsName +
                         "' must be a list of texts of 1 to 64 characters");
        };
        if (!v->isArray())
            throw malformed();
        for (const Value& uid : *v->asArray()) {
            // A uid of 64 bytes passes and one of 65 does not. Duplicates are kept, and an empty
            // list is accepted.
            if (!uid.isString() || uid.asString().empty() || uid.asString().size() > 64)
                throw malformed();
            specialUids.push_back(uid);
        }
    }
    // Optional: the public key the runtime hotfix is verified against (Base64 of the 32 bytes
    // of an Ed25519 key); without it no hotfix is accepted.
    constexpr const char* hotfixKeyName = "hotfix_public_key";
    std::string hotfixKey;
    if (const Value* v = settings.asRecord()->find(hotfixKeyName)) {
        bool valid = v->isString();
        if (valid) {
            // An Error from decoding is caught so that the message names the setting, the same as
            // for a text that decodes to the wrong length.
            try {
                valid = Base64::decode(v->asString()).length() == 32;
            } catch (const Error&) {
                valid = false;
            }
        }
        if (!valid)
            throw Error(std::string("environment setting '") + hotfixKeyName +
                        "' must be the Base64 text of a 32-byte key");
        // The constant keeps the Base64 text; the decoded bytes served only the length check.
        hotfixKey = v->asString();
    }
    // Optional: the key of the editor's help document at that service (letters and digits,
    // so it stays one segment of the address).
    constexpr const char* helpKeyName = "editor_help_key";
    std::string helpKey;
    if (const Value* v = settings.asRecord()->find(helpKeyName)) {
        bool valid = v->isString() && !v->asString().empty();
        // The conditional gives the loop an empty text when the value already failed, so asString
        // is not called on something that is not a text. The cast is needed because isalnum is
        // undefined for negative values, which a plain char can hold.
        for (char ch : valid ? v->asString() : std::string())
            valid = valid && std::isalnum(static_cast<unsigned char>(ch));
        if (!valid)
            throw Error(std::string("environment setting '") + helpKeyName +
                        "' must be a text of letters and digits");
        helpKey = v->asString();
    }
    // Optional: the coupon codes' salt (32 lowercase hexadecimal digits) and their digests, an
    // object from action name to 64 lowercase hexadecimal digits. Outside developer builds a
    // "developer" digest is not taken: a typed code must not unlock developer powers there.
    constexpr const char* couponSaltName = "coupon_salt";
    constexpr const char* couponDigestsName = "coupon_digests";
    // Shared by the salt (32 digits) and the digests (64). Capital digits are refused, so "AB"
    // does not stand for "ab".
    const auto lowerHex = [](const Value& v, size_t length) {
        return v.isString() && v.asString().size() == length &&
               v.asString().find_first_not_of("0123456789abcdef") == std::string::npos;
    };
    std::string couponSalt;
    if (const Value* v = settings.asRecord()->find(couponSaltName)) {
        if (!lowerHex(*v, 32))
            throw Error(std::string("environment setting '") + couponSaltName +
                        "' must be 32 lowercase hexadecimal digits");
        couponSalt = v->asString();
    }
    Record couponDigests;
    if (const Value* v = settings.asRecord()->find(couponDigestsName)) {
        // A closed list: a new coupon action must be added here, or settings that carry its digest
        // are rejected as a whole.
        static const std::vector<std::string> actions = {"developer", "interad", "skiptutorial",
                                                         "shortcut", "yandex_achievement_test"};
        if (!v->isRecord())
            throw Error(std::string("environment setting '") + couponDigestsName +
                        "' must be an object of action names and digests");
        for (const auto& [action, digest] : *v->asRecord()) {
            if (std::find(actions.begin(), actions.end(), action) == actions.end())
                throw Error(std::string("environment setting '") + couponDigestsName +
                            "' names the unknown action '" + action + "'");
            if (!lowerHex(digest, 64))
                throw Error(std::string("environment setting '") + couponDigestsName + "' entry '" +
                            action + "' must be 64 lowercase hexadecimal digits");
            // This comes after both checks, so a malformed developer digest is an error in any
            // build. A well-formed one is dropped silently, which lets the same settings object
            // load in developer and other builds alike.
            if (action == "developer" && !DeveloperData::DeveloperBuild)
                continue;
            couponDigests.set(action, digest);
        }
    }
    // Optional: the byte the content's bad-word list is scrambled with, an integer 0 to 255
    // (0 without it: the list is read as it is).
    constexpr const char* badwordsXorName = "badwords_xor";
    double badwordsXor = 0;
    if (const Value* v = settings.asRecord()->find(badwordsXorName)) {
        // The type is tested before the number is read. Comparing with floor refuses fractions
        // such as 3.5 and also NaN, which never equals itself, while infinity passes that test and
        // falls to the upper bound. 0 and 255 are both accepted.
        if (!v->isNumber() || v->asNumber() != std::floor(v->asNumber()) || v->asNumber() < 0 ||
            v->asNumber() > 255)
            throw Error(std::string("environment setting '") + badwordsXorName +
                        "' must be an integer from 0 to 255");
        badwordsXor = v->asNumber();
    }
    // Optional: the fixed end of the daily attempt ids' text, 18 printable ASCII characters.
    constexpr const char* dailySuffixName = "daily_attempt_suffix";
    std::string dailySuffix;
    if (const Value* v = settings.asRecord()->find(dailySuffixName)) {
        bool valid = v->isString() && v->asString().size() == 18;
        // Bytes outside ASCII fail whether char is signed or not: they are either negative or
        // above 0x7e.
        for (char ch : valid ? v->asString() : std::string())
            valid = valid && ch >= 0x20 && ch <= 0x7e;
        if (!valid)
            throw Error(std::string("environment setting '") + dailySuffixName +
                        "' must be 18 printable ASCII characters");
        dailySuffix = v->asString();
    }
    // Optional addresses: the other game's VK community pages (desktop and mobile site), the
    // export address of the developers' live text spreadsheets, the online document
    // service that holds the level editor's help, the Facebook Graph API's base address
    // (the players' Facebook pictures) and the marketing kit the preloader offers on portals.
    const std::vector<std::pair<const char*, const char*>> optionalLinks = {
        {"valdrune_vk_url", "VALDRUNE_VK_URL"},
        {"valdrune_vk_mobile_url", "VALDRUNE_VK_MOBILE_URL"},
        {"live_texts_base", "LIVE_TEXTS_BASE"},
        {"editor_help_base", "EDITOR_HELP_BASE"},
        {"facebook_graph_base", "FACEBOOK_GRAPH_BASE"},
        {"marketing_kit_url", "MARKETING_KIT_URL"}};
    // Pairs the constant's name, not the setting's, with the address. Only addresses that were
    // given are collected, so an absent one leaves no constant at all.
    std::vector<std::pair<std::string, std::string>> links;
    for (const auto& [name, constant] : optionalLinks)
        if (const Value* v = settings.asRecord()->find(name)) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Unlike SecureBase it lets a path through, which addresses of documents and
            // pages need.
            if (!v->isString() || v->asString().rfind("https://", 0) != 0)
                throw Error(std::string("environment setting '") + name +
                            "' must be an https address");
            links.emplace_back(constant, v->asString());
        }
    // Must know the optional names handled above: an optional setting that is read but not listed
    // here would be rejected by the loop below as unknown. Names in optionalLinks are covered
    // without further work.
    const auto isOptional = [&](const std::string& key) {
        if (key == specialUidsName || key == hotfixKeyName || key == helpKeyName ||
            key == couponSaltName || key == couponDigestsName || key == badwordsXorName ||
            key == dailySuffixName)
            return true;
        for (const auto& [name, constant] : optionalLinks)
            if (key == name)
                return true;
        return false;
    };
    // Catches misspelt names, which for an optional setting would otherwise go unnoticed. It runs
    // after the required settings, so a misspelt required name is reported first as missing.
    for (const auto& [key, value] : *settings.asRecord()) {
        (void)value;
        if (!s.has(key) && !isOptional(key))
            throw Error("unknown environment setting '" + key + "'");
    }
    // Valid only for names that have a row in Forms: those are certain to be in s, and the result
    // of find is dereferenced untested.
    auto get = [&](const char* name) { return s.find(name)->asString(); };
    // The override moves the addresses built from serverBase, including the iOS install files, but
    // not the legal site, the analytics service or the store. Neither source can end in "/", so
    // the paths appended below start with exactly one.
    const std::string serverBase = server ? *server : get("server_base");
    const std::string legal = get("legal_site_base");
    const std::string store =
        std::string("https://play.google.com/store/apps/details?id=") + kPackage;

    EnvironmentConfig c;
    c.put("IS_DEBUG", false);
    c.put("STAGE", "release");
    c.put("FULL_APP_PACKAGE", kPackage);
    c.put("TEST_DEVICE_HASH", get("test_device_hash"));
    c.put("MATCHMAKING_URL", serverBase + "/api/matchmaking");
    c.put("REPLAYHOST_URL", serverBase + "/api/replayhost");
    c.put("AUTH_URL", serverBase + "/api/auth");
    c.put("SAVE_URL", serverBase + "/api/save");
    c.put("DEBUG_URL", serverBase + "/api/debug");
    c.put("DAILY_URL", serverBase + "/api/daily");
    c.put("IAP_URL", serverBase + "/api/iap");
    c.put("PUSH_URL", serverBase + "/api/push");
    c.put("USERCONTENT_URL", serverBase + "/api/usercontent");
    c.put("API_URL", serverBase + "/api");
    // The final slash matters: avatarUrl appends the reference directly after it.
    c.put("AVATAR_URL", serverBase + "/api/usercontent/avatars/");
    c.put("AMPLITUDE_API_KEY", get("amplitude_api_key"));
    // The analytics service's address; its client posts to the API path under it.
    c.put("AMPLITUDE_API_BASE", get("amplitude_api_base"));
    c.put("ANALYTICS_ENABLED", true);
    c.put("EXTERNAL_ANALYTICS_RATE", 100);
    c.put("ANDROID_ANALYTICS_RATE", 20);
    c.put("COLOR_CODE", "ff3a7f");
    // %LANG% stays in the constant and is filled in per call, because the locale is not known
    // while the configuration is built.
    c.put("PRIVACY_POLICY_URL", legal + "/%LANG%/privacy");
    c.put("EULA_URL", legal + "/%LANG%/terms");
    c.put("TELEGRAM_CHANNEL_URL", get("telegram_channel_url"));
    c.put("TELEGRAM_SUPPORT_URL", get("telegram_support_url"));
    // The store address already holds a "?", hence the "&". The "=" inside the referrer is escaped
    // as %3D so that it stays part of that parameter's value, and the characters SourceTag admits
    // need no escaping. A tag "site_a" ends the address with "&referrer=utm_source%3Dsite_a".
    c.put("ANDROID_RELEASE_URL", store + "&referrer=utm_source%3D" + get("source_tag"));
    c.put("ANDROID_EMBED", "googleplay");
    c.put("ENCRYPTION_KEY", get("encryption_key"));
    c.put("REVIEW_PACKAGE", kPackage);
    c.put("SUPPORT_LINK_ID", "link.support");
    c.put("VK_GROUP_LINK", get("vk_group_link"));
    c.put("ALLOW_NATIVE_LOGS", false);
    c.put("CLIENT_KEY", get("client_key"));
    c.put("FILE_PROVIDER_AUTHORITY", std::string(kPackage) + ".file_provider");
    c.put("RUNTIME_CONFIG_URL", serverBase + "/runtime-config.json");
    // The two entries have different shapes, told apart by "type": Android names a sheet by host
    // and key, while iOS compares a build id served by the game's own server.
    c.put("UPDATES_CONFIG",
          Record{{"android_app", Record{{"host", get("updates_sheet_host")},
                                        {"key", get("updates_android_key")},
                                        {"sheet", "android"},
                                        {"install", store},
                                        {"type", "version-googledrive"}}},
                 {"ios_app", Record{{"base-url", serverBase},
                                    {"url", serverBase + "/install/dist/build.id"},
                                    {"install", serverBase + "/install/install-ios.html"},
                                    {"manifest", serverBase + "/install/get-ios-app.manifest"},
                                    {"ipa", serverBase + "/install/dist/gemvale.ipa"},
                                    {"type", "version-id"}}}});
    c.put("FACEBOOK_APP", Record{{"app-id", get("facebook_app_id")},
                                 {"client-token", get("facebook_client_token")},
                                 {"approved-permissions", Texts({"user_friends"})}});
    c.put("VK_APP", Record{{"app-id", get("vk_app_id")}, {"test-mode", false}});
    // Mixed into the hash of every progress record sent to the VK social service.
    c.put("VK_SOCIAL_HASH_KEY", get("vk_social_hash_key"));
    c.put("OK_APP", Record{{"app-id", get("ok_app_id")}, {"public-key", get("ok_public_key")}});
    const Value interstitial = Unit(get("yandex_interstitial_block"));
    const Value rewarded = Unit(get("yandex_rewarded_block"));
    // Both the "main" and "lite" places use the same unit, so one setting per ad kind fills two
    // entries.
    c.put("YANDEX_MOBILE",
          Record{{"ads",
                  Record{{"interstitial", Record{{"main", interstitial}, {"lite", interstitial}}},
                         {"rewarded", Record{{"main", rewarded}, {"lite", rewarded}}}}},
                 {"metrica_id", get("yandex_metrica_id")}});
    // admobServes looks up "countries" in this record and compares its texts exactly, so the name,
    // the list shape and the lower case must stay in step with it.
    c.put("ADMOB_CONFIG",
          Record{{"countries",
                  Texts({"us", "de", "gb", "fr", "it", "es", "ca", "pl", "au", "nl", "be", "se",
                         "cz", "pt", "at", "ch", "dk", "fi", "no", "ie", "nz", "si", "is", "ge"})},
                 {"ads",
                  Record{{"interstitial", Record{{"main", Unit(get("admob_interstitial_unit"))}}},
                         {"rewarded", Record{{"main", Unit(get("admob_rewarded_unit"))}}}}}});
    c.put("IRONSOURCE_ANDROID", Record{{"app-id", get("ironsource_app_key")}});
    // The list is moved out, so specialUids must not be read after this line; the same holds for
    // couponDigests below.
    c.put("SPECIAL_UIDS", Value(std::move(specialUids)));
    c.put("HOTFIX_PUBLIC_KEY", hotfixKey);
    c.put("COUPON_SALT", couponSalt);
    c.put("COUPON_DIGESTS", Value(std::move(couponDigests)));
    c.put("BADWORDS_XOR", badwordsXor);
    for (auto& [constant, link] : links)
        c.put(constant, link);
    // Left out entirely when not given, like the suffix below and the optional links. For such a
    // name get returns a default Value, while text throws.
    if (!helpKey.empty())
        c.put("EDITOR_HELP_KEY", helpKey);
    if (!dailySuffix.empty())
        c.put("DAILY_ATTEMPT_SUFFIX", dailySuffix);
    return c;
}

// Returns a copy, and a default Value for an unknown name. It suits optional constants and those
// that are not texts.
Value EnvironmentConfig::get(std::string_view name) const {
    const Value* v = constants_.find(name);
    return v ? *v : Value();
}

// The strict counterpart of get: an unknown name and a constant of another type throw alike.
// text("IS_DEBUG") throws because that constant is a boolean.
std::string EnvironmentConfig::text(std::string_view name) const {
    const Value* v = constants_.find(name);
    if (!v || !v->isString())
        throw Error("environment constant '" + std::string(name) + "' is not a text");
    return v->asString();
}

std::vector<std::string> EnvironmentConfig::names() const {
    std::vector<std::string> out;
    for (const auto& [key, value] : constants_) {
        (void)value;
        out.push_back(key);
    }
    return out;
}

// Matches whole locale names only, so "ru" alone and "de-AT" both fall back to "en".
std::string EnvironmentConfig::LanguageOf(std::string_view locale) {
    if (locale == "ru-RU")
        return "ru";
    if (locale == "de-DE")
        return "de";
    return "en";
}

namespace {
// Works on its own copy, so the stored constant keeps its marker for the next locale. For "de-DE",
// "/%LANG%/privacy" becomes "/de/privacy". Only the first marker is replaced, and a link without
// one comes back unchanged; the npos test is needed because replace would throw at that position.
std::string WithLanguage(std::string link, std::string_view locale) {
    const std::string marker = "%LANG%";
    size_t at = link.find(marker);
    if (at != std::string::npos)
        link.replace(at, marker.size(), EnvironmentConfig::LanguageOf(locale));
    return link;
}
}  // namespace

std::string EnvironmentConfig::privacyPolicyUrl(std::string_view locale) const {
    return WithLanguage(text("PRIVACY_POLICY_URL"), locale);
}

std::string EnvironmentConfig::eulaUrl(std::string_view locale) const {
    return WithLanguage(text("EULA_URL"), locale);
}

// The reference is appended as it stands, with no separator or escaping, so it must already be in
// the form the address needs.
std::string EnvironmentConfig::avatarUrl(std::string_view reference) const {
    return text("AVATAR_URL") + std::string(reference);
}

// Needs a configuration filled by FromSettings, as the record and its list are dereferenced
// untested. The comparison is exact: "de" is found, "DE" is not.
bool EnvironmentConfig::admobServes(std::string_view country) const {
    // The copy must have a name: the loop walks a list inside it, and an unnamed result would be
    // destroyed before the first step.
    const Value admob = get("ADMOB_CONFIG");
    for (const Value& c : *admob.asRecord()->find("countries")->asArray())
        if (c.asString() == country)
            return true;
    return false;
}

}  // namespace kestrel
