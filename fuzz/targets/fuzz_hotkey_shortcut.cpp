// The scripts' hotkey shortcut texts ("ctrl+shift+d"). Reading never raises; the modifiers
// are only the three bits; the key is no key, the unknown key 0, a letter, a digit, a
// function key, the back key or a named key; and the text written for the shortcut reads
// back to the same shortcut and writes the same text (a fixed point).
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/debug/HotkeyManager.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    HotkeyManager::Shortcut shortcut;
    fuzz::mustSucceed("reading a shortcut", [&] { shortcut = HotkeyManager::ParseShortcut(text); });
    if (shortcut.modifiers & ~(HotkeyManager::Shift | HotkeyManager::Ctrl | HotkeyManager::Alt))
        fuzz::fault("a modifier bit beyond shift, ctrl and alt",
                    std::to_string(shortcut.modifiers));
    const int32_t key = shortcut.key;
    const bool known = key == HotkeyManager::NoKey || key == 0 || (key >= 'A' && key <= 'Z') ||
                       (key >= '0' && key <= '9') || (key >= 112 && key <= 123) ||
                       key == HotkeyManager::BackKey ||
                       HotkeyManager::ShortcutText({key, 0}) != "unknown";
    if (!known)
        fuzz::fault("a key code no key name gives", std::to_string(key));
    const std::string written = HotkeyManager::ShortcutText(shortcut);
    HotkeyManager::Shortcut again;
    fuzz::mustSucceed("reading a written shortcut",
                      [&] { again = HotkeyManager::ParseShortcut(written); });
    if (!(again == shortcut))
        fuzz::fault("a written shortcut reads back differently", written);
    fuzz::expectSame("a shortcut written twice", written, HotkeyManager::ShortcutText(again));
    return 0;
}
