/*
 * Carries the window's geometry between the developer record and the window. restore reads and
 * checks each value, fits the result to a display, and only then touches the window. The two
 * change handlers write the keys that restore reads, so both sides must agree on names and types.
 */
#include "app/WindowGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kestrel {

int32_t WindowGeometry::Side(const std::optional<Value>& stored, int32_t fallback) {
    if (!stored || !stored->isNumber())
        return fallback;
    double side = stored->asNumber();
    // The negated test also sends NaN to the fallback, since NaN fails both comparisons. Both
    // bounds are accepted, and 959.7 becomes 959.
    if (!(side >= MinSide && side <= MaxSide))
        return fallback;
    return static_cast<int32_t>(std::trunc(side));
}

namespace {

// A stored coordinate as a whole number that an int32_t holds.
int32_t StoredCoordinate(double value) {
    // Clamping comes before the cast because converting a double outside the int32_t range is
    // undefined. The value must not be NaN, which restore ensures.
    return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

int64_t OverlapArea(const platform::WindowBounds& a, const platform::WindowBounds& b) {
    // The sums are made in 64 bits, as a stored coordinate near the int32_t limit plus a width
    // would overflow.
    const int64_t w = std::min<int64_t>(int64_t{a.x} + a.width, int64_t{b.x} + b.width) -
                      std::max<int64_t>(a.x, b.x);
    const int64_t h = std::min<int64_t>(int64_t{a.y} + a.height, int64_t{b.y} + b.height) -
                      std::max<int64_t>(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The start of a span of the given length moved inside [low, low + room).
int32_t KeepInside(int32_t start, int32_t length, int32_t low, int32_t room) {
    // For a start of 1800, a length of 960 and a display from 0 with room 1920, high is 960 and
    // the window moves to 960. The max keeps the clamp's bounds in order if the span is longer
    // than the room.
    const int64_t high = int64_t{low} + room - length;
    return static_cast<int32_t>(std::clamp<int64_t>(start, low, std::max<int64_t>(low, high)));
}

}  // namespace

platform::WindowBounds WindowGeometry::KeepOnDisplay(
    platform::WindowBounds wanted, bool positioned,
    const std::vector<platform::WindowBounds>& displays) {
    if (displays.empty())
        return wanted;
    const platform::WindowBounds* display = &displays.front();
    if (positioned) {
        int64_t best = 0;
        for (const platform::WindowBounds& d : displays) {
            const int64_t area = OverlapArea(wanted, d);
            // On equal overlap the earlier display stays chosen, and with no overlap the first in
            // the list does.
            if (area > best) {
                best = area;
                display = &d;
            }
        }
    }
    // The size is cut before the position is computed, because KeepInside needs a length that fits
    // the display.
    wanted.width = std::min(wanted.width, display->width);
    wanted.height = std::min(wanted.height, display->height);
    if (positioned) {
        wanted.x = KeepInside(wanted.x, wanted.width, display->x, display->width);
        wanted.y = KeepInside(wanted.y, wanted.height, display->y, display->height);
    }
    return wanted;
}

void WindowGeometry::restore(platform::IWindow& window) {
    platform::WindowBounds wanted;
    wanted.width = Side(developer_.read("window_width"), DefaultWidth);
    wanted.height = Side(developer_.read("window_height"), DefaultHeight);
    std::optional<Value> x = developer_.read("window_x");
    std::optional<Value> y = developer_.read("window_y");
    // Position is all or nothing: one missing, non-numeric or infinite coordinate drops both.
    const bool positioned = x && y && x->isNumber() && y->isNumber() &&
                            std::isfinite(x->asNumber()) && std::isfinite(y->asNumber());
    if (positioned) {
        wanted.x = StoredCoordinate(x->asNumber());
        wanted.y = StoredCoordinate(y->asNumber());
    }
    wanted = KeepOnDisplay(wanted, positioned, window.displays());
    window.setSize(wanted.width, wanted.height);
    // Without a stored position the placement is left to the host.
    if (positioned)
        window.setPosition(wanted.x, wanted.y);
    std::optional<Value> fullscreen = developer_.read("window_fullscreen");
    if (fullscreen && fullscreen->isBool() && fullscreen->asBool())
        window.maximize();
}

void WindowGeometry::onGeometryChanged(platform::IWindow& window) {
    // Bounds of a maximised window would otherwise replace the normal size and position that the
    // next start restores.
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
