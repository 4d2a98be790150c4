/*
 * Runs editing steps through a text entry model and compares the text, caret, anchor and clipboard
 * left at the end. For each case in a table a fresh model gets its line mode and start text, then
 * takes the steps in order, either as inserted text or as key events. The clipboard is a local
 * string behind two callbacks, so cut, copy and paste touch nothing outside the test.
 */
#include "platform/TextEntryModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel::platform {
namespace {

// One step: a key (code, Ctrl, Shift) or, with code 0, text typed.
struct Step {
    int32_t code;
    const char* typed = "";
    bool ctrl = false, shift = false;
};

Step Type(const char* text) {
    return {0, text};
}

TEST(TextEntryModelTest, EditingKeysAndTheClipboard) {
    struct Case {
        const char* name;
        const char* start;
        bool multiline;
        std::vector<Step> steps;
        const char* text;
        // The caret is the end of the selection that moves and the anchor the end that stays; they
        // are equal when nothing is selected. Shift+Home on "abc" leaves the caret at 0 and the
        // anchor at 3.
        size_t caret, anchor;
        const char* clipboard;
    };
    using namespace keys;
    // In "shift extends", Left moves from 4 to 3, Shift+Left selects the "c", and "X" replaces it,
    // which gives "abXd" with the caret at 3. A "\r\n" pair counts as one break, so the multi-line
    // text is six characters long after Enter.
    const Case cases[] = {
        {"typing replaces the whole selection",
         "old",
         false,
         {{65, "", true}, Type("new")},
         "new",
         3,
         3,
         ""},
        {"backspace takes one whole character", "a\xC3\xA9", false, {{Backspace}}, "a", 1, 1, ""},
        {"delete at the end does nothing", "ab", false, {{Delete}}, "ab", 2, 2, ""},
        {"shift extends, typing replaces",
         "abcd",
         false,
         {{Left}, {Left, "", false, true}, Type("X")},
         "abXd",
         3,
         3,
         ""},
        {"left collapses a selection to its start",
         "abcd",
         false,
         {{65, "", true}, {Left}, Type(">")},
         ">abcd",
         1,
         1,
         ""},
        {"home and end", "bc", false, {{Home}, Type("a"), {End}, Type("d")}, "abcd", 4, 4, ""},
        {"single-line drops line breaks",
         "",
         false,
         {Type("a\r\nb\nc\rd"), {Enter}},
         "abcd",
         4,
         4,
         ""},
        {"multi-line keeps one break each",
         "",
         true,
         {Type("a\r\nb\rc"), {Enter}},
         "a\nb\nc\n",
         6,
         6,
         ""},
        {"cut then paste twice",
         "abc",
         false,
         {{Left, "", false, true}, {88, "", true}, {86, "", true}, {86, "", true}},
         "abcc",
         4,
         4,
         "c"},
        {"copy keeps the text",
         "abc",
         false,
         {{Home, "", false, true}, {67, "", true}},
         "abc",
         0,
         3,
         "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts empty for each case, so the cases that neither cut nor copy expect "".
        std::string clipboard;
        const TextEntryClipboard board{[&]() -> std::optional<std::string> { return clipboard; },
                                       [&](const std::string& text) { clipboard = text; }};
        TextEntryModel model;
        model.setMultiline(c.multiline);
        // The caret ends up behind the start text: the Delete case relies on this and changes
        // nothing.
        model.setText(c.start);
        for (const Step& step : c.steps) {
            if (step.code == 0) {
                model.insert(step.typed);
                continue;
            }
            KeyEvent key;
            key.keyCode = step.code;
            key.ctrlKey = step.ctrl;
            key.shiftKey = step.shift;
            model.key(key, board);
        }
        EXPECT_EQ(model.text(), c.text);
        EXPECT_EQ(model.caret(), c.caret);
        EXPECT_EQ(model.anchor(), c.anchor);
        EXPECT_EQ(clipboard, c.clipboard);
    }
}

}  // namespace
}  // namespace kestrel::platform
