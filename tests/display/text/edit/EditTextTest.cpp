/*
 * Checks the two ways of editing a Text in place, on a headless stage whose timers and frames
 * advance when a test calls tick. Starting an editor hides the text and shows an entry field over
 * it; keys, presses, loss of focus, stop or the text leaving its scene end the editing and make
 * the text visible again. The display-list editor opens its field from a timer, so its tests need
 * host.tick(0) after start, while the system-entry editor opens at once. Callbacks write into one
 * shared log, and comparing the whole log shows that an editing ends exactly once and in which
 * way.
 */
#include "display/text/edit/EditTextDisplayListTextField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/scene/Scene.h"
#include "display/text/edit/EditTextSystemEntry.h"
#include "error/Error.h"
#include "platform/headless/HeadlessHost.h"

namespace kestrel {
namespace {

using Lines = std::vector<std::string>;

// Notes each call into a log shared by the callbacks of a test.
struct Callback : ITextEditCallback {
    Callback(Lines* log, std::string name) : log(log), name(std::move(name)) {}
    void onEditCompleted(const std::string& text) override {
        log->push_back(name + " completed " + text);
    }
    void onEditCanceled() override { log->push_back(name + " canceled"); }
    void onEditClosed(const std::string& text) override {
        log->push_back(name + " closed " + text);
    }
    // Not owned: the log has to outlive every editor that may still call back.
    Lines* log;
    std::string name;
};

// The modifiers go by position, so Key(Enter, false, true) is Enter with the command key.
platform::KeyEvent Key(int32_t code, bool ctrl = false, bool command = false,
                       bool control = false) {
    platform::KeyEvent key;
    key.keyCode = code;
    key.ctrlKey = ctrl;
    key.commandKey = command;
    key.controlKey = control;
    return key;
}

class EditTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An editor needs a text that is in a scene; starting on a detached one cancels.
        scene->appendChild(text.get());
        // The offset of 40, 30 reappears as the position of the entry field in the tests below.
        text->transform().setX(40);
        text->transform().setY(30);
    }
    // The new text belongs to no scene yet. Its size of 20 and box of 200x40 are the base for the
    // sizes expected below.
    DisplayRef<Text> make(const char* content, bool multiline = false) {
        auto style = std::make_shared<TextStyle>();
        style->multiline = multiline;
        style->wordWrap = multiline;
        style->format->size = 20;
        return DisplayObject::Make<Text>(style, 200, 40, std::optional<std::string>(content));
    }
    std::shared_ptr<Callback> callback(std::string name) {
        return std::make_shared<Callback>(&log, std::move(name));
    }
    platform::HeadlessTextEntry& entry() { return host.stage().textEntry(); }

    platform::HeadlessHost host;
    DisplayRef<Scene> scene = DisplayObject::Make<Scene>(nullptr, 800, 600);
    // make runs here while the fixture is still being built, so it must not use members declared
    // further down.
    DisplayRef<Text> text = make("old");
    Lines log;
};

class DisplayListEditTest : public EditTextTest {
protected:
    // As a member of the derived fixture the editor is destroyed before the host, the text and the
    // log, which it still uses when it closes an open editing.
    EditTextDisplayListTextField editor{host.stage(), host.timers()};
};

TEST_F(DisplayListEditTest, StartingWaitsForTheTimerThenShowsTheFieldOverTheHiddenText) {
    editor.start(*text, "label", callback("a"));
    // Between start and the timer the editor counts as active although nothing is shown and the
    // text is still visible.
    EXPECT_TRUE(editor.is_active());
    EXPECT_FALSE(entry().shown());
    EXPECT_TRUE(text->visible());
    host.tick(0);
    ASSERT_TRUE(entry().shown());
    EXPECT_TRUE(entry().focused());
    EXPECT_TRUE(entry().allSelected());
    EXPECT_FALSE(text->visible());
    EXPECT_EQ(entry().text(), "old");
    const platform::TextEntryField& field = entry().field();
    // The field has the box's own size at scale 1; its place on the stage is given by tx and ty.
    EXPECT_EQ(field.field.width(), 200);
    EXPECT_EQ(field.field.height(), 40);
    EXPECT_EQ(field.field.scale(), 1);
    EXPECT_EQ(field.tx, 40);
    EXPECT_EQ(field.ty, 30);
    EXPECT_TRUE(log.empty());
}

TEST_F(DisplayListEditTest, KeysConfirmCancelOrBreakTheLineByTheFieldsKind) {
    struct Case {
        bool multiline;
        platform::KeyEvent key;
        const char* expected;  // the log, or none while editing goes on
        const char* field;     // the field's text afterwards
    };
    using platform::keys::Enter;
    using platform::keys::Escape;
    // On a single line Enter completes with or without a modifier and Escape cancels. With several
    // lines plain Enter has to insert a break, so a modifier is needed to complete, and Escape
    // completes too instead of throwing the input away.
    const Case cases[] = {
        {false, Key(Enter), "a completed typed", ""},
        {false, Key(Enter, true), "a completed typed", ""},
        {false, Key(Escape), "a canceled", ""},
        {true, Key(Enter), nullptr, "typed\n"},
        {true, Key(Enter, true), "a completed typed", ""},
        {true, Key(Enter, false, true), "a completed typed", ""},
        {true, Key(Enter, false, false, true), "a completed typed", ""},
        {true, Key(Escape), "a completed typed", ""},
        {false, Key(65), nullptr, "typed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.multiline ? "multi-line " : "single-line ") +
                     std::to_string(c.key.keyCode) + (c.key.ctrlKey ? " ctrl" : "") +
                     (c.key.commandKey ? " command" : "") + (c.key.controlKey ? " control" : ""));
        log.clear();
        DisplayRef<Text> edited = make("old", c.multiline);
        scene->appendChild(edited.get());
        editor.start(*edited, "", callback("a"));
        host.tick(0);
        // Typing replaces the old content, because the field opens with all of it selected.
        entry().type("typed");
        entry().key(c.key);
        if (c.expected) {
            EXPECT_EQ(log, Lines{c.expected});
            EXPECT_FALSE(editor.is_active());
            EXPECT_FALSE(entry().shown());
            EXPECT_TRUE(edited->visible());
            // The editors leave the text to the callback's owner.
            EXPECT_EQ(edited->getText(), "old");
        } else {
            EXPECT_TRUE(log.empty());
            EXPECT_TRUE(editor.is_active());
            EXPECT_EQ(entry().text(), c.field);
            // Ends the editing that the key left open, so the next case starts with an idle
            // editor.
            editor.stop();
            EXPECT_EQ(log, Lines{std::string("a closed ") + c.field});
        }
        edited->dispose();
    }
}

TEST_F(DisplayListEditTest, ASecondStartClosesTheFirstWithItsText) {
    DisplayRef<Text> other = make("other");
    scene->appendChild(other.get());
    editor.start(*text, "", callback("a"));
    host.tick(0);
    entry().type("typed");
    editor.start(*other, "", callback("b"));
    // The first editing is closed inside the second start, before the second one's timer has run,
    // and its text is shown again at once.
    EXPECT_EQ(log, Lines{"a closed typed"});
    EXPECT_TRUE(text->visible());
    host.tick(0);
    EXPECT_EQ(entry().text(), "other");
    EXPECT_FALSE(other->visible());
    entry().key(Key(platform::keys::Enter));
    EXPECT_EQ(log, (Lines{"a closed typed", "b completed other"}));
}

TEST_F(DisplayListEditTest, EachTimerRaceEndsThePendingStartOnce) {
    enum Race { Stop, NewerStart, Removed, Disposed };
    struct Case {
        const char* name;
        Race race;
        Lines expected;
    };
    // Each case steps in between start and the timer. The field never opened for the first
    // editing, so it reports the text's own content. In the newer-start case the second editing
    // opens normally and is closed by the stop after the ticks.
    const Case cases[] = {
        {"stop", Stop, Lines{"a closed old"}},
        {"newer start", NewerStart, Lines{"a closed old", "b closed old"}},
        {"removed from its scene", Removed, Lines{"a closed old"}},
        {"disposed", Disposed, Lines{"a closed "}},  // a disposed text holds none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        DisplayRef<Text> edited = make("old");
        scene->appendChild(edited.get());
        editor.start(*edited, "", callback("a"));
        switch (c.race) {
            case Stop:
                editor.stop();
                break;
            case NewerStart:
                editor.start(*edited, "", callback("b"));
                break;
            case Removed:
                edited->removeFromParent();
                break;
            case Disposed:
                edited->dispose();
                break;
        }
        host.tick(0);
        // A later frame gives a stale timer or a second report the chance to show up.
        host.tick(16);
        // For an editing that has already ended this must add nothing to the log.
        editor.stop();
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(editor.is_active());
        EXPECT_FALSE(entry().shown());
        EXPECT_EQ(host.timers().pending(), 0u);
    }
}

TEST_F(DisplayListEditTest, ATextLeavingItsSceneClosesAtTheNextFrame) {
    for (bool dispose : {false, true}) {
        SCOPED_TRACE(dispose ? "disposed" : "detached");
        log.clear();
        DisplayRef<Text> edited = make("old");
        scene->appendChild(edited.get());
        editor.start(*edited, "", callback("a"));
        host.tick(0);
        entry().type("typed");
        if (dispose)
            edited->dispose();
        else
            edited->removeFromParent();
        // Leaving the scene reports nothing by itself; the editor notices it when the next frame
        // runs.
        EXPECT_TRUE(log.empty());
        host.tick(16);
        // The typed text survives even dispose, because it is read from the entry field and not
        // from the text.
        EXPECT_EQ(log, Lines{"a closed typed"});
        EXPECT_FALSE(entry().shown());
        // A detached text is made visible again, whereas a disposed one is left alone.
        EXPECT_EQ(edited->visible(), !dispose);
    }
}

TEST_F(DisplayListEditTest, PressesOnTheStageCloseAndFocusLossCloses) {
    editor.start(*text, "", callback("a"));
    host.tick(0);
    entry().pressField();
    EXPECT_TRUE(editor.is_active());
    // The point 5, 5 lies outside the box, which begins at 40, 30. The press on the field before
    // it had to keep the editing open.
    host.stage().pointer(platform::StageInputKind::PointerDown, 5, 5);
    EXPECT_EQ(log, Lines{"a closed old"});

    // A focus loss the focusing itself reports ends nothing; a later one closes.
    entry().loseFocusWhileFocusing();
    editor.start(*text, "", callback("b"));
    host.tick(0);
    EXPECT_TRUE(editor.is_active());
    entry().type("x");
    entry().loseFocus();
    EXPECT_EQ(log, (Lines{"a closed old", "b closed x"}));
    EXPECT_TRUE(text->visible());
}

TEST_F(DisplayListEditTest, LongInputShrinksTheFieldToTheBoxButNotBelowTheFloor) {
    editor.start(*text, "", callback("a"));
    host.tick(0);
    entry().type(std::string(60, 'W'));
    const platform::TextEntryField& shrunk = entry().field();
    const double s = shrunk.field.scale();
    EXPECT_LT(s, 1);
    EXPECT_GT(s, 0.01);
    // The field grows by 1 / s while its matrix shrinks by s, so it keeps covering the box of
    // 200x40. At s = 0.5 it would be 400x80.
    EXPECT_NEAR(shrunk.field.width() * s, 200, 1e-9);
    EXPECT_NEAR(shrunk.field.height() * s, 40, 1e-9);
    EXPECT_EQ(shrunk.a, s);
    EXPECT_EQ(shrunk.d, s);
    EXPECT_EQ(shrunk.tx, 40);
    entry().type(std::string(20000, 'W'));
    // At the floor the scale stops, however much longer the text gets.
    EXPECT_EQ(entry().field().field.scale(), 0.01);
    EXPECT_EQ(editor.textField().scale(), 0.01);
    entry().key(Key(platform::keys::Enter));
    ASSERT_EQ(log.size(), 1u);
}

TEST_F(DisplayListEditTest, TheFieldMapsScenePixelsOntoStagePoints) {
    // 400x300 points show 800x600 pixels, so one point is two pixels. The text's scale of 2
    // therefore becomes 1 on the stage, and its position 40, 30 becomes 20, 15.
    host.stage().resize(400, 300, 800, 600);
    text->transform().setScaleX(2);
    text->transform().setScaleY(2);
    editor.start(*text, "", callback("a"));
    host.tick(0);
    const platform::TextEntryField& field = entry().field();
    EXPECT_EQ(field.a, 1);
    EXPECT_EQ(field.d, 1);
    EXPECT_EQ(field.tx, 20);
    EXPECT_EQ(field.ty, 15);
}

TEST_F(DisplayListEditTest, ACallbackMayStartTheNextEditing) {
    struct Again : Callback {
        Again(Lines* log, EditTextDisplayListTextField* editor, Text* text)
            : Callback(log, "a"), editor(editor), text(text) {}
        void onEditCompleted(const std::string& value) override {
            Callback::onEditCompleted(value);
            // Starts again from inside the report, so the editor must have finished the old
            // editing before it calls back. Cleaning up afterwards would end the new one.
            editor->start(*text, "", std::make_shared<Callback>(log, "b"));
        }
        EditTextDisplayListTextField* editor;
        Text* text;
    };
    editor.start(*text, "", std::make_shared<Again>(&log, &editor, text.get()));
    host.tick(0);
    entry().key(Key(platform::keys::Enter));
    EXPECT_TRUE(editor.is_active());
    // The nested start waits for a timer of its own, like any other.
    host.tick(0);
    EXPECT_TRUE(entry().shown());
    EXPECT_FALSE(text->visible());
    editor.stop();
    EXPECT_EQ(log, (Lines{"a completed old", "b closed old"}));
}

TEST_F(EditTextTest, AnEditorGoingAwayClosesWhatItStarted) {
    for (bool fired : {false, true}) {
        SCOPED_TRACE(fired ? "active" : "waiting");
        log.clear();
        {
            // The test uses the base fixture, so this local editor is the only one on the stage,
            // and the end of the block destroys it.
            EditTextDisplayListTextField editor(host.stage(), host.timers());
            editor.start(*text, "", callback("a"));
            if (fired)
                host.tick(0);
        }
        EXPECT_EQ(log, Lines{"a closed old"});
        // A timer left behind would call into the destroyed editor.
        EXPECT_EQ(host.timers().pending(), 0u);
        EXPECT_FALSE(entry().shown());
        EXPECT_TRUE(text->visible());
    }
}

TEST_F(DisplayListEditTest, AHiddenTextStaysHiddenAfterItsEditing) {
    text->setVisible(false);
    editor.start(*text, "", callback("a"));
    host.tick(0);
    editor.stop();
    // Ending restores the visibility found at the start and does not simply show the text.
    EXPECT_FALSE(text->visible());
}

TEST_F(DisplayListEditTest, StartRefusesAMissingCallback) {
    EXPECT_THROW(editor.start(*text, "", nullptr), Error);
    // The refusal comes before any state changes, so the editor can be used again.
    EXPECT_FALSE(editor.is_active());
}

class SystemEntryEditTest : public EditTextTest {
protected:
    // Takes no timers, as it shows its control during start.
    EditTextSystemEntry editor{host.stage()};
};

TEST_F(SystemEntryEditTest, BackAndEscapeCancelEnterCommitsASingleLineControl) {
    struct Case {
        bool multiline;
        int32_t key;
        const char* expected;
    };
    // Unlike in the display-list editor, Escape cancels with several lines too. Plain Enter with
    // several lines adds a break and leaves the editing open.
    const Case cases[] = {
        {false, EditTextSystemEntry::BackKey, "a canceled"},
        {false, platform::keys::Escape, "a canceled"},
        {true, platform::keys::Escape, "a canceled"},
        {false, platform::keys::Enter, "a completed typed"},
        {true, platform::keys::Enter, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + (c.multiline ? " multi-line" : ""));
        log.clear();
        DisplayRef<Text> edited = make("old", c.multiline);
        scene->appendChild(edited.get());
        editor.start(*edited, "", callback("a"));
        EXPECT_TRUE(editor.is_active());
        EXPECT_FALSE(edited->visible());
        entry().type("typed");
        entry().key(Key(c.key));
        if (c.expected) {
            EXPECT_EQ(log, Lines{c.expected});
            EXPECT_FALSE(editor.is_active());
            EXPECT_TRUE(edited->visible());
        } else {
            EXPECT_EQ(entry().text(), "typed\n");
            // The control is still open after the line break; losing the focus closes it with the
            // text typed so far.
            entry().loseFocus();
            EXPECT_EQ(log, Lines{"a closed typed\n"});
        }
        edited->dispose();
    }
}

TEST_F(SystemEntryEditTest, TheControlCoversTheBoxAtTheTextsSizeOnScreen) {
    text->transform().setScaleX(2);
    text->transform().setScaleY(2);
    editor.start(*text, "", callback("a"));
    const platform::TextEntryField& field = entry().field();
    EXPECT_EQ(field.tx, 40);
    EXPECT_EQ(field.ty, 30);
    // The text's scale goes into the control's size and font here, not into a matrix: 200 * 2 and
    // 40 * 2 for the box, 20 * 2 for the letters.
    EXPECT_EQ(field.field.width(), 400);
    EXPECT_EQ(field.field.height(), 80);
    EXPECT_EQ(field.field.defaultTextFormat().size, 40);
    EXPECT_EQ(field.field.defaultTextFormat().italic, false);
    EXPECT_EQ(entry().text(), "old");
}

TEST_F(SystemEntryEditTest, AMirroredTextKeepsItsSizeOnScreen) {
    text->transform().setScaleX(-2);
    text->transform().setScaleY(2);
    editor.start(*text, "", callback("a"));
    const platform::TextEntryField& field = entry().field();
    EXPECT_EQ(field.field.defaultTextFormat().size, 40);
    // Mirrored, the box runs left from x = 40 to 40 - 2 * 200 = -360, and the control is placed at
    // that left edge. Font size and width use the amount of the scale without its sign.
    EXPECT_EQ(field.tx, -360);
    EXPECT_EQ(field.field.width(), 400);
}

TEST_F(SystemEntryEditTest, OtherEndsCloseWithTheControlsText) {
    DisplayRef<Text> other = make("other");
    scene->appendChild(other.get());
    editor.start(*text, "", callback("a"));
    // Starting the second editing closes the first, with the text its control holds.
    editor.start(*other, "", callback("b"));
    other->removeFromParent();
    // The removal is noticed when a frame runs; without this tick the next start would be what
    // closes "b".
    host.tick(16);
    editor.start(*text, "", callback("c"));
    editor.stop();
    text->removeFromParent();
    // The text is out of its scene, so there is no place to show the control, and the callback
    // hears of a cancel during start.
    editor.start(*text, "", callback("d"));
    EXPECT_EQ(log, (Lines{"a closed old", "b closed other", "c closed old", "d canceled"}));
    EXPECT_FALSE(editor.is_active());
}

}  // namespace
}  // namespace kestrel
