#pragma once
// The headless stage's text-entry overlay, a scripted editor for tests: it keeps the field it
// was given, and a test types into it, presses keys in it, presses on it and takes its focus
// away. Typing replaces the selection; a key the client does not take edits as the desktop's
// field does (TextEntryModel), over a clipboard of its own.

#include <string>

#include "platform/TextEntryModel.h"
#include "platform/TextEntryOverlay.h"

namespace kestrel::platform {

class HeadlessStage;

class HeadlessTextEntry : public ITextEntryOverlay {
public:
    explicit HeadlessTextEntry(HeadlessStage& stage) : stage_(stage) {}

    void show(const TextEntryField& field, ITextEntryListener& listener) override;
    void place(const TextEntryField& field) override { field_ = field; }
    void focus() override;
    std::string text() const override { return model_.text(); }
    void hide() override;
    bool shown() const override { return listener_ != nullptr; }

    // The field as last shown or placed.
    const TextEntryField& field() const { return field_; }
    bool focused() const { return focused_; }
    bool allSelected() const {
        return model_.anchor() == 0 && model_.caret() == model_.text().size();
    }
    std::string& clipboard() { return clipboard_; }
    // Scripted input; each does nothing while no field is shown.
    void type(const std::string& text);
    void key(const KeyEvent& key);
    // A pointer press (down) at the field's centre, delivered by the stage as aimed at the field.
    void pressField();
    void loseFocus();
    // Makes the next focusing report a focus loss while it runs, as a soft keyboard that is
    // still coming up may.
    void loseFocusWhileFocusing() { loseWhileFocusing_ = true; }

private:
    HeadlessStage& stage_;
    ITextEntryListener* listener_ = nullptr;
    TextEntryField field_;
    TextEntryModel model_;
    std::string clipboard_;
    bool focused_ = false;
    bool loseWhileFocusing_ = false;
};

}  // namespace kestrel::platform
