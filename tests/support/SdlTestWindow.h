#pragma once
// A hidden SDL window of a given size with an OpenGL ES 3 context made current, for tests of
// what the SDL stage draws (on the offscreen video driver where there is no display). `open`
// gives the reason it could not be had (the test then skips), or none; `close` (also at the
// end) lets go of what was opened, the context before the window, and quits SDL.

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kestrel::testsupport {

class SdlTestWindow {
public:
    SdlTestWindow() = default;
    SdlTestWindow(const SdlTestWindow&) = delete;
    SdlTestWindow& operator=(const SdlTestWindow&) = delete;
    ~SdlTestWindow() { close(); }

    std::optional<std::string> open(const char* title, int width, int height) {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return std::string("no SDL video: ") + SDL_GetError();
        started_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ =
            SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_)
            return std::string("no SDL window: ") + SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0)
            return std::string("no OpenGL ES 3 context: ") + SDL_GetError();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (w != width || h != height)
            return "the drawable is " + std::to_string(w) + " x " + std::to_string(h);
        return std::nullopt;
    }
    void close() {
        if (context_)
            SDL_GL_DeleteContext(context_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (started_)
            SDL_Quit();
        context_ = nullptr;
        window_ = nullptr;
        started_ = false;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    }
    SDL_Window* window() const { return window_; }

private:
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace kestrel::testsupport
