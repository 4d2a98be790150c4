/*
 * Turns browser events into stage inputs and paces the stage's frames. Each callback gets the
 * stage as its user data, picks an input kind and calls the matching public method, which shifts
 * client coordinates to the canvas's corner and hands the input to deliverInput. The constructor
 * registers the callbacks and the destructor removes them from the same targets. The animation
 * loop holds a separate heap record, freed by whichever of stage and loop ends last.
 */
#include "platform/browser/CanvasStage.h"

#include "platform/browser/BrowserKeys.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <stdexcept>

namespace kestrel::platform {

namespace {

// The canvas's top left corner in client coordinates.
EM_JS(double, gemvaleCanvasLeft, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    return canvas ? canvas.getBoundingClientRect().left : 0;
});
// As with the left edge, 0 when no element matches, which leaves positions in client coordinates.
// Both are asked for at each event, because scrolling or layout can move the canvas.
EM_JS(double, gemvaleCanvasTop, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector));
    return canvas ? canvas.getBoundingClientRect().top : 0;
});
EM_JS(int, gemvaleHasFinePointer, (),
      { return window.matchMedia && window.matchMedia("(pointer: fine)").matches ? 1 : 0; });
EM_JS(int, gemvaleHasTouch, (),
      { return ("ontouchstart" in window) || (navigator.maxTouchPoints > 0) ? 1 : 0; });

CanvasStage& StageOf(void* data) {
    return *static_cast<CanvasStage*>(data);
}

// Buttons count 0 for left, 1 for middle and 2 for right; middle presses and releases are dropped.
// Returning EM_FALSE keeps the browser's default action.
EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    const bool right = e->button == 2;
    StageInputKind kind;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0 && !right)
                return EM_FALSE;
            kind = right ? StageInputKind::RightDown : StageInputKind::PointerDown;
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button != 0 && !right)
                return EM_FALSE;
            kind = right ? StageInputKind::RightUp : StageInputKind::PointerUp;
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            kind = StageInputKind::PointerMove;
            break;
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            kind = StageInputKind::PointerLeave;
            break;
        default:
            return EM_FALSE;
    }
    // Moves and releases are heard on the whole document, so the position may be negative or
    // beyond the canvas's size; onStage is true for these as well.
    StageOf(data).pointer(kind, static_cast<double>(e->clientX), static_cast<double>(e->clientY),
                          true);
    return EM_FALSE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* data) {
    // Browsers report lines (three a notch), pixels (about 100 a notch) or pages; the stage
    // gives notches, positive away from the user.
    double notches = -e->deltaY;
    // The browser's deltaY is positive towards the user, hence the minus sign: 100 pixels become
    // -1 notch, -3 lines become 1. A page delta stays as it is, one notch a page.
    if (e->deltaMode == DOM_DELTA_PIXEL)
        notches /= 100;
    else if (e->deltaMode == DOM_DELTA_LINE)
        notches /= 3;
    // A wheel the game took for itself (a cancelled event) does not scroll the page.
    return StageOf(data).wheel(static_cast<double>(e->mouse.clientX),
                               static_cast<double>(e->mouse.clientY), notches)
               ? EM_TRUE
               : EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    CanvasStage& stage = StageOf(data);
    // Until per-touch input is switched on, touches are left to the browser, whose synthesised
    // mouse events then arrive through OnMouse.
    if (!stage.perTouchPoint())
        return EM_FALSE;
    // A cancelled touch also falls to TouchEnd, so an interrupted finger does not stay down.
    const StageInputKind kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? StageInputKind::TouchBegin
                                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? StageInputKind::TouchMove
                                                                     : StageInputKind::TouchEnd;
    // The event also lists fingers that did not change; these are skipped, so two resting fingers
    // and one moving give one input. No more than 32 entries are looked at.
    for (int i = 0; i < e->numTouches && i < 32; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged)
            continue;
        stage.touch(kind, static_cast<int32_t>(t.identifier), static_cast<double>(t.clientX),
                    static_cast<double>(t.clientY));
    }
    // Touches on the canvas are the game's: no page scrolling or synthesised mouse events.
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
    StageOf(data).key(BrowserKeyEvent(type, *e));
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* data) {
    StageOf(data).resized();
    return EM_FALSE;
}

// Returning EM_FALSE ends the loop for good. The null check must come first, since a destroyed
// stage leaves only the record to free.
EM_BOOL OnAnimationFrame(double now, void* data) {
    auto* loop = static_cast<CanvasStage::FrameLoop*>(data);
    if (!loop->stage) {
        delete loop;
        return EM_FALSE;
    }
    // A page cannot close itself: a closed run stops its frames and leaves the last one shown.
    if (loop->stage->closeRequested()) {
        // Tells the destructor that no further frame will free the record, so it must do so
        // itself.
        loop->ended = true;
        return EM_FALSE;
    }
    // The record is not touched after this call; if the stage is destroyed within it, the next
    // frame finds the null pointer and frees the record.
    loop->stage->animationFrame(now);
    return EM_TRUE;
}

}  // namespace

// Other codes pass unchanged, and an event type other than keydown counts as a release.
KeyEvent BrowserKeyEvent(int type, const EmscriptenKeyboardEvent& e) {
    KeyEvent key;
    int32_t code = static_cast<int32_t>(e.keyCode);
    // Firefox's codes of three punctuation keys, and the Command keys.
    if (code == 59)
        code = 186;
    else if (code == 61)
        code = 187;
    else if (code == 173)
        code = 189;
    else if (code == 91 || code == 93 || code == 224)
        code = keys::Command;
    key.keyCode = code;
    key.down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // controlKey and commandKey tell the two modifiers apart, while ctrlKey is set by either:
    // Command+C gives commandKey and ctrlKey but not controlKey.
    key.controlKey = e.ctrlKey;
    key.commandKey = e.metaKey;
    key.ctrlKey = e.ctrlKey || e.metaKey;
    key.shiftKey = e.shiftKey;
    key.altKey = e.altKey;
    return key;
}

// The callbacks keep the raw pointer to this stage, so it must stay at its address until the
// destructor has removed them.
CanvasStage::CanvasStage(std::string canvas, IClock& clock)
    : canvas_(std::move(canvas)), clock_(clock), start_(clock.nowMs()) {
    const char* target = canvas_.c_str();
    const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    emscripten_set_mousedown_callback(target, this, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(document, this, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(document, this, EM_FALSE, OnMouse);
    emscripten_set_mouseleave_callback(target, this, EM_FALSE, OnMouse);
    emscripten_set_wheel_callback(target, this, EM_FALSE, OnWheel);
    emscripten_set_touchstart_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_keydown_callback(document, this, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(document, this, EM_FALSE, OnKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
    // The loop gets its own record instead of the stage, because a frame already requested can
    // still come after the stage is gone.
    loop_ = new FrameLoop{this};
    emscripten_request_animation_frame_loop(OnAnimationFrame, loop_);
}

CanvasStage::~CanvasStage() {
    // The loop's next animation frame sees the stage gone and frees its record; an ended loop
    // has no next frame.
    if (loop_->ended)
        delete loop_;
    else
        loop_->stage = nullptr;
    const char* target = canvas_.c_str();
    const char* document = EMSCRIPTEN_EVENT_TARGET_DOCUMENT;
    // A null callback removes the handler. Target and event must match the constructor's; one left
    // behind would be called with a dangling stage pointer.
    emscripten_set_mousedown_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(document, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(document, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseleave_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_wheel_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchstart_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(document, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(document, nullptr, EM_FALSE, nullptr);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
}

int32_t CanvasStage::width() const {
    double w = 0, h = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &w, &h);
    // Layout sizes can be fractional: 799.6 CSS pixels give 800.
    return static_cast<int32_t>(std::lround(w));
}

int32_t CanvasStage::height() const {
    double w = 0, h = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &w, &h);
    return static_cast<int32_t>(std::lround(h));
}

// Counts drawing buffer pixels, not CSS pixels. The constructor does not set this size; resized()
// does.
int32_t CanvasStage::drawableWidth() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(canvas_.c_str(), &w, &h);
    return w;
}

int32_t CanvasStage::drawableHeight() const {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(canvas_.c_str(), &w, &h);
    return h;
}

int32_t CanvasStage::timer() const {
    // Milliseconds since construction, kept to the low 32 bits: after 2147483647, about 24.9 days,
    // the value wraps to negative.
    return static_cast<int32_t>(static_cast<uint32_t>(clock_.nowMs() - start_));
}

bool CanvasStage::hasCursor() const {
    return gemvaleHasFinePointer() != 0;
}

bool CanvasStage::hasTouch() const {
    return gemvaleHasTouch() != 0;
}

void CanvasStage::addNative(INativeStageObject&) {
    throw std::runtime_error("the canvas stage has no native layer to place an object on");
}

void CanvasStage::removeNative(INativeStageObject&) {
    throw std::runtime_error("the canvas stage has no native layer to take an object from");
}

void CanvasStage::pointer(StageInputKind kind, double clientX, double clientY, bool onStage) {
    StageInput in;
    in.kind = kind;
    // A leave keeps the position StageInput starts with. Otherwise a clientX of 250 over a canvas
    // whose left edge is at 40 gives x 210.
    if (kind != StageInputKind::PointerLeave) {
        in.x = clientX - gemvaleCanvasLeft(canvas_.c_str());
        in.y = clientY - gemvaleCanvasTop(canvas_.c_str());
    }
    in.onStage = onStage;
    deliverInput(in);
}

bool CanvasStage::wheel(double clientX, double clientY, double delta) {
    StageInput in;
    in.kind = StageInputKind::Wheel;
    in.x = clientX - gemvaleCanvasLeft(canvas_.c_str());
    in.y = clientY - gemvaleCanvasTop(canvas_.c_str());
    in.delta = delta;
    deliverInput(in);
    // Read only after delivery, since a listener may cancel the input during it; OnWheel turns the
    // answer into the event's default action.
    return in.canceled;
}

void CanvasStage::touch(StageInputKind kind, int32_t point, double clientX, double clientY) {
    StageInput in;
    in.kind = kind;
    // The browser keeps one identifier for a finger from its begin to its end, which ties these
    // inputs together.
    in.touchPoint = point;
    in.x = clientX - gemvaleCanvasLeft(canvas_.c_str());
    in.y = clientY - gemvaleCanvasTop(canvas_.c_str());
    deliverInput(in);
}

void CanvasStage::key(const KeyEvent& key) {
    StageInput in;
    in.kind = key.down ? StageInputKind::KeyDown : StageInputKind::KeyUp;
    in.key = key;
    deliverInput(in);
}

// The buffer is resized before deliverResize, so listeners already read the new drawable size.
// Rounding follows the multiplication: 801 CSS pixels at ratio 1.5 give 1202. Setting the size
// also clears the canvas.
void CanvasStage::resized() {
    const double ratio = emscripten_get_device_pixel_ratio();
    double w = 0, h = 0;
    emscripten_get_element_css_size(canvas_.c_str(), &w, &h);
    emscripten_set_canvas_element_size(canvas_.c_str(), static_cast<int>(std::lround(w * ratio)),
                                       static_cast<int>(std::lround(h * ratio)));
    deliverResize();
}

void CanvasStage::animationFrame(double now) {
    // Half a millisecond of slack keeps a 60 Hz display at 60 frames when the rate is 60.
    if (lastFrame_ < 0 || now - lastFrame_ + 0.5 >= 1000 / frameRate_) {
        lastFrame_ = now;
        deliverFrame();
    }
}

}  // namespace kestrel::platform

#endif
