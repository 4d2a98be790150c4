/*
 * Translates the runtime's events into calls on the shared Application object. PluginApplication
 * keeps no state, while AIRApplication owns an optional geometry keeper that its constructor
 * creates and its two window handlers use. Pre-exit comes after Inactive in the web page host and
 * before it in the other, so the two orders are not interchangeable.
 */
#include "app/ApplicationHosts.h"

#include "lifecycle/Application.h"

namespace kestrel {

void PluginApplication::onActivated() {
    Application::Instance().setState(ApplicationState::Active);
}

void PluginApplication::onDeactivated() {
    Application::Instance().setState(ApplicationState::Inactive);
    Application::Instance().onPreExit();
}

void PluginApplication::onUnload() {
    onDeactivated();
}

AIRApplication::AIRApplication(platform::IWindow* window, DeveloperData& developer) {
    // Without a window geometry_ stays null, which is why both window handlers test it before
    // forwarding.
    if (window) {
        geometry_ = std::make_unique<WindowGeometry>(developer);
        geometry_->restore(*window);
    }
    Application::Instance().setState(ApplicationState::Active);
}

void AIRApplication::onExiting() {
    Application::Instance().onPreExit();
    Application::Instance().onExit();
}

void AIRApplication::onSuspended() {
    Application::Instance().onPreExit();
}

void AIRApplication::onDeactivated() {
    Application::Instance().onPreExit();
    Application::Instance().setState(ApplicationState::Inactive);
}

void AIRApplication::onActivated() {
    Application::Instance().setState(ApplicationState::Active);
}

void AIRApplication::onWindowGeometryChanged(platform::IWindow& window) {
    if (geometry_)
        geometry_->onGeometryChanged(window);
}

void AIRApplication::onWindowDisplayStateChanged(platform::IWindow&, platform::DisplayState state) {
    if (geometry_)
        geometry_->onDisplayStateChanged(state);
}

}  // namespace kestrel
