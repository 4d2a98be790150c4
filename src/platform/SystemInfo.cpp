#include "platform/SystemInfo.h"

#if !defined(__EMSCRIPTEN__)
#include <sys/utsname.h>
#endif

namespace kestrel::platform {

SystemInfo SystemInfo::Current() {
    SystemInfo info;
#if defined(__EMSCRIPTEN__)
    info.playerType = "PlugIn";
    info.osText = "Web";
    info.versionText = "WEB";
#else
    utsname name{};
    std::string system = uname(&name) == 0 ? std::string(name.sysname) : std::string("Linux");
    info.playerType = "Desktop";
    info.osText = system + (uname(&name) == 0 ? " " + std::string(name.release) : "");
    info.versionText = system == "Linux" ? "LNX" : system;
#endif
    return info;
}

}  // namespace kestrel::platform
