#include "platform/headless/HeadlessTextEntry.h"

#include <utility>

#include "platform/headless/HeadlessStage.h"

namespace kestrel::platform {

void HeadlessTextEntry::show(const TextEntryField& field, ITextEntryListener& listener) {
    field_ = field;
    model_.setText(field_.field.text());
    model_.setMultiline(field_.field.multiline());
    listener_ = &listener;
    focused_ = false;
}

void HeadlessTextEntry::focus() {
    if (!listener_)
        return;
    focused_ = true;
    model_.selectAll();
    if (std::exchange(loseWhileFocusing_, false))
        listener_->onEntryFocusLost();
}

void HeadlessTextEntry::hide() {
    listener_ = nullptr;
    focused_ = false;
}

void HeadlessTextEntry::type(const std::string& text) {
    if (!listener_ || !focused_)
        return;
    model_.insert(text);
    listener_->onEntryChanged();
}

void HeadlessTextEntry::key(const KeyEvent& key) {
    if (!listener_ || !focused_)
        return;
    if (listener_->onEntryKey(key) || !listener_)
        return;
    const TextEntryClipboard clipboard{
        [this]() -> std::optional<std::string> { return clipboard_; },
        [this](const std::string& text) { clipboard_ = text; }};
    if (model_.key(key, clipboard))
        listener_->onEntryChanged();
}

void HeadlessTextEntry::pressField() {
    if (!listener_)
        return;
    const double x = field_.field.width() / 2, y = field_.field.height() / 2;
    const double sx = field_.a * x + field_.b * y + field_.tx;
    const double sy = field_.c * x + field_.d * y + field_.ty;
    focused_ = true;
    stage_.pointer(StageInputKind::PointerDown, sx, sy, false);
}

void HeadlessTextEntry::loseFocus() {
    if (!listener_ || !focused_)
        return;
    focused_ = false;
    listener_->onEntryFocusLost();
}

}  // namespace kestrel::platform
