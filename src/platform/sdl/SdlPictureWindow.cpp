#include "platform/sdl/SdlPictureWindow.h"

#include <SDL.h>

#include <stdexcept>

namespace kestrel::platform {

namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

SdlPictureWindow::SdlPictureWindow(const std::string& title, int32_t width, int32_t height) {
    // The window's surface is a plain framebuffer: the pictures come from the GPU context of
    // the field already, and a second GL context of SDL's on the same thread is refused by
    // some X servers.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        Fail("cannot start SDL video");
    // Without a reachable display SDL falls back to drivers that show nothing (offscreen,
    // dummy): a window there would run unseen until killed.
    const std::string driver = SDL_GetCurrentVideoDriver();
    if (driver != "x11" && driver != "wayland") {
        SDL_Quit();
        throw std::runtime_error("SDL found no display, only its \"" + driver + "\" video driver");
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                               width, height, SDL_WINDOW_SHOWN);
    if (window_ == nullptr) {
        const std::string message = std::string("cannot make the window: ") + SDL_GetError();
        SDL_Quit();
        throw std::runtime_error(message);
    }
}

SdlPictureWindow::~SdlPictureWindow() {
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

SdlPictureWindow::Input SdlPictureWindow::poll() {
    using Kind = Pointer::Kind;
    Input input;
    SDL_Event event;
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    const auto finger = [&](Kind kind, const SDL_TouchFingerEvent& f) {
        input.pointers.push_back({kind, static_cast<int64_t>(f.fingerId),
                                  static_cast<double>(f.x) * width,
                                  static_cast<double>(f.y) * height});
    };
    while (SDL_PollEvent(&event)) {
        // The mouse events SDL makes of a finger's come as the finger's own.
        if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
            event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            input.pointers.push_back({event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up, -1,
                                      static_cast<double>(event.button.x),
                                      static_cast<double>(event.button.y)});
        } else if (event.type == SDL_MOUSEMOTION && event.motion.which != SDL_TOUCH_MOUSEID &&
                   (event.motion.state & SDL_BUTTON_LMASK) != 0) {
            input.pointers.push_back({Kind::Move, -1, static_cast<double>(event.motion.x),
                                      static_cast<double>(event.motion.y)});
        } else if (event.type == SDL_FINGERDOWN) {
            finger(Kind::Down, event.tfinger);
        } else if (event.type == SDL_FINGERMOTION) {
            finger(Kind::Move, event.tfinger);
        } else if (event.type == SDL_FINGERUP) {
            finger(Kind::Up, event.tfinger);
        } else if (event.type == SDL_QUIT) {
            input.quit = true;
        } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_ESCAPE)
                input.quit = true;
            else if (key >= SDLK_a && key <= SDLK_z)
                input.keys.push_back(static_cast<char>(key));
        }
    }
    return input;
}

void SdlPictureWindow::show(const uint8_t* pixels, int32_t width, int32_t height) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr)
        Fail("cannot draw into the window");
    // The surface only borrows the picture's pixels.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(pixels), width, height, 32, width * 4, SDL_PIXELFORMAT_BGRA32);
    if (source == nullptr)
        Fail("cannot wrap the picture");
    // A copy, not a blend over the last frame.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    const int copied = SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    if (copied != 0)
        Fail("cannot copy the picture to the window");
    if (SDL_UpdateWindowSurface(window_) != 0)
        Fail("cannot show the window");
}

}  // namespace kestrel::platform
