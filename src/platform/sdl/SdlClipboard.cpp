/*
 * Copies the clipboard's text out of SDL's buffer into a string, then gives the buffer back with
 * SDL_free.
 */
#include "platform/sdl/SdlClipboard.h"

#include <SDL.h>

namespace kestrel::platform {

std::optional<std::string> ReadSdlClipboard() {
    if (!SDL_HasClipboardText())
        return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text)
        return std::nullopt;
    std::string out(text);
    SDL_free(text);
    return out;
}

}  // namespace kestrel::platform
