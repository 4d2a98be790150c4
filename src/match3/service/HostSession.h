#pragma once
// The process-wide record of where this run of the game is hosted: the target, the portal or
// store, the skin, the locale the page asks for and the web build's content addresses.
//
// Embed fills it once at start-up, after the log handlers and before the framework. Inside a
// web page it creates the page bridge (JSApi and JSHost over the platform's page), copies the
// page's GPU and image-loader switches, reads the page parameters and installs the page's
// analytics sink and pixel; in the applications it takes the target and the store from the
// operating system (on Android the build constant ANDROID_EMBED names the store). Both end in
// the same way: a non-empty developer flag "skin" replaces the skin, and the start-up theme
// selection chooses the themes of the skin.
//
// Log lines (sender "host" unless named): info "Hosted on ..." for the portal the page
// parameter "embed" names exactly, or the warning "Invalid host, defaults to external website";
// "Applied IOS 14 rendering fix" ("ios14fix"), "Using external image loader"
// ("external-loader"), "Referrer: $(ref)" ("referrer"); "Host platform is standalone" in the
// applications; at the end the traces "Skin: $(skin)" and "Host sesstion init completed".
//
// A page parameter counts when the page gives it a non-empty text; one of another kind is
// refused with a warning naming it. The content index's address needs both "assets_url" and
// "resid"; "resid" alone is refused with a warning. A page without a bridge (a web platform
// record on a native build) is warned about and runs without the page's services.
//
// The same call chooses the services of the host once per process (HostServices.cpp): the
// purchase provider `inapp`, the advertisement provider `ads` and the named ones the scripts
// may switch to (`adProviders`), the analytics sinks, the portal and social connections with
// their managers, the limit on concurrent image loads and the version check's update source.
// Providers whose classes are not in this build come from the ProviderFactory by class name
// and fall back to the dummy purchase provider or the placeholder advertisement provider.
// Log lines of the services have the sender "services".
//
// A later Embed (a new launcher, as tests make) starts the record over.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"

namespace kestrel {
class DeveloperData;
class EnvironmentConfig;
class IAnalytics;
class IAndroidSupport;
class IDebug;
class IFacebook;
class IFacebookStock;
class IOK;
class IVK;
class Platform;
namespace platform {
class PageBridge;
}  // namespace platform
}  // namespace kestrel

namespace match3 {

struct HostEmbed;
struct HostSkin;
struct HostTarget;
class IAds;
class IFacebookConnection;
class IOKConnection;
class IVKConnection;
class Inapp;
class Y8Connection;

class HostSession {
public:
    // What the detection reads besides the page parameters.
    struct Surroundings {
        const kestrel::Platform& platform;
        // The hosting page; null outside a page.
        kestrel::platform::PageBridge* page = nullptr;
        const kestrel::DeveloperData& flags;
        // The build constant ANDROID_EMBED: the store of the Android build.
        std::string androidEmbed;
        // The build constants the services read; none: every constant is absent, and the
        // services that need them are left out (logged once).
        const kestrel::EnvironmentConfig* environment = nullptr;
        // The contexts of the native extensions of the applications (null: not linked; on
        // Android the launcher takes them from the extension facade); the session keeps them
        // as long as the connections made over them.
        struct Extensions {
            std::shared_ptr<kestrel::IFacebookStock> facebookStock;  // iOS
            std::shared_ptr<kestrel::IFacebook> facebook;            // Android
            std::shared_ptr<kestrel::IVK> vk;                        // Android
            std::shared_ptr<kestrel::IOK> ok;                        // Android
            std::shared_ptr<kestrel::IDebug> debug;                  // Android
        } extensions = {};
    };

    // The connections the managers are made with; null: none.
    struct Connections {
        std::shared_ptr<IFacebookConnection> facebook;
        std::shared_ptr<IVKConnection> vk;
        std::shared_ptr<IOKConnection> ok;
        Y8Connection* y8 = nullptr;
    };

    // The analytics sampling rate of the applications on Android; elsewhere
    // EXTERNAL_ANALYTICS_RATE.
    static constexpr double AndroidAnalyticsRate = 20;
    // Concurrent image loads: the web page, iOS, Android, other applications.
    static constexpr int WebImageLoads = 128;
    static constexpr int IOSImageLoads = 4;
    static constexpr int AndroidImageLoads = 32;
    static constexpr int DesktopImageLoads = 16;
    // The account record whose "uid" decides the GameDistribution purchase provider.
    static constexpr const char* UserRecord = "gemvale/user";

    static HostSession& Instance();
    static void Embed(const kestrel::Record& parameters, const Surroundings& surroundings);

    const HostTarget* target = nullptr;
    // None on iOS and the desktop.
    const HostEmbed* embedder = nullptr;
    const HostSkin* skin = nullptr;
    std::optional<std::string> locale;
    std::optional<std::string> referrer;
    std::optional<std::string> assets_url;
    std::optional<std::string> indexUrl;
    // The page (or start) parameters Embed was given, for the scripts to read.
    kestrel::Record parameters;

    // The purchase provider; never null after Embed.
    std::shared_ptr<Inapp> inapp;
    // The current advertisement provider; set by Embed, null only after the scripts chose a
    // network this host does not have (setAdProvider).
    std::shared_ptr<IAds> ads;
    // The providers the scripts may select by name.
    std::map<std::string, std::shared_ptr<IAds>> adProviders;
    // The Android providers that the names "yandex" and "admob" select; null elsewhere.
    std::shared_ptr<IAds> yandexAds;
    std::shared_ptr<IAds> admobAds;
    // The analytics sinks added to the process-wide fan-out, in order (applications only).
    std::vector<std::shared_ptr<kestrel::IAnalytics>> analyticsSinks;
    Connections connections;
    // The version check's update source; undefined for none.
    kestrel::Value updateSource;
    // The native extension contexts the connections were made over.
    Surroundings::Extensions extensions;

    // The "uid" of the local account record "gemvale/user" (path "/"), read without any
    // network access; none when no account is stored or the value is not a text or a number.
    static std::optional<std::string> prefetch_uid();

    // Makes `ads` the provider of the name: "yandex" and "admob" the Android providers,
    // "fake" the placeholder provider, another name the one registered in adProviders; else
    // the placeholder with the warning "unknown ad provider: $(type)" (sender "ad"). Off
    // Android "yandex" and "admob" leave no current provider, with the warning "The ad
    // provider $(type) is not on this host".
    void setAdProvider(const std::string& name);

private:
    // The services half of Embed (HostServices.cpp): the web page's or the application's
    // choices, then the defaults (before the skin flag) and the managers and the version
    // checker (after the themes).
    static void ReleaseServices();
    void setUpPageServices(const kestrel::Record& parameters, const Surroundings& surroundings);
    void setUpApplicationServices(const Surroundings& surroundings);
    void chooseDefaultProviders(const kestrel::DeveloperData& flags);
    void createManagers();
};

}  // namespace match3
