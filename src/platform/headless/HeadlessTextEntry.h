#pragma once
// The headless stage's text-entry overlay, a scripted editor for tests: it keeps the field it
// was given, and a test types into it, presses keys in it, presses on it and takes its focus
// away. Typing replaces the text while the whole of it is selected and appends otherwise; a
// key the client does not take edits as a plain field would (Enter breaks the line of a
// multi-line field, Backspace removes the selection or the last character).

#include <string>

#include "platform/TextEntryOverlay.h"

namespace kestrel::platform {

class HeadlessStage;

class HeadlessTextEntry : public ITextEntryOverlay {
public:
    explicit HeadlessTextEntry(HeadlessStage& stage) : stage_(stage) {}

    void show(const TextEntryField& field, ITextEntryListener& listener) override;
    void place(const TextEntryField& field) override { field_ = field; }
    void focus() override;
    std::string text() const override { return text_; }
    void hide() override;
    bool shown() const override { return listener_ != nullptr; }

    // The field as last shown or placed.
    const TextEntryField& field() const { return field_; }
    bool focused() const { return focused_; }
    bool allSelected() const { return allSelected_; }
    // Scripted input; each does nothing while no field is shown.
    void type(const std::string& text);
    void key(const KeyEvent& key);
    // A pointer press at the field's centre, delivered by the stage as aimed at the field.
    void pressField();
    void loseFocus();

private:
    void changed();

    HeadlessStage& stage_;
    ITextEntryListener* listener_ = nullptr;
    TextEntryField field_;
    std::string text_;
    bool focused_ = false, allSelected_ = false;
};

}  // namespace kestrel::platform
