#pragma once
// The desktop window's size, position and maximised state, kept in the developer record
// ("window_width", "window_height", "window_x", "window_y", "window_fullscreen").
//
// Restoring: a width that is not a number or lies outside 72..40000 becomes 960, a height
// under the same rule 640; the position is used only when both "window_x" and "window_y" are
// numbers; "window_fullscreen" true maximises the window. Where the host names its displays,
// the restored window is kept on one: on the display it overlaps most (the primary one when it
// overlaps none), no larger than its usable area and moved inside it. Recording: a move or resize
// while the window is in its normal state writes the four geometry keys; a change to the normal
// state writes "window_fullscreen" false, to the maximised state true; minimising writes
// nothing.

#include <vector>

#include "config/DeveloperData.h"
#include "platform/Window.h"

namespace kestrel {

class WindowGeometry {
public:
    static constexpr double MinSide = 72;
    static constexpr double MaxSide = 40000;
    static constexpr int32_t DefaultWidth = 960;
    static constexpr int32_t DefaultHeight = 640;

    explicit WindowGeometry(DeveloperData& developer) : developer_(developer) {}

    // The stored side, or the fallback when it is not a number within the bounds.
    static int32_t Side(const std::optional<Value>& stored, int32_t fallback);

    // The stored geometry kept on a display: the size no larger than the display's area and,
    // when positioned, the window moved inside it. No displays leave it as it is.
    static platform::WindowBounds KeepOnDisplay(
        platform::WindowBounds wanted, bool positioned,
        const std::vector<platform::WindowBounds>& displays);

    void restore(platform::IWindow& window);
    void onGeometryChanged(platform::IWindow& window);
    void onDisplayStateChanged(platform::DisplayState state);

private:
    DeveloperData& developer_;
};

}  // namespace kestrel
