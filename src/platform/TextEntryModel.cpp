/*
 * Edits a UTF-8 string through two byte offsets, the caret and the anchor; the selection is
 * whatever lies between them, in either order. Keys either move the offsets or go through
 * eraseSelection() and insert(), which leave both offsets together after the edit. Offsets move by
 * whole characters, so no edit made here splits a multi-byte sequence.
 */
#include "platform/TextEntryModel.h"

#include <algorithm>

namespace kestrel::platform {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; the byte that starts a character never does.
bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

void TextEntryModel::setText(std::string text) {
    text_ = std::move(text);
    caret_ = anchor_ = text_.size();
    composition_.clear();
}

std::string TextEntryModel::selectedText() const {
    const size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    return text_.substr(from, to - from);
}

void TextEntryModel::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
}

// Steps back one byte, then over continuation bytes to the character's first byte. In "aé" (3
// bytes) it goes from 3 to 2, which is a continuation byte, and so to 1.
size_t TextEntryModel::previous(size_t at) const {
    if (at == 0)
        return 0;
    --at;
    while (at > 0 && Continuation(text_[at]))
        --at;
    return at;
}

size_t TextEntryModel::next(size_t at) const {
    if (at >= text_.size())
        return text_.size();
    ++at;
    while (at < text_.size() && Continuation(text_[at]))
        ++at;
    return at;
}

// Without extend the anchor follows the caret, which drops the selection; with it the anchor stays
// as the fixed end.
void TextEntryModel::moveTo(size_t at, bool extend) {
    caret_ = at;
    if (!extend)
        anchor_ = at;
}

void TextEntryModel::eraseSelection() {
    const size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    text_.erase(from, to - from);
    caret_ = anchor_ = from;
}

// Line breaks are normalized before the selection is replaced: "a\r\nb\rc" becomes "a\nb\nc" in a
// multi-line field and "abc" in a single-line one.
void TextEntryModel::insert(const std::string& text) {
    std::string taken;
    taken.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            // "\r\n" and a lone "\r" are one line break.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                continue;
            if (multiline_)
                taken += '\n';
        } else if (c != '\n' || multiline_) {
            taken += c;
        }
    }
    eraseSelection();
    text_.insert(caret_, taken);
    caret_ = anchor_ = caret_ + taken.size();
    composition_.clear();
}

bool TextEntryModel::key(const KeyEvent& key, const TextEntryClipboard& clipboard) {
    if (!key.down)
        return false;
    const bool extend = key.shiftKey;
    if (key.ctrlKey || key.commandKey) {
        switch (key.keyCode) {
            case 65:  // A
                selectAll();
                // False because only the selection changed, not the text.
                return false;
            case 67:  // C
                if (hasSelection() && clipboard.set)
                    clipboard.set(selectedText());
                return false;
            case 88:  // X
                if (!hasSelection())
                    return false;
                if (clipboard.set)
                    clipboard.set(selectedText());
                eraseSelection();
                return true;
            case 86:  // V
                if (clipboard.get)
                    if (std::optional<std::string> pasted = clipboard.get()) {
                        insert(*pasted);
                        return true;
                    }
                return false;
            default:
                // Other keys held with Ctrl or Command go on to the plain editing keys below, so
                // Ctrl+Left moves like Left.
                break;
        }
    }
    switch (key.keyCode) {
        case keys::Backspace:
            // With nothing selected, the character before the caret is selected first, so one
            // erase serves both cases. At the start of the text the anchor does not move, the
            // selection stays empty and nothing changes.
            if (!hasSelection())
                anchor_ = previous(caret_);
            if (!hasSelection())
                return false;
            eraseSelection();
            return true;
        case keys::Delete:
            if (!hasSelection())
                anchor_ = next(caret_);
            if (!hasSelection())
                return false;
            eraseSelection();
            return true;
        case keys::Left:
            // Without Shift, an arrow key first collapses a selection to its near end instead of
            // moving one character on.
            moveTo(hasSelection() && !extend ? std::min(caret_, anchor_) : previous(caret_),
                   extend);
            return false;
        case keys::Right:
            moveTo(hasSelection() && !extend ? std::max(caret_, anchor_) : next(caret_), extend);
            return false;
        case keys::Home:
            moveTo(0, extend);
            return false;
        case keys::End:
            moveTo(text_.size(), extend);
            return false;
        case keys::Enter:
            if (!multiline_)
                return false;
            insert("\n");
            return true;
        default:
            return false;
    }
}

}  // namespace kestrel::platform
