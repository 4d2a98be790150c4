#pragma once
// Developer hotkeys that the scripts bind to Lua functions. The manager listens to the key
// presses of the native stage; only presses aimed at the stage itself count (not keys typed
// into a native object above it). For every binding in registration order whose key matches
// and whose modifier bits each equal the state of their key (Shift the shift key, Ctrl the
// control or the command key, Alt the alt key; a clear bit requires the key released) the
// action runs; an action that answers true cancels the host's own handling of the key. Every
// matching binding runs, whatever an earlier one answered.
//
// ParseShortcut reads a shortcut text such as "ctrl+shift+d": pieces split at "+", each
// lower-cased and trimmed, empty ones skipped; "ctrl", "shift" and "alt" add their bits,
// "back" is the device's back key, a decimal piece the digit key of that name, and any other
// piece the key named in platform/Input.h (letters, F1 to F12, "enter", "escape", "space",
// "backquote", ...); an unknown name gives key code 0. The last key piece counts; without one
// the key is NoKey, which no key event carries.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"
#include "platform/Stage.h"

namespace kestrel {

class HotkeyManager : public platform::IStageListener {
public:
    static constexpr int32_t Shift = 1, Ctrl = 2, Alt = 4;
    static constexpr int32_t BackKey = 16777238;
    static constexpr int32_t NoKey = INT32_MIN;

    using Action = std::function<bool()>;

    struct Shortcut {
        int32_t key = NoKey;
        int32_t modifiers = 0;
        bool operator==(const Shortcut&) const = default;
    };
    static Shortcut ParseShortcut(std::string_view text);
    // A text that ParseShortcut reads back as the same shortcut: the modifiers in the order
    // ctrl, shift, alt, then the key's name ("unknown" for key code 0, nothing for NoKey).
    static std::string ShortcutText(const Shortcut& shortcut);

    // Listens to the stage's presses while it lives; null: a manager that is never pressed.
    explicit HotkeyManager(platform::IStage* stage);
    ~HotkeyManager() override;
    HotkeyManager(const HotkeyManager&) = delete;
    HotkeyManager& operator=(const HotkeyManager&) = delete;

    void add(int32_t key, int32_t modifiers, Action action);
    void reset() { hotkeys_.clear(); }
    size_t size() const { return hotkeys_.size(); }

    // One key press: runs the matching bindings; true when one of them answered true.
    bool press(const platform::KeyEvent& event);

    void onStageInput(const platform::StageInput& input) override;
    void onStageResize() override {}
    void onStageFrame() override {}

private:
    struct Hotkey {
        int32_t key;
        int32_t modifiers;
        Action action;
    };

    platform::IStage* stage_;
    std::vector<Hotkey> hotkeys_;
};

}  // namespace kestrel
