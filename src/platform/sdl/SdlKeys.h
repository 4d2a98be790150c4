#pragma once
// SDL key events in the key codes of the system (platform/Input.h): letters, digits, keypad
// digits (96 to 105) and operators ("*" 106, "+" 107, "-" 109, "." 110, "/" 111), function
// keys, the editing and arrow keys, the modifiers and the punctuation keys of a US layout
// (";" 186, "=" 187, "," 188, "-" 189, "." 190, "/" 191, "`" 192, "[" 219, "\" 220, "]" 221,
// "'" 222). Keys without a code are not delivered.

#include <SDL.h>

#include <optional>

#include "platform/Input.h"

namespace kestrel::platform {

struct SdlKeys {
    // The system's code of an SDL key, or none.
    static std::optional<int32_t> Code(SDL_Keycode key);
    // The event of a key press or release; none for a key without a code.
    static std::optional<KeyEvent> Event(const SDL_KeyboardEvent& event);
};

}  // namespace kestrel::platform
