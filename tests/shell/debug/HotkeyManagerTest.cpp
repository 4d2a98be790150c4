/*
 * Checks how shortcut texts become a key code with modifier bits, and how key presses then run the
 * bound callbacks. Presses enter at three depths: straight into press, through onStageInput, where
 * a callback's answer can cancel the input, and through the headless stage the manager was
 * constructed on. The fixture's callbacks append their names to a shared list, which has to be
 * cleared between presses that are checked separately.
 */
#include "shell/debug/HotkeyManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/HeadlessHost.h"

namespace kestrel {
namespace {

using Shortcut = HotkeyManager::Shortcut;

TEST(HotkeyShortcut, PiecesGiveTheKeyCodeOfInputAndTheModifierBits) {
    struct Case {
        const char* text;
        int32_t key;
        int32_t modifiers;
    };
    // Shift is 1, ctrl 2 and alt 4, so ctrl+shift gives 3. Function keys count up from 112 for F1,
    // so f5 is 116 and F12 is 123; f13 gives no key. A lone digit is its character, but "10" is no
    // key name.
    const Case cases[] = {
        {"ctrl+shift+d", 'D', 3},
        {" Ctrl + SHIFT + D ", 'D', 3},
        {"alt+f5", 116, 4},
        {"F12", 123, 0},
        {"f13", 0, 0},
        {"5", '5', 0},
        {"shift+0", '0', 1},
        {"10", 0, 0},
        {"back", HotkeyManager::BackKey, 0},
        {"ctrl+enter", 13, 2},
        {"escape", 27, 0},
        {"backquote", 192, 0},
        {"pageup", 33, 0},
        {"nosuchkey", 0, 0},
        // The last key piece counts.
        {"a+b", 'B', 0},
        // Empty pieces are skipped; only modifiers bind nothing that can fire.
        {"ctrl++shift+", HotkeyManager::NoKey, 3},
        {"", HotkeyManager::NoKey, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Shortcut parsed = HotkeyManager::ParseShortcut(c.text);
        EXPECT_EQ(parsed.key, c.key);
        EXPECT_EQ(parsed.modifiers, c.modifiers);
        // Writing a shortcut out and parsing it again must give the same value, even when it has
        // no key.
        EXPECT_EQ(HotkeyManager::ParseShortcut(HotkeyManager::ShortcutText(parsed)), parsed);
    }
    EXPECT_EQ(HotkeyManager::ShortcutText({'D', 3}), "ctrl+shift+D");
}

class HotkeyManagerTest : public ::testing::Test {
protected:
    platform::KeyEvent key(int32_t code) {
        platform::KeyEvent event;
        event.keyCode = code;
        return event;
    }
    void bind(int32_t code, int32_t modifiers, bool answer, const std::string& name) {
        // The answer and the name are captured by value because the callback runs after bind has
        // returned.
        manager.add(code, modifiers, [this, answer, name] {
            ran.push_back(name);
            return answer;
        });
    }

    platform::HeadlessHost host;
    // Declared after the host, so it is destroyed first, while the stage it points to still
    // exists.
    HotkeyManager manager{&host.stage()};
    std::vector<std::string> ran;
};

TEST_F(HotkeyManagerTest, CtrlIsTheControlOrTheCommandKeyAndEveryModifierMustMatch) {
    bind('D', HotkeyManager::Ctrl, false, "ctrl+d");
    struct Case {
        const char* name;
        bool ctrl, command, control, shift, alt;
        bool fires;
    };
    // Any one of the three control flags satisfies the binding, but an extra shift or alt stops
    // it: modifiers must match exactly, not just be included.
    const Case cases[] = {
        {"ctrl", true, false, false, false, false, true},
        {"command", false, true, false, false, false, true},
        {"control", false, false, true, false, false, true},
        {"none", false, false, false, false, false, false},
        {"ctrl and shift", true, false, false, true, false, false},
        {"ctrl and alt", true, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ran.clear();
        platform::KeyEvent event = key('D');
        event.ctrlKey = c.ctrl;
        event.commandKey = c.command;
        event.controlKey = c.control;
        event.shiftKey = c.shift;
        event.altKey = c.alt;
        manager.press(event);
        EXPECT_EQ(ran.size(), c.fires ? 1u : 0u);
    }
}

TEST_F(HotkeyManagerTest, EveryMatchingBindingRunsAndATrueAnswerCancelsTheHostsHandling) {
    // The first callback's true answer neither stops the second nor is undone by its false one.
    bind('K', 0, true, "first");
    bind('K', 0, false, "second");
    bind('J', 0, true, "other");
    platform::StageInput input;
    input.kind = platform::StageInputKind::KeyDown;
    input.key = key('K');
    manager.onStageInput(input);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(input.canceled);

    ran.clear();
    manager.reset();
    bind('K', 0, false, "after reset");
    // The same input object is sent again, so the flag set by the first press has to be cleared by
    // hand.
    input.canceled = false;
    manager.onStageInput(input);
    EXPECT_EQ(ran, (std::vector<std::string>{"after reset"}));
    EXPECT_FALSE(input.canceled);
}

TEST_F(HotkeyManagerTest, OnlyPressesAimedAtTheStageItselfCount) {
    bind('K', 0, true, "k");
    // The false argument marks a press not aimed at the stage itself, and no callback may run for
    // it.
    host.stage().key(key('K'), false);
    EXPECT_TRUE(ran.empty());
    platform::KeyEvent up = key('K');
    up.down = false;
    host.stage().key(up);
    EXPECT_TRUE(ran.empty());
    host.stage().key(key('K'));
    EXPECT_EQ(ran, (std::vector<std::string>{"k"}));
}

}  // namespace
}  // namespace kestrel
