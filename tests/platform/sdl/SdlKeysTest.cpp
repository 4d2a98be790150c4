/*
 * Checks the translation of SDL key codes and keyboard events into the platform's numeric codes
 * and modifier flags, including keys that have no code.
 */
#include "platform/sdl/SdlKeys.h"

#include <gtest/gtest.h>

namespace kestrel::platform {
namespace {

TEST(SdlKeys, KeysMapToTheSystemsCodes) {
    // Letters take their upper-case ASCII value: SDLK_a is 97 and maps to 65. Keypad digits have a
    // range of their own, 96 to 105, apart from 48 to 57 of the main row.
    const std::vector<std::pair<SDL_Keycode, int32_t>> cases = {
        {SDLK_a, 65},
        {SDLK_r, 82},
        {SDLK_z, 90},
        {SDLK_0, 48},
        {SDLK_9, 57},
        {SDLK_F1, 112},
        {SDLK_F5, keys::F5},
        {SDLK_F12, 123},
        {SDLK_KP_0, 96},
        {SDLK_KP_9, 105},
        {SDLK_RETURN, 13},
        {SDLK_ESCAPE, 27},
        {SDLK_LEFT, 37},
        {SDLK_DOWN, 40},
        {SDLK_LCTRL, 17},
        {SDLK_RGUI, 15},
        {SDLK_BACKQUOTE, 192},
        {SDLK_QUOTE, 222},
        {SDLK_KP_MULTIPLY, 106},
        {SDLK_KP_PLUS, 107},
        {SDLK_KP_MINUS, 109},
        {SDLK_KP_PERIOD, 110},
        {SDLK_KP_DIVIDE, 111},
    };
    for (auto [key, code] : cases)
        EXPECT_EQ(SdlKeys::Code(key), code) << SDL_GetKeyName(key);
    EXPECT_EQ(SdlKeys::Code(SDLK_PRINTSCREEN), std::nullopt);
}

TEST(SdlKeys, ModifiersAreReadFromTheEvent) {
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.keysym.sym = SDLK_r;
    event.keysym.mod = KMOD_LGUI;
    std::optional<KeyEvent> key = SdlKeys::Event(event);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->keyCode, 82);
    EXPECT_TRUE(key->down);
    // ctrlKey is set by either the GUI or the Ctrl key, while commandKey and controlKey tell which
    // of them was held.
    EXPECT_TRUE(key->ctrlKey);
    EXPECT_TRUE(key->commandKey);
    EXPECT_FALSE(key->controlKey);
    event.type = SDL_KEYUP;
    event.keysym.mod = KMOD_RCTRL;
    key = SdlKeys::Event(event);
    EXPECT_FALSE(key->down);
    EXPECT_TRUE(key->ctrlKey && key->controlKey && !key->commandKey);
    // A key without a code yields no event at all, rather than one with a zero code.
    event.keysym.sym = SDLK_PRINTSCREEN;
    EXPECT_EQ(SdlKeys::Event(event), std::nullopt);
}

}  // namespace
}  // namespace kestrel::platform
