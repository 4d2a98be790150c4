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
// A later Embed (a new launcher, as tests make) starts the record over.

#include <optional>
#include <string>

#include "data/Value.h"

namespace kestrel {
class DeveloperData;
class Platform;
namespace platform {
class PageBridge;
}  // namespace platform
}  // namespace kestrel

namespace match3 {

struct HostEmbed;
struct HostSkin;
struct HostTarget;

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
    };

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
};

}  // namespace match3
