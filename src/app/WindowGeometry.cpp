#include "app/WindowGeometry.h"

#include <cmath>

namespace kestrel {

int32_t WindowGeometry::Side(const std::optional<Value>& stored, int32_t fallback) {
    if (!stored || !stored->isNumber())
        return fallback;
    double side = stored->asNumber();
    if (!(side >= MinSide && side <= MaxSide))
        return fallback;
    return static_cast<int32_t>(std::trunc(side));
}

void WindowGeometry::restore(platform::IWindow& window) {
    window.setSize(Side(developer_.read("window_width"), DefaultWidth),
                   Side(developer_.read("window_height"), DefaultHeight));
    std::optional<Value> x = developer_.read("window_x");
    std::optional<Value> y = developer_.read("window_y");
    if (x && y && x->isNumber() && y->isNumber() && std::isfinite(x->asNumber()) &&
        std::isfinite(y->asNumber()))
        window.setPosition(static_cast<int32_t>(x->asNumber()),
                           static_cast<int32_t>(y->asNumber()));
    std::optional<Value> fullscreen = developer_.read("window_fullscreen");
    if (fullscreen && fullscreen->isBool() && fullscreen->asBool())
        window.maximize();
}

void WindowGeometry::onGeometryChanged(platform::IWindow& window) {
    if (window.displayState() != platform::DisplayState::Normal)
        return;
    platform::WindowBounds b = window.bounds();
    developer_.write("window_x", Value(b.x));
    developer_.write("window_y", Value(b.y));
    developer_.write("window_width", Value(b.width));
    developer_.write("window_height", Value(b.height));
}

void WindowGeometry::onDisplayStateChanged(platform::DisplayState state) {
    if (state == platform::DisplayState::Normal)
        developer_.write("window_fullscreen", Value(false));
    else if (state == platform::DisplayState::Maximized)
        developer_.write("window_fullscreen", Value(true));
}

}  // namespace kestrel
