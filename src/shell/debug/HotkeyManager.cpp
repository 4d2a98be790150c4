/*
 * Translates shortcut texts to key codes with modifier bits and back, and runs the actions bound
 * to them. Stage input passes through onStageInput(), which filters it, to press(), which compares
 * it with the list that add() fills. The parser and the writer share the NamedKeys table, so a key
 * added there is known to both.
 */
#include "shell/debug/HotkeyManager.h"

#include <array>
#include <utility>

namespace kestrel {
namespace {

namespace keys = platform::keys;

// The named keys of platform/Input.h besides letters, digits and function keys.
constexpr std::array<std::pair<std::string_view, int32_t>, 21> NamedKeys{{
    {"BACKSPACE", keys::Backspace},
    {"TAB", keys::Tab},
    {"ENTER", keys::Enter},
    {"COMMAND", keys::Command},
    {"SHIFT", keys::Shift},
    {"CONTROL", keys::Control},
    {"ALT", keys::Alt},
    {"ESCAPE", keys::Escape},
    {"SPACE", keys::Space},
    {"PAGEUP", keys::PageUp},
    {"PAGEDOWN", keys::PageDown},
    {"END", keys::End},
    {"HOME", keys::Home},
    {"LEFT", keys::Left},
    {"UP", keys::Up},
    {"RIGHT", keys::Right},
    {"DOWN", keys::Down},
    {"INSERT", keys::Insert},
    {"DELETE", keys::Delete},
    {"BACKQUOTE", keys::Backquote},
    {"BACK", HotkeyManager::BackKey},
}};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Changes ASCII letters alone, whatever the locale; other bytes, such as those of UTF-8 text, pass
// unchanged.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// An empty piece is not a number.
bool AllDigits(std::string_view piece) {
    for (char c : piece)
        if (c < '0' || c > '9')
            return false;
    return !piece.empty();
}

// The key code of an upper-case key name; 0 for a name no key has.
int32_t KeyOfName(std::string_view name) {
    // A letter's key code is its upper-case ASCII code, so "D" gives 68.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return name[0];
    // Takes "F1" to "F12": for "F12" n is 1 * 10 + 2 = 12 and the code F1 + 11. A leading zero, as
    // in "F0" or "F01", is refused here, and "F13" fails the range test; these then miss the table
    // too and give 0.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' && AllDigits(name.substr(1)) &&
        name[1] != '0') {
        const int n = name.size() == 2 ? name[1] - '0' : (name[1] - '0') * 10 + (name[2] - '0');
        if (n >= 1 && n <= 12)
            return keys::F1 + n - 1;
    }
    for (const auto& [text, code] : NamedKeys)
        if (text == name)
            return code;
    return 0;
}

}  // namespace

// "Ctrl + D" splits into "Ctrl " and " D", which become "ctrl" and "d" and give the modifiers 2
// and the key 'D'.
HotkeyManager::Shortcut HotkeyManager::ParseShortcut(std::string_view text) {
    Shortcut shortcut;
    size_t start = 0;
    // With start equal to the size there is one more, empty piece, as after the "+" of "ctrl+";
    // the last piece moves start past the size and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('+', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        while (!raw.empty() && IsSpace(raw.front()))
            raw.remove_prefix(1);
        while (!raw.empty() && IsSpace(raw.back()))
            raw.remove_suffix(1);
        if (raw.empty())
            continue;
        std::string piece;
        for (char c : raw)
            piece.push_back(Lower(c));
        // "ctrl" is the one spelling that sets this bit: "control" and "command" go on to
        // KeyOfName() and become the key itself.
        if (piece == "ctrl") {
            shortcut.modifiers |= Ctrl;
        } else if (piece == "shift") {
            shortcut.modifiers |= Shift;
        } else if (piece == "alt") {
            shortcut.modifiers |= Alt;
        } else if (piece == "back") {
            shortcut.key = BackKey;
        } else if (AllDigits(piece)) {
            // The digit keys are named "NUMBER_0" to "NUMBER_9"; "NUMBER_10" names none.
            shortcut.key = piece.size() == 1 ? '0' + (piece[0] - '0') : 0;
        } else {
            // The names in the table are upper case, so the lowered piece is raised again for the
            // lookup.
            std::string name;
            for (char c : piece)
                name.push_back(Upper(c));
            shortcut.key = KeyOfName(name);
        }
    }
    return shortcut;
}

std::string HotkeyManager::ShortcutText(const Shortcut& shortcut) {
    std::string text;
    if (shortcut.modifiers & Ctrl)
        text += "ctrl+";
    if (shortcut.modifiers & Shift)
        text += "shift+";
    if (shortcut.modifiers & Alt)
        text += "alt+";
    const int32_t key = shortcut.key;
    // The text may then end in "+", as in "ctrl+"; ParseShortcut() skips the empty piece behind it
    // and leaves the key at NoKey.
    if (key == NoKey)
        return text;
    if (key >= 'A' && key <= 'Z')
        return text + static_cast<char>(key);
    if (key >= '0' && key <= '9')
        return text + static_cast<char>(key);
    if (key >= keys::F1 && key <= keys::F12)
        return text + "F" + std::to_string(key - keys::F1 + 1);
    for (const auto& [name, code] : NamedKeys)
        if (code == key)
            return text + std::string(name);
    // No table entry has this name, so it reads back as key code 0.
    return text + "unknown";
}

// The stage is not owned and must outlive the manager, whose destructor calls it to unregister.
HotkeyManager::HotkeyManager(platform::IStage* stage) : stage_(stage) {
    if (stage_)
        stage_->addListener(this);
}

HotkeyManager::~HotkeyManager() {
    if (stage_)
        stage_->removeListener(this);
}

// Appends without looking for an equal binding, so two with the same key and modifiers both run.
void HotkeyManager::add(int32_t key, int32_t modifiers, Action action) {
    hotkeys_.push_back({key, modifiers, std::move(action)});
}

bool HotkeyManager::press(const platform::KeyEvent& event) {
    const bool shift = event.shiftKey;
    // The control and command flags fold into one bit, so a "ctrl" shortcut answers to either key.
    const bool ctrl = event.ctrlKey || event.commandKey || event.controlKey;
    const bool alt = event.altKey;
    bool prevented = false;
    // An action may bind or reset; the bindings of the press are those it began with.
    const std::vector<Hotkey> bindings = hotkeys_;
    for (const Hotkey& hotkey : bindings) {
        // Modifiers must match exactly: a binding with 3 (Shift and Ctrl) runs with both held, but
        // not when alt is held as well.
        if (hotkey.key != event.keyCode || ((hotkey.modifiers & Shift) != 0) != shift ||
            ((hotkey.modifiers & Ctrl) != 0) != ctrl || ((hotkey.modifiers & Alt) != 0) != alt)
            continue;
        // An empty action is passed over, since calling an empty std::function would throw.
        if (hotkey.action && hotkey.action())
            prevented = true;
    }
    return prevented;
}

void HotkeyManager::onStageInput(const platform::StageInput& input) {
    if (input.kind != platform::StageInputKind::KeyDown || !input.onStage || !input.key.down)
        return;
    // The flag is set but never cleared here, so a cancellation made earlier stays.
    if (press(input.key))
        input.canceled = true;
}

}  // namespace kestrel
