#pragma once
// The two hosts of the application's activity. Each turns its runtime's activity events into
// state changes and save hooks of Application::Instance():
//
//   PluginApplication (web page)  activated: Active; deactivated: Inactive, then pre-exit
//   AIRApplication (apps)         starts Active; exiting: pre-exit, then exiting callbacks;
//                                 suspension: pre-exit; deactivated: pre-exit, then Inactive;
//                                 activated: Active
//
// On desktop platforms AIRApplication also restores the window geometry kept in the developer
// record and records it as the window changes (WindowGeometry).

#include <memory>

#include "app/WindowGeometry.h"

namespace kestrel {

class PluginApplication {
public:
    void onActivated();
    void onDeactivated();
    // The page is going away: the same as a deactivation.
    void onUnload();
};

class AIRApplication : public platform::IWindowEvents {
public:
    // window: the first window on a desktop platform, or null (mobile, or no native windows).
    explicit AIRApplication(platform::IWindow* window = nullptr,
                            DeveloperData& developer = DeveloperData::Instance());

    void onExiting();
    void onSuspended();
    void onDeactivated();
    void onActivated();

    void onWindowGeometryChanged(platform::IWindow& window) override;
    void onWindowDisplayStateChanged(platform::IWindow& window,
                                     platform::DisplayState state) override;

private:
    std::unique_ptr<WindowGeometry> geometry_;
};

}  // namespace kestrel
