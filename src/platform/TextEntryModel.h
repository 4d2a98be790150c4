#pragma once
// The editable content of a text-entry field as a platform's own field keeps it: UTF-8 text,
// a caret and a selection anchor (byte offsets on character boundaries), the composition an
// input method has under way, and the editing keys: Backspace and Delete, the arrows, Home
// and End (with Shift extending the selection), Enter as a line break in a multi-line field,
// and Ctrl with A (select all), C, X and V over the clipboard given.

#include <functional>
#include <optional>
#include <string>

#include "platform/Input.h"

namespace kestrel::platform {

struct TextEntryClipboard {
    std::function<std::optional<std::string>()> get;
    std::function<void(const std::string&)> set;
};

class TextEntryModel {
public:
    // The text with the caret at its end and nothing selected.
    void setText(std::string text);
    const std::string& text() const { return text_; }
    size_t caret() const { return caret_; }
    size_t anchor() const { return anchor_; }
    bool multiline() const { return multiline_; }
    // A single-line field takes no line breaks: they are dropped from what is inserted.
    void setMultiline(bool value) { multiline_ = value; }

    bool hasSelection() const { return caret_ != anchor_; }
    std::string selectedText() const;
    void selectAll();
    // Replaces the selection; ends any composition.
    void insert(const std::string& text);
    void setComposition(std::string text) { composition_ = std::move(text); }
    const std::string& composition() const { return composition_; }

    // Applies an editing key; true when it changed the text.
    bool key(const KeyEvent& key, const TextEntryClipboard& clipboard);

private:
    size_t previous(size_t at) const;
    size_t next(size_t at) const;
    void moveTo(size_t at, bool extend);
    void eraseSelection();

    std::string text_;
    size_t caret_ = 0, anchor_ = 0;
    bool multiline_ = false;
    std::string composition_;
};

}  // namespace kestrel::platform
