#pragma once
// The web build's text-entry overlay: an HTML input (a text area for a multi-line field)
// placed over the canvas at the field's box, with the field's font size on screen. The page's
// own input does the editing (caret, selection, clipboard, composition); the overlay passes
// its keys to the client first (a key the client takes has no default action), tells a change
// at each key release and the loss of focus when the element blurs. Presses on the element do
// not reach the canvas, so the stage never hears them. Only the field's scale and position are
// followed; a rotated text gets an upright field.

#include <string>

#include "platform/TextEntryOverlay.h"

#if defined(__EMSCRIPTEN__)

namespace kestrel::platform {

class BrowserTextEntry : public ITextEntryOverlay {
public:
    // Over the canvas of that CSS selector.
    explicit BrowserTextEntry(std::string canvas) : canvas_(std::move(canvas)) {}
    ~BrowserTextEntry() override { hide(); }
    BrowserTextEntry(const BrowserTextEntry&) = delete;
    BrowserTextEntry& operator=(const BrowserTextEntry&) = delete;

    void show(const TextEntryField& field, ITextEntryListener& listener) override;
    void place(const TextEntryField& field) override;
    void focus() override;
    std::string text() const override;
    void hide() override;
    bool shown() const override { return listener_ != nullptr; }

    // Called by the element's callbacks.
    bool key(int type, const KeyEvent& key);
    void blurred();

private:
    std::string canvas_;
    ITextEntryListener* listener_ = nullptr;
};

}  // namespace kestrel::platform

#endif
