/*
 * Plays the part of a text editor whose edits come from scripted calls. show binds a listener and
 * loads the text, focus selects all of it, and edits then change text_ before telling the
 * listener. A null listener_ means no field is shown.
 */
#include "platform/headless/HeadlessTextEntry.h"

#include "platform/headless/HeadlessStage.h"

namespace kestrel::platform {

void HeadlessTextEntry::show(const TextEntryField& field, ITextEntryListener& listener) {
    field_ = field;
    text_ = field_.field.text();
    listener_ = &listener;
    focused_ = allSelected_ = false;
}

void HeadlessTextEntry::focus() {
    if (!listener_)
        return;
    focused_ = true;
    allSelected_ = true;
}

void HeadlessTextEntry::hide() {
    listener_ = nullptr;
    focused_ = allSelected_ = false;
}

void HeadlessTextEntry::changed() {
    if (listener_)
        listener_->onEntryChanged();
}

void HeadlessTextEntry::type(const std::string& text) {
    if (!listener_ || !focused_)
        return;
    if (allSelected_)
        text_.clear();
    allSelected_ = false;
    text_ += text;
    changed();
}

void HeadlessTextEntry::key(const KeyEvent& key) {
    if (!listener_ || !focused_)
        return;
    // The listener sees the key first and may hide the field while handling it, so listener_ is
    // tested again before any edit.
    if (listener_->onEntryKey(key) || !listener_ || !key.down)
        return;
    if (key.keyCode == keys::Enter && field_.field.multiline()) {
        type("\n");
    } else if (key.keyCode == keys::Backspace) {
        if (allSelected_) {
            text_.clear();
        } else {
            // The last character: its lead byte and any continuation bytes after it.
            while (!text_.empty() && (static_cast<unsigned char>(text_.back()) & 0xC0) == 0x80)
                text_.pop_back();
            // The lead byte: for "é", bytes C3 A9, the loop takes A9 and this takes C3.
            if (!text_.empty())
                text_.pop_back();
        }
        allSelected_ = false;
        changed();
    }
}

void HeadlessTextEntry::pressField() {
    if (!listener_)
        return;
    // The centre is mapped through the field's matrix: a 100 by 20 field with a = d = 2, b = c =
    // 0, tx = 10, ty = 5 is pressed at (110, 25).
    const double x = field_.field.width() / 2, y = field_.field.height() / 2;
    const double sx = field_.a * x + field_.b * y + field_.tx;
    const double sy = field_.c * x + field_.d * y + field_.ty;
    focused_ = true;
    stage_.pointer(StageInputKind::PointerDown, sx, sy, false);
    stage_.pointer(StageInputKind::PointerUp, sx, sy, false);
}

void HeadlessTextEntry::loseFocus() {
    if (!listener_ || !focused_)
        return;
    // Cleared before the call, so a listener that asks already finds the focus gone.
    focused_ = allSelected_ = false;
    listener_->onEntryFocusLost();
}

}  // namespace kestrel::platform
