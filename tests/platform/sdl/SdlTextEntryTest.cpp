/*
 * Feeds hand-made SDL events to an SdlTextEntry and checks where route sends each one: to the
 * stage, to the field, or taken outright. A test calls show with a field and a listener, then
 * focus, then routes events; the listener logs its callbacks, so their order can be checked along
 * with the text.
 */
#include "platform/sdl/SdlTextEntry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kestrel::platform {
namespace {

struct Listener : ITextEntryListener {
    bool onEntryKey(const KeyEvent& key) override {
        log.push_back("key " + std::to_string(key.keyCode));
        // Returning true tells the entry that the client has used the key, so the field does not
        // act on it. Only Enter is ever claimed, and only while take is set; Backspace still
        // reaches the field.
        return key.keyCode == keys::Enter && take;
    }
    void onEntryChanged() override { log.push_back("changed"); }
    void onEntryFocusLost() override { log.push_back("focus lost"); }
    std::vector<std::string> log;
    bool take = true;
};

SDL_Event Button(Uint32 type, int32_t x, int32_t y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Key(SDL_Keycode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = code;
    return e;
}

SDL_Event TextInput(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a fixed array, so longer text is cut one byte short of its size to leave
    // room for the terminator.
    std::strncpy(e.text.text, text, sizeof e.text.text - 1);
    return e;
}

// A field of 100 × 20 units at twice the size, placed at (10, 10) in window points.
TextEntryField Field(const char* text, bool multiline) {
    TextEntryField field;
    field.field.setWidth(100);
    field.field.setHeight(20);
    field.field.setMultiline(multiline);
    field.field.setText(text);
    // A field point (x, y) lands at (2x + 10, 2y + 10), so the 100 by 20 field covers 10 to 210
    // across and 10 to 50 down.
    field.a = field.d = 2;
    field.tx = field.ty = 10;
    return field;
}

TEST(SdlTextEntry, EventsGoToTheFocusedFieldFirst) {
    using Route = SdlTextEntry::Route;
    SdlTextEntry entry(nullptr);
    Listener listener;
    EXPECT_EQ(entry.route(TextInput("x")), Route::Stage);
    entry.show(Field("old", false), listener);
    // Before the focus, keys are the stage's; a press on the field takes the focus.
    EXPECT_EQ(entry.route(Key(SDLK_a)), Route::Stage);
    entry.focus();
    // The first typing after the focus replaces "old" as a whole; it is not added to it.
    EXPECT_EQ(entry.route(TextInput("new")), Route::Taken);
    EXPECT_EQ(entry.text(), "new");
    EXPECT_EQ(entry.route(Key(SDLK_BACKSPACE)), Route::Field);
    EXPECT_EQ(entry.text(), "ne");
    EXPECT_EQ(entry.route(Key(SDLK_RETURN)), Route::Field);
    EXPECT_EQ(entry.text(), "ne");
    // With the right edge at 210, a press at 209 is the field's and one at 211 the stage's.
    EXPECT_EQ(entry.route(Button(SDL_MOUSEBUTTONDOWN, 209, 49)), Route::Field);
    EXPECT_EQ(entry.route(Button(SDL_MOUSEBUTTONDOWN, 211, 49)), Route::Stage);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The stage still gets the window's focus loss, although the entry acts on it too by dropping
    // its own focus.
    EXPECT_EQ(entry.route(lost), Route::Stage);
    EXPECT_FALSE(entry.focused());
    // Typed text logs only a change; Backspace logs its key before the change it causes; the
    // claimed Enter logs no change.
    EXPECT_EQ(listener.log,
              (std::vector<std::string>{"changed", "key 8", "changed", "key 13", "focus lost"}));
    entry.hide();
    EXPECT_EQ(entry.route(Button(SDL_MOUSEBUTTONDOWN, 20, 20)), Route::Stage);
}

TEST(SdlTextEntry, AnEnterTheClientLeavesBreaksAMultiLineField) {
    SdlTextEntry entry(nullptr);
    Listener listener;
    listener.take = false;
    entry.show(Field("a", true), listener);
    entry.focus();
    // End puts the caret behind the "a", so that the line break and the "b" are added after it.
    entry.route(Key(SDLK_END));
    entry.route(Key(SDLK_RETURN));
    entry.route(TextInput("b"));
    EXPECT_EQ(entry.text(), "a\nb");
}

// The key that opens a console and focuses its field has its character queued behind it; the
// field does not take that character, only what is typed after the focus.
TEST(SdlTextEntry, TextQueuedBeforeTheFocusIsNotTyped) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SdlTextEntry entry(nullptr);
    Listener listener;
    entry.show(Field("", false), listener);
    SDL_Event queued = TextInput("`");
    ASSERT_EQ(SDL_PushEvent(&queued), 1) << SDL_GetError();
    // The focus has to come between the two pushes: the character queued before it must be dropped
    // and the one queued after it kept.
    entry.focus();
    SDL_Event typed = TextInput("1");
    ASSERT_EQ(SDL_PushEvent(&typed), 1) << SDL_GetError();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        entry.route(event);
    EXPECT_EQ(entry.text(), "1");
    entry.hide();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace kestrel::platform
