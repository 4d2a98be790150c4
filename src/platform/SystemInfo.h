#pragma once
// What the host tells about itself for platform detection: the runtime's player type
// ("Desktop" for the desktop application, "PlugIn" inside a web page), the operating-system
// text and the runtime's version text, the screen's dots per inch and the language.

#include <optional>
#include <string>

namespace kestrel::platform {

struct SystemInfo {
    std::string playerType;
    std::string osText;
    std::string versionText;
    double screenDpi = 96;
    // The runtime's language code ("en", "pt_BR"): the process locale natively, "en" in a
    // page and where the process names none.
    std::string language = "en";

    // The running host: the desktop application on the build machine's operating system, or
    // a web page in the web build; the installed record instead once there is one.
    static SystemInfo Current();
    // Developer builds: the record of another host (the Android application) from now on;
    // none: the real one. Installed before anything asks, since the platform record is
    // detected once.
    static void Install(std::optional<SystemInfo> info);
};

}  // namespace kestrel::platform
