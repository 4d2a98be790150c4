/*
 * Shows the text field as a real HTML input or textarea laid over the canvas and lets the browser
 * do the editing. show() creates and places the element, then attaches handlers that pass key and
 * blur events through this object to the listener. A non-null listener_ marks the field as shown,
 * and place(), focus(), key() and blurred() do nothing without it. The text lives in the element
 * and is read from there on demand.
 */
#include "platform/browser/BrowserTextEntry.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <vector>

#include "platform/browser/BrowserKeys.h"

namespace kestrel::platform {

namespace {

// Must name the same element id that the script functions here create and look up.
const char* const Selector = "#gemvale-text-entry";

// Makes the element (an input or a text area) over the canvas.
EM_JS(void, gemvaleEntryCreate, (int multiline, const char* text, const char* font), {
    var old = document.getElementById("gemvale-text-entry");
    if (old)
        old.remove();
    var el = document.createElement(multiline ? "textarea" : "input");
    el.id = "gemvale-text-entry";
    el.value = UTF8ToString(text);
    el.style.position = "absolute";
    el.style.margin = "0";
    el.style.padding = "0";
    el.style.border = "none";
    el.style.boxSizing = "border-box";
    el.style.resize = "none";
    el.style.zIndex = "10";
    var family = UTF8ToString(font);
    el.style.fontFamily = family.length ? family : "sans-serif";
    document.body.appendChild(el);
});
// Places it at a box given in canvas CSS pixels.
EM_JS(void, gemvaleEntryPlace,
      (const char* canvas, double left, double top, double width, double height, double size), {
          var el = document.getElementById("gemvale-text-entry");
          var c = document.querySelector(UTF8ToString(canvas));
          if (!el || !c)
              return;
          var r = c.getBoundingClientRect();
          el.style.left = (r.left + window.scrollX + left) + "px";
          el.style.top = (r.top + window.scrollY + top) + "px";
          el.style.width = width + "px";
          el.style.height = height + "px";
          el.style.fontSize = size + "px";
      });
EM_JS(void, gemvaleEntryFocus, (), {
    var el = document.getElementById("gemvale-text-entry");
    if (el) {
        el.focus();
        el.select();
    }
});
// Gives the size in UTF-8 bytes without the terminating zero, for the buffer that
// gemvaleEntryTextCopy then fills; 0 when there is no element.
EM_JS(int, gemvaleEntryTextBytes, (), {
    var el = document.getElementById("gemvale-text-entry");
    return el ? lengthBytesUTF8(el.value) : 0;
});
EM_JS(void, gemvaleEntryTextCopy, (char* out, int size), {
    var el = document.getElementById("gemvale-text-entry");
    stringToUTF8(el ? el.value : "", out, size);
});
EM_JS(void, gemvaleEntryRemove, (), {
    var el = document.getElementById("gemvale-text-entry");
    if (el)
        el.remove();
});

EM_BOOL OnEntryKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    // Returning true makes Emscripten call preventDefault, so a key the listener took has no
    // effect in the element.
    return static_cast<BrowserTextEntry*>(data)->key(type, BrowserKeyEvent(type, *e)) ? EM_TRUE
                                                                                      : EM_FALSE;
}

EM_BOOL OnEntryBlur(int, const EmscriptenFocusEvent*, void* data) {
    static_cast<BrowserTextEntry*>(data)->blurred();
    return EM_FALSE;
}

// Scales the box and font by the size of the matrix's factors: a field 200 units wide with font
// size 20 and a = 1.5 becomes 300 px wide with a 30 px font. The position is relative to the
// canvas; the script adds the canvas's place in the page and the scroll offset, because the
// element is positioned absolutely in the body.
void Place(const std::string& canvas, const TextEntryField& field) {
    const double size = field.field.defaultTextFormat().size.value_or(12) * std::abs(field.a);
    gemvaleEntryPlace(canvas.c_str(), field.tx, field.ty, field.field.width() * std::abs(field.a),
                      field.field.height() * std::abs(field.d), size);
}

}  // namespace

void BrowserTextEntry::show(const TextEntryField& field, ITextEntryListener& listener) {
    // Detaches the former listener and removes its element first, so the old field's events cannot
    // reach the new listener.
    hide();
    const std::string text = field.field.text();
    // Whether the element is an input or a textarea is fixed here; place() later changes only its
    // box and font size.
    gemvaleEntryCreate(field.field.multiline() ? 1 : 0, text.c_str(),
                       field.field.defaultTextFormat().font.value_or("").c_str());
    Place(canvas_, field);
    listener_ = &listener;
    // The handlers are attached by selector, so the element has to exist by now. They hold a bare
    // pointer to this object, which must stay alive until hide() detaches them.
    emscripten_set_keydown_callback(Selector, this, EM_FALSE, OnEntryKey);
    emscripten_set_keyup_callback(Selector, this, EM_FALSE, OnEntryKey);
    emscripten_set_blur_callback(Selector, this, EM_FALSE, OnEntryBlur);
}

void BrowserTextEntry::place(const TextEntryField& field) {
    if (listener_)
        Place(canvas_, field);
}

void BrowserTextEntry::focus() {
    if (listener_)
        gemvaleEntryFocus();
}

std::string BrowserTextEntry::text() const {
    // Without an element the count is 0 and the copy writes just the terminating zero, which gives
    // an empty string.
    const int bytes = gemvaleEntryTextBytes();
    std::vector<char> out(static_cast<size_t>(bytes) + 1);
    gemvaleEntryTextCopy(out.data(), bytes + 1);
    return std::string(out.data());
}

void BrowserTextEntry::hide() {
    if (!listener_)
        return;
    // Cleared before the element goes, so a blur caused by the removal is not reported to the
    // listener.
    listener_ = nullptr;
    // A null callback removes the handler; this has to come before the removal, while the selector
    // still finds the element.
    emscripten_set_keydown_callback(Selector, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(Selector, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(Selector, nullptr, EM_FALSE, nullptr);
    gemvaleEntryRemove();
}

bool BrowserTextEntry::key(int type, const KeyEvent& key) {
    if (!listener_)
        return false;
    // The browser applies a key to the element after keydown, so the new text can first be read at
    // keyup. Each keyup reports a change, even for a key such as an arrow that left the text
    // alone.
    if (type == EMSCRIPTEN_EVENT_KEYUP) {
        listener_->onEntryChanged();
        return false;
    }
    return listener_->onEntryKey(key);
}

// Only reports the loss of focus; the element stays until hide() is called.
void BrowserTextEntry::blurred() {
    if (listener_)
        listener_->onEntryFocusLost();
}

}  // namespace kestrel::platform

#endif
