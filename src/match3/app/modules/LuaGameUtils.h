#pragma once
// The Lua module "core.game.utils": the host services that belong to no other module. Facts
// about the host (portal, target, skin, version, input and platform abilities), the choice of
// the text locale, the version check and the Android in-app update, links to support, legal and
// community pages, reviews, sharing, feedback, coupon codes and a few passthroughs.
//
// Loading the module registers the method tables of VersionResponse, UpdateInfo and the two
// themes and returns the module table; it sets no global. The waiting functions suspend the
// calling coroutine (luamodule::WaitFor) and resume it with true and the value or false and the
// reason. Functions that need a service this host does not have raise a Lua error naming it.
//
// The addresses, the coupon salt and the coupon digests are build settings (Settings, read
// from the environment configuration). A "developer" coupon exists only in developer builds:
// a code a player types must never unlock developer powers in a release build.
//
// On Android the privacy-options form is AdMob's, and OpenAdMobTestSuite opens the Yandex
// mobile ads debug panel.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "lua/LuaInterfaces.h"

namespace kestrel {
class EnvironmentConfig;
class LuaReference;
}  // namespace kestrel

namespace match3 {

class GemvaleContext;
class HostSession;

class LuaGameUtils : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.game.utils";
    static constexpr double FeedbackTimeoutSeconds = 25;
    static constexpr int CouponIterations = 300;
    static constexpr int CouponBytes = 32;
    // The actions a coupon may stand for, in the order the settings are read.
    static constexpr const char* CouponActions[] = {"developer", "interad", "skiptutorial",
                                                    "shortcut", "yandex_achievement_test"};

    struct Settings {
        std::string telegramSupportUrl;
        std::string telegramChannelUrl;
        std::string vkGroupUrl;
        // Legal links with "%LANG%" for the language.
        std::string eulaUrl;
        std::string privacyUrl;
        std::string androidReleaseUrl;
        // The other game's VK community pages; empty: no promotion on VK.
        std::string valdruneVkUrl;
        std::string valdruneVkMobileUrl;
        // The address the live texts' spreadsheets are exported from; empty: none.
        std::string liveTextsBase;
        // 32 lowercase hexadecimal digits; empty: no coupon matches.
        std::string couponSalt;
        // Action name to its 64-digit digest. Outside developer builds there is no
        // "developer" entry, whatever the settings hold.
        std::map<std::string, std::string> couponDigests;

        static Settings FromEnvironment(const kestrel::EnvironmentConfig& environment);
    };

    static void Configure(Settings settings);
    // Null before Configure.
    static const Settings* Configured();

    explicit LuaGameUtils(GemvaleContext& context) : context_(context) {}
    ~LuaGameUtils() override;

    int load(kestrel::LuaState& lua) override;

    // The locale to start with: the page's own locale (when it answers a non-empty text) or
    // else the page parameter "lc" when the host session holds one; else the first locale
    // that may be selected whose language code begins the system language (its first "_" made
    // "-", lower case), searched in Locale's order; else "en-US".
    static std::string PreferredLocale(const std::optional<std::string>& pageParameter,
                                       const std::optional<std::string>& pageAnswer,
                                       const std::string& systemLanguage);
    // In the locale table and not written right to left.
    static bool IsAllowedLocale(const std::string& id);
    // The version text: with an embedder the build id, "+I14DE", "+EL" and " @ <embedder>";
    // else the build id alone.
    static std::string VersionText(const HostSession& host);
    // The action of the code among the settings' digests, or none.
    static std::optional<std::string> CouponAction(const Settings& settings,
                                                   const std::string& code);
    // The promotion link of the makers' other game, or none.
    static std::optional<std::string> ValdrunePromoLink(const HostSession& host,
                                                        const Settings& settings);

    bool hasUpdateListener() const { return static_cast<bool>(updateListener_); }

private:
    void bindUpdateListener(std::shared_ptr<kestrel::LuaReference> ref);

    GemvaleContext& context_;
    std::shared_ptr<kestrel::LuaReference> updateListener_;
};

}  // namespace match3
