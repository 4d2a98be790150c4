/*
 * Edits one text field and draws it in software into a bitmap that a quad puts over the picture.
 * model_ holds the text being edited while field_ gives its look and place, so place() can move
 * the field without touching what was typed. Events come through route, which changes the model
 * and reports edits to the listener; draw sizes the bitmap and paint fills it from the model. A
 * null listener_ means hidden, and focused_ decides whether keys and typed text reach the model.
 */
#include "platform/sdl/SdlTextEntry.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/text/PixelMath.h"

namespace kestrel::platform {

namespace {

// Limits each side of the bitmap in pixels, which holds it to 64 MiB at four bytes a pixel.
constexpr int32_t LargestSide = 4096;

TextEntryClipboard SdlClipboard() {
    return {[]() { return ReadSdlClipboard(); },
            [](const std::string& text) { SDL_SetClipboardText(text.c_str()); }};
}

// Fills a rectangle of a premultiplied BGRA bitmap with an opaque colour, clipped to it.
void Fill(std::vector<uint8_t>& px, int32_t width, int32_t height, double x1, double y1, double x2,
          double y2, uint8_t b, uint8_t g, uint8_t r) {
    // Edges round outwards, so 10.2 to 12.1 fills columns 10, 11 and 12. Clamping keeps the writes
    // inside the bitmap, and a rectangle wholly outside it fills nothing.
    const int32_t left = std::clamp(SaturatingFloor(x1), 0, width);
    const int32_t right = std::clamp(SaturatingCeil(x2), 0, width);
    const int32_t top = std::clamp(SaturatingFloor(y1), 0, height);
    const int32_t bottom = std::clamp(SaturatingCeil(y2), 0, height);
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = b;
            p[1] = g;
            p[2] = r;
            p[3] = 255;
        }
}

}  // namespace

// The listener is kept by pointer until hide or the next show, so it must live that long. The
// field appears without the focus, which comes from focus() or a press.
void SdlTextEntry::show(const TextEntryField& field, ITextEntryListener& listener) {
    field_ = field;
    model_.setMultiline(field.field.multiline());
    model_.setText(field.field.text());
    listener_ = &listener;
    focused_ = false;
}

void SdlTextEntry::focus() {
    if (!listener_)
        return;
    focused_ = true;
    model_.selectAll();
    // The key that gave the focus (a console's toggle) has its text queued behind it already;
    // it is not typed into the field.
    SDL_FlushEvent(SDL_TEXTINPUT);
    // The same holds for a composition already queued.
    SDL_FlushEvent(SDL_TEXTEDITING);
    // Tells SDL where text is being entered, in window points. The scales are taken without sign
    // so that a mirrored field still gives a positive size: width 200 at scale -1.5 gives 300.
    SDL_Rect rect;
    rect.x = SaturatingFloor(field_.tx);
    rect.y = SaturatingFloor(field_.ty);
    rect.w = SaturatingCeil(field_.field.width() * std::abs(field_.a));
    rect.h = SaturatingCeil(field_.field.height() * std::abs(field_.d));
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void SdlTextEntry::hide() {
    if (focused_)
        SDL_StopTextInput();
    // Unlike blur, this does not tell the listener that the focus went.
    listener_ = nullptr;
    focused_ = false;
    model_.setText("");
}

void SdlTextEntry::blur() {
    // The focus is cleared and text input stopped before the listener is called, so a callback
    // that hides the field or focuses it again is not overwritten afterwards.
    focused_ = false;
    SDL_StopTextInput();
    if (listener_)
        listener_->onEntryFocusLost();
}

void SdlTextEntry::changed() {
    if (listener_)
        listener_->onEntryChanged();
}

bool SdlTextEntry::contains(double x, double y) const {
    // Maps the window point back into the field's own units: with tx 100 and scale 2, x 140 gives
    // 20. The edges count as inside. A zero scale gives infinity or NaN, which fails the test.
    const double u = (x - field_.tx) / field_.a, v = (y - field_.ty) / field_.d;
    return u >= 0 && v >= 0 && u <= field_.field.width() && v <= field_.field.height();
}

SdlTextEntry::Route SdlTextEntry::route(const SDL_Event& event) {
    if (!listener_)
        return Route::Stage;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (!contains(event.button.x, event.button.y))
                return Route::Stage;
            // A press gives the focus but, unlike focus(), selects nothing and leaves queued text
            // in place. A press outside the field does not take the focus away.
            if (event.type == SDL_MOUSEBUTTONDOWN && !focused_) {
                focused_ = true;
                SDL_StartTextInput();
            }
            return Route::Field;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (!focused_)
                return Route::Stage;
            std::optional<KeyEvent> key = SdlKeys::Event(event.key);
            // The listener sees the key first, and returning true keeps it from the model. Its
            // callback may hide the field, hence the second look at listener_ before the model is
            // used.
            if (key && key->down && !listener_->onEntryKey(*key) && listener_ &&
                model_.key(*key, SdlClipboard()))
                changed();
            return Route::Field;
        }
        case SDL_TEXTINPUT:
            if (focused_) {
                model_.insert(event.text.text);
                changed();
            }
            return Route::Taken;
        case SDL_TEXTEDITING:
            // Text still being composed is kept apart from the text proper, so no change is
            // reported.
            if (focused_)
                model_.setComposition(event.edit.text);
            return Route::Taken;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused_)
                blur();
            return Route::Stage;
        default:
            return Route::Stage;
    }
}

void SdlTextEntry::paint(std::vector<uint8_t>& px, int32_t width, int32_t height, double sx,
                         double sy) {
    // The box contrasts with the text: white under dark text, black under light text (a
    // console's white lines), so what is typed is always seen.
    const uint32_t ink = field_.field.defaultTextFormat().color.value_or(0);
    // The weights add up to 1000, so the sum is a brightness of 0 to 255 times 1000. White ink
    // gives 255000 and a black box; mid grey 0x808080 gives exactly 128000 and still a white one.
    const bool dark =
        ((ink >> 16) & 255) * 299 + ((ink >> 8) & 255) * 587 + (ink & 255) * 114 > 128 * 1000;
    for (size_t i = 0; i < px.size(); i += 4) {
        const uint8_t level = dark ? 0 : 255;
        px[i] = px[i + 1] = px[i + 2] = level;
        px[i + 3] = 255;
    }
    const uint8_t sb = dark ? 120 : 255, sg = dark ? 79 : 204, sr = dark ? 38 : 153;
    const auto inkChannel = [ink](int shift) { return static_cast<uint8_t>((ink >> shift) & 255); };
    const std::string& text = model_.text();
    const size_t caret = model_.caret();
    const std::string& composing = model_.composition();
    // The composition is shown at the caret: "abcd" with the caret at 2 and "XY" being composed
    // reads "abXYcd".
    const std::string shown = text.substr(0, caret) + composing + text.substr(caret);
    // The end of the laid-out text before a byte offset of what is shown, in pixels.
    struct Spot {
        double x, top, height;
    };
    // Lays out only the text before the offset and takes the end of its last line. Offsets count
    // bytes and must fall between characters.
    const auto at = [&](size_t offset) {
        TextField probe = field_.field;
        probe.setText(shown.substr(0, offset));
        const TextLayout& layout = probe.layout();
        if (layout.lines.empty()) {
            // An empty text may have no line to measure, so the caret's height comes from the font
            // size: 12 gives 14.4 before scaling.
            const double size = field_.field.defaultTextFormat().size.value_or(12);
            return Spot{TextLayout::Gutter * sx, TextLayout::Gutter * sy, size * 1.2 * sy};
        }
        const LaidLine& line = layout.lines.back();
        return Spot{(line.x + line.width) * sx, line.top * sy, line.height * sy};
    };
    if (model_.hasSelection()) {
        const auto shownOffset = [&](size_t offset) {
            // Only offsets after the caret move past the composition: with the caret at 2, an
            // anchor at 4 becomes 6 when two bytes are being composed.
            return offset > caret ? offset + composing.size() : offset;
        };
        const Spot from = at(shownOffset(std::min(model_.caret(), model_.anchor())));
        const Spot to = at(shownOffset(std::max(model_.caret(), model_.anchor())));
        if (from.top == to.top) {
            Fill(px, width, height, from.x, from.top, to.x, from.top + from.height, sb, sg, sr);
        } else {
            // Over several lines the highlight is the rest of the first line, the full rows
            // between, and the start of the last line.
            Fill(px, width, height, from.x, from.top, width, from.top + from.height, sb, sg, sr);
            Fill(px, width, height, 0, from.top + from.height, width, to.top, sb, sg, sr);
            Fill(px, width, height, 0, to.top, to.x, to.top + to.height, sb, sg, sr);
        }
    }
    // The text is drawn after the highlight, which is opaque and would otherwise cover it.
    TextField drawn = field_.field;
    drawn.setText(shown);
    drawn.setScale(sx);
    drawn.draw(px.data(), width, height);
    if (focused_) {
        const Spot spot = at(caret + composing.size());
        // The caret is at least one pixel wide, however small the scale. Fill takes blue first,
        // hence the shifts 0, 8 and 16.
        Fill(px, width, height, spot.x, spot.top, spot.x + std::max(1.0, std::round(sx)),
             spot.top + spot.height, inkChannel(0), inkChannel(8), inkChannel(16));
    }
}

void SdlTextEntry::draw() {
    if (!listener_)
        return;
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (pw <= 0 || ph <= 0)
        return;
    // Pixels per window point: a drawable 1600 wide for a window of 800 gives 2. The horizontal
    // ratio serves both axes.
    const double cs = ww > 0 ? static_cast<double>(pw) / ww : 1;
    const double sx = field_.a * cs, sy = field_.d * cs;
    const double x0 = field_.tx * cs, y0 = field_.ty * cs;
    // Written as a negation so that NaN is refused along with zero and mirrored scales.
    if (!(sx > 0) || !(sy > 0) || !std::isfinite(x0) || !std::isfinite(y0))
        return;
    // A field beyond the limit is cut off, not shrunk, since paint still gets the full scale.
    const int32_t bw = std::clamp(SaturatingCeil(field_.field.width() * sx), 1, LargestSide);
    const int32_t bh = std::clamp(SaturatingCeil(field_.field.height() * sy), 1, LargestSide);
    std::vector<uint8_t> px(static_cast<size_t>(bw) * bh * 4);
    paint(px, bw, bh, sx, sy);
    // paint writes blue first; the quad is handed red first.
    for (size_t i = 0; i < px.size(); i += 4)
        std::swap(px[i], px[i + 2]);

    quad_.draw(px.data(), bw, bh, x0, y0, pw, ph);
}

}  // namespace kestrel::platform
