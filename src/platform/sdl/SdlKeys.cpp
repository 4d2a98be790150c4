/*
 * Translates SDL key events into the application's own key codes and modifier flags. Event() asks
 * Code() for the number and gives up when there is none, so an unmapped key yields no event at
 * all.
 */
#include "platform/sdl/SdlKeys.h"

namespace kestrel::platform {

// The range tests work because SDL numbers these keys consecutively and in the same order as the
// target codes. SDLK_c, for instance, is 2 past SDLK_a and gives 65 + 2 = 67.
std::optional<int32_t> SdlKeys::Code(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return 65 + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return 48 + (key - SDLK_0);
    // The range stops at F12 because SDL's F13 does not follow F12 directly; higher function keys
    // get no code.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return keys::F1 + (key - SDLK_F1);
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return 97 + (key - SDLK_KP_1);
    switch (key) {
        // SDL places keypad 0 after keypad 9, so the formula above would give 97 + 9 = 106, which
        // is the code for "*".
        case SDLK_KP_0:
            return 96;
        case SDLK_KP_MULTIPLY:
            return 106;
        case SDLK_KP_PLUS:
            return 107;
        case SDLK_KP_MINUS:
            return 109;
        case SDLK_KP_PERIOD:
            return 110;
        case SDLK_KP_DIVIDE:
            return 111;
        case SDLK_BACKSPACE:
            return keys::Backspace;
        case SDLK_TAB:
            return keys::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return keys::Enter;
        case SDLK_ESCAPE:
            return keys::Escape;
        case SDLK_SPACE:
            return keys::Space;
        case SDLK_PAGEUP:
            return keys::PageUp;
        case SDLK_PAGEDOWN:
            return keys::PageDown;
        case SDLK_END:
            return keys::End;
        case SDLK_HOME:
            return keys::Home;
        case SDLK_LEFT:
            return keys::Left;
        case SDLK_UP:
            return keys::Up;
        case SDLK_RIGHT:
            return keys::Right;
        case SDLK_DOWN:
            return keys::Down;
        case SDLK_INSERT:
            return keys::Insert;
        case SDLK_DELETE:
            return keys::Delete;
        // Left and right modifiers share one code, so a receiver cannot tell them apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return keys::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return keys::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return keys::Alt;
        case SDLK_LGUI:
        case SDLK_RGUI:
            return keys::Command;
        case SDLK_SEMICOLON:
            return 186;
        case SDLK_EQUALS:
            return 187;
        case SDLK_COMMA:
            return 188;
        case SDLK_MINUS:
            return 189;
        case SDLK_PERIOD:
            return 190;
        case SDLK_SLASH:
            return 191;
        case SDLK_BACKQUOTE:
            return keys::Backquote;
        case SDLK_LEFTBRACKET:
            return 219;
        case SDLK_BACKSLASH:
            return 220;
        case SDLK_RIGHTBRACKET:
            return 221;
        case SDLK_QUOTE:
            return 222;
        default:
            return std::nullopt;
    }
}

std::optional<KeyEvent> SdlKeys::Event(const SDL_KeyboardEvent& event) {
    std::optional<int32_t> code = Code(event.keysym.sym);
    if (!code)
        return std::nullopt;
    KeyEvent out;
    out.keyCode = *code;
    out.down = event.type == SDL_KEYDOWN;
    const Uint16 mod = event.keysym.mod;
    out.controlKey = (mod & KMOD_CTRL) != 0;
    out.commandKey = (mod & KMOD_GUI) != 0;
    // Set for either Control or the GUI key, so one shortcut test serves both. GUI+C gives keyCode
    // 67 with commandKey and ctrlKey true and controlKey false.
    out.ctrlKey = out.controlKey || out.commandKey;
    out.shiftKey = (mod & KMOD_SHIFT) != 0;
    out.altKey = (mod & KMOD_ALT) != 0;
    return out;
}

}  // namespace kestrel::platform
