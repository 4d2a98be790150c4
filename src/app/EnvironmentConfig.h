#pragma once
// The build's constants: build stage, package ids, the game server's service addresses, the
// analytics switch and rates, the legal, community and store links, the update sources of the
// app builds and the settings of the social and advertisement networks. Nothing writes them
// at run time.
//
// Addresses, account ids and every key come from the build's settings record (a JSON object
// the build supplies, never literals in this source); the fixed texts of the system are
// constants here. Reading the settings checks the form of each value and names the setting
// that is missing or malformed. The constant names are those the readers use. Two settings
// are optional: "special_uids", the account uids for which the GameDistribution purchase
// provider is never used (SPECIAL_UIDS, empty without it), and "hotfix_public_key", the
// Base64 text of the Ed25519 key runtime hotfixes are verified against (HOTFIX_PUBLIC_KEY,
// empty without it: no hotfix is then accepted). Further optional settings: "coupon_salt" and
// "coupon_digests" (COUPON_SALT, COUPON_DIGESTS: the coupon codes' salt and an object of
// action names and digests; empty without them, so no code matches; a "developer" digest only
// in developer builds), "valdrune_vk_url" and "valdrune_vk_mobile_url" (VALDRUNE_VK_URL,
// VALDRUNE_VK_MOBILE_URL: the other game's VK pages), "live_texts_base" (LIVE_TEXTS_BASE),
// "editor_help_base" and "editor_help_key" (EDITOR_HELP_BASE, an https address, and
// EDITOR_HELP_KEY, letters and digits: where the level editor's help document lives),
// "facebook_graph_base" (FACEBOOK_GRAPH_BASE, an https address: the Graph API the players'
// Facebook pictures come from; without it none is fetched), "marketing_kit_url"
// (MARKETING_KIT_URL, an https address: the marketing kit the preloader offers on portal pages;
// without it none is offered) and
// "badwords_xor" (BADWORDS_XOR: the byte the content's bad-word list is scrambled with, 0
// without it) and "daily_attempt_suffix" (DAILY_ATTEMPT_SUFFIX, only when set: the 18
// printable ASCII characters that end the text of every daily attempt id; without it no daily
// record is submitted).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Value.h"

namespace kestrel {

class EnvironmentConfig {
public:
    // The settings that must be present, each a text.
    static const std::vector<std::string>& RequiredSettings();

    // Reads the settings record; raises kestrel::Error "environment setting '<name>' ..." for
    // a missing or malformed value. `server`, when given, replaces the record's "server_base"
    // in every game-server address: an https base as "server_base" takes it, or an http one
    // on 127.0.0.1 or [::1] (where test servers run); anything else raises.
    static EnvironmentConfig FromSettings(const Value& settings,
                                          const std::optional<std::string>& server = {});
    // The same from JSON text.
    static EnvironmentConfig FromJson(std::string_view json,
                                      const std::optional<std::string>& server = {});
    // Whether the address may replace "server_base" (see FromSettings).
    static bool IsServerOverride(std::string_view url);

    // A constant by name: texts, flags, numbers, lists and records; undefined for an unknown
    // name.
    Value get(std::string_view name) const;
    std::string text(std::string_view name) const;
    // Every constant name, in the order of the table of constants.
    std::vector<std::string> names() const;

    // The legal links with %LANG% replaced by the language of the locale ("ru" for "ru-RU",
    // "de" for "de-DE", "en" otherwise).
    std::string privacyPolicyUrl(std::string_view locale) const;
    std::string eulaUrl(std::string_view locale) const;
    static std::string LanguageOf(std::string_view locale);
    // AVATAR_URL followed by the reference, no separator added.
    std::string avatarUrl(std::string_view reference) const;
    // Whether the AdMob provider serves a player of this two-letter country code.
    bool admobServes(std::string_view country) const;

private:
    EnvironmentConfig() = default;
    void put(std::string name, Value value);

    Record constants_;
};

}  // namespace kestrel
