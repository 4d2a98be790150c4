/*
 * Returns the installed record unchanged when there is one; otherwise builds a new record on each
 * call, from uname and the locale variables natively or from fixed texts in the web build.
 */
#include "platform/SystemInfo.h"

#include <cstdlib>

#if !defined(__EMSCRIPTEN__)
#include <sys/utsname.h>
#endif

namespace kestrel::platform {

namespace {

std::optional<SystemInfo>& InstalledSystem() {
    static std::optional<SystemInfo> installed;
    return installed;
}

}  // namespace

void SystemInfo::Install(std::optional<SystemInfo> info) {
    InstalledSystem() = std::move(info);
}

SystemInfo SystemInfo::Current() {
    if (InstalledSystem())
        return *InstalledSystem();
    SystemInfo info;
#if defined(__EMSCRIPTEN__)
    info.playerType = "PlugIn";
    info.osText = "Web";
    info.versionText = "WEB";
#else
    utsname name{};
    // When uname fails, osText is just "Linux" and versionText "LNX".
    std::string system = uname(&name) == 0 ? std::string(name.sysname) : std::string("Linux");
    info.playerType = "Desktop";
    info.osText = system + (uname(&name) == 0 ? " " + std::string(name.release) : "");
    info.versionText = system == "Linux" ? "LNX" : system;
    // The first variable that is set and not empty decides alone: with LC_ALL=C and
    // LANG=pt_BR.UTF-8 the loop stops at LC_ALL and the language stays "en".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        // "pt_BR.UTF-8@euro" names the language "pt_BR"; "C" and "POSIX" name none.
        std::string code(value);
        code = code.substr(0, code.find_first_of(".@"));
        if (!code.empty() && code != "C" && code != "POSIX")
            info.language = code;
        break;
    }
#endif
    return info;
}

}  // namespace kestrel::platform
