#pragma once
// A native window of the desktop host: its geometry in the normal display state, its display
// state, and the calls that bring it to the front. The host reports changes to the window's
// IWindowEvents.

#include <cstdint>
#include <vector>

namespace kestrel::platform {

enum class DisplayState { Normal, Maximized, Minimized };

struct WindowBounds {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class IWindow {
public:
    virtual ~IWindow() = default;
    virtual WindowBounds bounds() const = 0;
    virtual DisplayState displayState() const = 0;
    // The usable area of each display (the primary one first), in the coordinates of
    // bounds(); none when the host cannot tell.
    virtual std::vector<WindowBounds> displays() const { return {}; }
    virtual void setSize(int32_t width, int32_t height) = 0;
    virtual void setPosition(int32_t x, int32_t y) = 0;
    virtual void maximize() = 0;
    virtual void setAlwaysInFront(bool inFront) = 0;
    virtual void activate() = 0;
};

class IWindowEvents {
public:
    virtual ~IWindowEvents() = default;
    // The window was moved or resized (bounds() holds the new geometry).
    virtual void onWindowGeometryChanged(IWindow& window) = 0;
    virtual void onWindowDisplayStateChanged(IWindow& window, DisplayState state) = 0;
};

}  // namespace kestrel::platform
