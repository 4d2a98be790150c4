#pragma once
// A window of a fixed size over SDL that shows pictures made elsewhere (read back from a GPU
// context of its own, copied to the window's surface each frame) and hands out the keys
// pressed: the developer tools' window beside a headless GPU context.

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace kestrel::platform {

class SdlPictureWindow {
public:
    // A press, move or release of the left mouse button or of a finger, in window pixels.
    struct Pointer {
        enum class Kind { Down, Move, Up };
        Kind kind = Kind::Move;
        // -1 for the mouse, else the finger's id.
        int64_t id = -1;
        double x = 0;
        double y = 0;
    };

    // What the events of one frame asked for.
    struct Input {
        // The characters of the keys pressed, in order (letters in lower case).
        std::string keys;
        // Escape was pressed or the window was closed.
        bool quit = false;
        // The pointers' presses, moves (the mouse's only while its button is down) and
        // releases, in order.
        std::vector<Pointer> pointers;
    };

    // Raises std::runtime_error with SDL's message when video cannot start or the window
    // cannot be made.
    SdlPictureWindow(const std::string& title, int32_t width, int32_t height);
    ~SdlPictureWindow();
    SdlPictureWindow(const SdlPictureWindow&) = delete;
    SdlPictureWindow& operator=(const SdlPictureWindow&) = delete;

    // Takes every waiting event.
    Input poll();
    // Copies the picture (rows from the top, four bytes B, G, R, A a pixel, as the GPU's
    // pictures are read back) to the window at its top-left, replacing what was there; raises
    // std::runtime_error with SDL's message when that fails.
    void show(const uint8_t* pixels, int32_t width, int32_t height);

private:
    SDL_Window* window_ = nullptr;
};

}  // namespace kestrel::platform
