#pragma once
// Which runtime and operating system the application runs on, detected once from the
// host's system information; and the screen's density class.
//
// Rows besides those of the original runtimes: a desktop application on Linux (the
// operating-system text starts with "Linux", player type "Desktop") is os "linux",
// platform "desktop"; inside a web page on Linux (any other player type) it is os "linux",
// platform "web", a plug-in.

#include <cmath>
#include <string>

#include "platform/SystemInfo.h"

namespace kestrel {

class Platform {
public:
    enum class Runtime { Pellucid, DesktopApp, PlugIn, Mobile, Unknown };

    // The record of the running host, detected at first use and kept.
    static const Platform& Current();
    static Platform Detect(const platform::SystemInfo& info);

    bool isMobile() const { return mobile_; }
    bool isDesktop() const { return !mobile_; }
    bool isPlugin() const { return plugin_; }
    bool isWindows() const { return os_ == "win"; }
    bool isMac() const { return os_ == "mac"; }
    bool isAndroid() const { return os_ == "android"; }
    bool isLinux() const { return os_ == "linux"; }
    bool isPellucid() const { return runtime_ == Runtime::Pellucid; }
    Runtime runtime() const { return runtime_; }
    const std::string& os() const { return os_; }
    const std::string& platform() const { return platform_; }

    // Set by the host session from the web page's parameters (the GPU's workarounds are
    // render/GpuWorkarounds).
    static bool UseExternalImageLoader;

private:
    Platform(Runtime runtime, std::string os, std::string platform, bool mobile, bool plugin)
        : runtime_(runtime),
          os_(std::move(os)),
          platform_(std::move(platform)),
          mobile_(mobile),
          plugin_(plugin) {}

    Runtime runtime_;
    std::string os_;
    std::string platform_;
    bool mobile_;
    bool plugin_;
};

class DPI {
public:
    // "hidpi" above 240 dots per inch, "mdpi" from 120 to 240, "lodpi" below 120.
    static const char* Classify(double dpi);
    static double ScaleOf(const std::string& densityClass);
    // The density class of the running host's screen, computed at first use.
    static const std::string& Current();
    static double Scale() { return ScaleOf(Current()); }
    // The override when set; else on mobile the density class's scale; else the stage's
    // content scale factor.
    static double GetStageScaleFactor(double stageContentScale);
    static double GetStageScaleFactor(double stageContentScale, const Platform& platform,
                                      const std::string& densityClass);

    // Not a number unless a developer command sets it.
    static double OverrideScaleFactor;
};

}  // namespace kestrel
