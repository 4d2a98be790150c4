#pragma once
// Key events as the host delivers them to the application, with the key codes the system uses:
// letters are their upper-case character codes (65 "A" to 90 "Z"), digits 48 to 57, F1 to F12
// are 112 to 123, Backspace 8, Tab 9, Enter 13, Shift 16, Control 17, Alt 18, Escape 27,
// Space 32, Page Up 33, Page Down 34, End 35, Home 36, the arrows 37 to 40 (left, up, right,
// down), Insert 45, Delete 46, Command 15, and the backquote key 192.

#include <cstdint>

namespace kestrel::platform {

struct KeyEvent {
    int32_t keyCode = 0;
    bool down = true;
    bool ctrlKey = false;     // Ctrl (or Command on a Mac keyboard)
    bool commandKey = false;  // Command
    bool controlKey = false;  // Control
    bool shiftKey = false;
    bool altKey = false;
};

namespace keys {
constexpr int32_t Backspace = 8, Tab = 9, Enter = 13, Command = 15, Shift = 16, Control = 17,
                  Alt = 18, Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35,
                  Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
                  F1 = 112, F5 = 116, F12 = 123, Backquote = 192;
}  // namespace keys

}  // namespace kestrel::platform
