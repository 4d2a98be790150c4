#pragma once
// The desktop window over SDL: resizable, shown at creation, with its normal-state geometry,
// display state and the calls that bring it to the front.

#include <SDL.h>

#include <string>

#include "platform/Window.h"

namespace kestrel::platform {

class SdlWindow : public IWindow {
public:
    // Raises std::runtime_error with SDL's message when the window cannot be made.
    SdlWindow(const std::string& title, int32_t width, int32_t height);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    WindowBounds bounds() const override;
    DisplayState displayState() const override;
    std::vector<WindowBounds> displays() const override;
    void setSize(int32_t width, int32_t height) override;
    void setPosition(int32_t x, int32_t y) override;
    void maximize() override;
    void setAlwaysInFront(bool inFront) override;
    void activate() override;

    uint32_t id() const { return SDL_GetWindowID(window_); }
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_;
};

}  // namespace kestrel::platform
