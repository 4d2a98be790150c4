/*
 * Passes the window calls on to SDL for one window, owned from construction to destruction. It
 * keeps no copy of the geometry or state, so each query gives what SDL reports at that moment.
 * Unlike SdlPictureWindow, it neither starts nor quits SDL.
 */
#include "platform/sdl/SdlWindow.h"

#include <stdexcept>

namespace kestrel::platform {

SdlWindow::SdlWindow(const std::string& title, int32_t width, int32_t height)
    : window_(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN | SDL_WINDOW_OPENGL)) {
    // Throwing here means the destructor does not run, so a null window is never destroyed.
    if (!window_)
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
}

SdlWindow::~SdlWindow() {
    // Pointers given out by handle() dangle from here on, so their users must finish first.
    SDL_DestroyWindow(window_);
}

WindowBounds SdlWindow::bounds() const {
    WindowBounds b;
    SDL_GetWindowPosition(window_, &b.x, &b.y);
    SDL_GetWindowSize(window_, &b.width, &b.height);
    return b;
}

std::vector<WindowBounds> SdlWindow::displays() const {
    std::vector<WindowBounds> areas;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        // Displays that fail or have no usable area are left out, so positions in the list need
        // not match SDL's display indexes.
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

DisplayState SdlWindow::displayState() const {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    // Tested first, so a window with both flags counts as minimized.
    if (flags & SDL_WINDOW_MINIMIZED)
        return DisplayState::Minimized;
    if (flags & SDL_WINDOW_MAXIMIZED)
        return DisplayState::Maximized;
    return DisplayState::Normal;
}

void SdlWindow::setSize(int32_t width, int32_t height) {
    SDL_SetWindowSize(window_, width, height);
}

void SdlWindow::setPosition(int32_t x, int32_t y) {
    SDL_SetWindowPosition(window_, x, y);
}

void SdlWindow::maximize() {
    SDL_MaximizeWindow(window_);
}

void SdlWindow::setAlwaysInFront(bool inFront) {
    SDL_SetWindowAlwaysOnTop(window_, inFront ? SDL_TRUE : SDL_FALSE);
}

void SdlWindow::activate() {
    SDL_RaiseWindow(window_);
}

}  // namespace kestrel::platform
