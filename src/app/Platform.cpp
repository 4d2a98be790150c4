/*
 * Maps the host's player type, operating-system text and version text to a fixed record, and picks
 * the stage scale from it. Detect is a cascade in which the first match wins, so the order of its
 * tests is part of the result. Both Current methods keep their first answer for the life of the
 * process, while OverrideScaleFactor is read at each call.
 */
#include "app/Platform.h"

#include <limits>

namespace kestrel {
namespace {
bool StartsWith(const std::string& text, const char* start) {
    // A backward search from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(start, 0) == 0;
}
}  // namespace

bool Platform::UseExternalImageLoader = false;

Platform Platform::Detect(const platform::SystemInfo& info) {
    const std::string& os = info.osText;
    // The Pellucid types are tested before the system text; otherwise "Pellucid-Desktop" on
    // Windows, not being "Desktop", would be taken for a web plug-in below.
    if (info.playerType == "Pellucid-Em")
        return Platform(Runtime::Pellucid, "unknown", "web", false, true);
    if (info.playerType == "Pellucid-Desktop")
        return StartsWith(os, "Windows")
                   ? Platform(Runtime::Pellucid, "win", "desktop", false, false)
                   : Platform(Runtime::Pellucid, "unknown", "desktop", false, false);
    bool desktop = info.playerType == "Desktop";
    if (StartsWith(os, "Windows"))
        return desktop ? Platform(Runtime::DesktopApp, "win", "desktop", false, false)
                       : Platform(Runtime::PlugIn, "win", "web", false, true);
    if (StartsWith(os, "Mac"))
        return desktop ? Platform(Runtime::DesktopApp, "mac", "desktop", false, false)
                       : Platform(Runtime::PlugIn, "mac", "web", false, true);
    if (StartsWith(os, "Linux"))
        return desktop ? Platform(Runtime::DesktopApp, "linux", "desktop", false, false)
                       : Platform(Runtime::PlugIn, "linux", "web", false, true);
    // Reached only when the system text starts with none of the three desktop names; the version
    // text then decides, whatever the player type.
    if (StartsWith(info.versionText, "IOS"))
        return Platform(Runtime::Mobile, "ios", "ios", true, false);
    if (StartsWith(info.versionText, "AND"))
        return Platform(Runtime::Mobile, "android", "android", true, false);
    if (!desktop && info.playerType == "PlugIn")
        return Platform(Runtime::PlugIn, "unknown", "web", false, true);
    // isDesktop() means only "not mobile", so it is true for this unknown record too.
    return Platform(Runtime::Unknown, "unknown", "unknown", false, false);
}

const Platform& Platform::Current() {
    static const Platform current = Detect(platform::SystemInfo::Current());
    return current;
}

double DPI::OverrideScaleFactor = std::numeric_limits<double>::quiet_NaN();

const char* DPI::Classify(double dpi) {
    if (dpi > 240)
        return "hidpi";
    if (dpi >= 120)
        return "mdpi";
    return "lodpi";
}

double DPI::ScaleOf(const std::string& densityClass) {
    if (densityClass == "hidpi")
        return 2;
    if (densityClass == "mdpi")
        return 1.5;
    return 1;
}

const std::string& DPI::Current() {
    static const std::string current = Classify(platform::SystemInfo::Current().screenDpi);
    return current;
}

double DPI::GetStageScaleFactor(double stageContentScale) {
    return GetStageScaleFactor(stageContentScale, Platform::Current(), Current());
}

double DPI::GetStageScaleFactor(double stageContentScale, const Platform& platform,
                                const std::string& densityClass) {
    // NaN stands for "not set" and equals nothing, itself included, hence isnan. Any number, even
    // 0, is returned as it is.
    if (!std::isnan(OverrideScaleFactor))
        return OverrideScaleFactor;
    // A mobile screen of 160 dpi is "mdpi" and gives 1.5 whatever the stage reports; elsewhere a
    // content scale of 2 gives 2.
    if (platform.isMobile())
        return ScaleOf(densityClass);
    return stageContentScale;
}

}  // namespace kestrel
