#pragma once
// The host's text-entry overlay: one input field shown above the GPU picture, where the
// player types. Its client gives it the field to show (the box, scale, default format, text,
// wrap and multi-line settings of a text field) and where (a matrix from the field's units to
// stage points); the overlay tells the client of each key pressed in the field, each change
// of its text and the loss of its focus. A press on the shown field reaches the stage aimed
// at a native object (StageInput::onStage false), so neither the game nor a press handler of
// the stage takes it.

#include <string>

#include "platform/Input.h"
#include "platform/text/TextField.h"

namespace kestrel::platform {

struct TextEntryField {
    TextField field;
    // Field units to stage points: x' = a x + b y + tx, y' = c x + d y + ty.
    double a = 1, b = 0, tx = 0, c = 0, d = 1, ty = 0;
};

class ITextEntryListener {
public:
    virtual ~ITextEntryListener() = default;
    // A key pressed while the field has the focus; true when the client took it, so that the
    // field does not act on it (an Enter taken is no line break).
    virtual bool onEntryKey(const KeyEvent& key) = 0;
    virtual void onEntryChanged() = 0;
    virtual void onEntryFocusLost() = 0;
};

class ITextEntryOverlay {
public:
    virtual ~ITextEntryOverlay() = default;
    // Shows the field with its text and tells the listener until hidden; a field already
    // shown is taken over.
    virtual void show(const TextEntryField& field, ITextEntryListener& listener) = 0;
    // Moves or refits the shown field; its text, caret and selection stay.
    virtual void place(const TextEntryField& field) = 0;
    // Gives the field the keyboard focus and selects its whole text.
    virtual void focus() = 0;
    // The field's plain text, lines separated by "\n".
    virtual std::string text() const = 0;
    // Takes the field away; the listener is told nothing more.
    virtual void hide() = 0;
    virtual bool shown() const = 0;
};

}  // namespace kestrel::platform
