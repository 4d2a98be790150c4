/*
 * Turns SDL events into stage input and puts the pictures of placed objects over the finished
 * frame. An event enters through handle, which answers a size change itself, offers the rest to
 * the text entry's route, and passes what that does not take through Translate to deliverInput.
 * Drawing is a separate path: addNative and removeNative keep layers_ in stacking order, and
 * drawLayers walks it from bottom to top, painting only where the kept picture is out of date.
 * Window sizes are asked of SDL at each call, so they follow a resize at once.
 */
#include "platform/sdl/SdlStage.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/sdl/SdlKeys.h"

namespace kestrel::platform {

namespace {

StageInput At(StageInputKind kind, double x, double y) {
    StageInput in;
    in.kind = kind;
    in.x = x;
    in.y = y;
    return in;
}

}  // namespace

// The window and the clock are borrowed and must outlive the stage. The clock is read once here,
// so timer() counts from the stage's construction.
SdlStage::SdlStage(SDL_Window* window, IClock& clock)
    : window_(window), clock_(clock), start_(clock.nowMs()), textEntry_(window) {}

int32_t SdlStage::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int32_t SdlStage::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

int32_t SdlStage::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int32_t SdlStage::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int32_t SdlStage::timer() const {
    // Only the low 32 bits of the elapsed time are kept: after 2147483647 ms, about 24.8 days, the
    // count goes on from -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(clock_.nowMs() - start_));
}

void SdlStage::addNative(INativeStageObject& object) {
    // The check comes before any change to layers_, so a refused object leaves the stage as it
    // was.
    auto* painted = dynamic_cast<IPaintedStageObject*>(&object);
    if (!painted)
        throw std::runtime_error(
            "the desktop stage has no native widgets: only an object that paints itself can be "
            "placed on it");
    // Placed again, it goes on top.
    removeNative(object);
    // A new layer starts unpainted with a count of 0, so the next drawLayers that has a drawable
    // paints it, even if the same object was placed before.
    Layer layer;
    layer.object = painted;
    layer.quad = std::make_unique<SdlOverlayQuad>();
    layers_.push_back(std::move(layer));
}

void SdlStage::removeNative(INativeStageObject& object) {
    // An object that is not placed is passed over quietly. The layer holds a bare pointer that
    // drawLayers follows, so an object must be removed before it is destroyed.
    std::erase_if(layers_, [&](const Layer& layer) { return layer.object == &object; });
}

void SdlStage::drawLayers() {
    if (layers_.empty())
        return;
    const int32_t pw = drawableWidth(), ph = drawableHeight();
    if (pw <= 0 || ph <= 0)
        return;
    for (Layer& layer : layers_) {
        // Read before paint, so a revision that moves on while painting differs from the stored
        // one and brings another paint next frame.
        const uint64_t revision = layer.object->revision();
        if (layer.painted && layer.revision == revision && layer.drawableWidth == pw &&
            layer.drawableHeight == ph) {
            layer.quad->draw(nullptr, 0, 0, 0, 0, pw, ph);
            continue;
        }
        int32_t width = 0, height = 0;
        std::vector<uint8_t> px = layer.object->paint(width, height);
        // The state is recorded before the picture is checked: an unusable picture is not asked
        // for again each frame, only after a new revision or drawable size.
        ++layer.paints;
        layer.painted = true;
        layer.revision = revision;
        layer.drawableWidth = pw;
        layer.drawableHeight = ph;
        // The buffer must hold exactly four bytes a pixel, so 100 by 50 needs 20000. The widening
        // to size_t comes before the product, which could overflow 32 bits.
        if (width <= 0 || height <= 0 ||
            px.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
            layer.quad->forget();
            continue;
        }
        // Exchanges the first and third byte of each pixel, the same blue and red swap
        // SdlTextEntry::draw makes for its quad.
        for (size_t i = 0; i < px.size(); i += 4)
            std::swap(px[i], px[i + 2]);
        layer.quad->draw(px.data(), width, height, 0, 0, pw, ph);
    }
}

int64_t SdlStage::paintCount(const IPaintedStageObject& object) const {
    for (const Layer& layer : layers_)
        if (layer.object == &object)
            return layer.paints;
    return 0;
}

std::optional<StageInput> SdlStage::Translate(const SDL_Event& event, int32_t width, int32_t height,
                                              bool perTouchPoint) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (perTouchPoint && event.motion.which == SDL_TOUCH_MOUSEID)
                return std::nullopt;
            return At(StageInputKind::PointerMove, event.motion.x, event.motion.y);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (perTouchPoint && event.button.which == SDL_TOUCH_MOUSEID)
                return std::nullopt;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (event.button.button == SDL_BUTTON_LEFT)
                return At(down ? StageInputKind::PointerDown : StageInputKind::PointerUp,
                          event.button.x, event.button.y);
            if (event.button.button == SDL_BUTTON_RIGHT)
                return At(down ? StageInputKind::RightDown : StageInputKind::RightUp,
                          event.button.x, event.button.y);
            // The middle and extra buttons give no input.
            return std::nullopt;
        }
        case SDL_MOUSEWHEEL: {
            if (perTouchPoint && event.wheel.which == SDL_TOUCH_MOUSEID)
                return std::nullopt;
            int x = 0, y = 0;
            // The position is SDL's current pointer position, not one stored in the event, so here
            // the result depends on more than the arguments.
            SDL_GetMouseState(&x, &y);
            StageInput in = At(StageInputKind::Wheel, x, y);
            const double delta = event.wheel.preciseY;
            // A flipped wheel reports the opposite sign; negating it gives both settings one
            // meaning, so a flipped 1.5 becomes -1.5.
            in.delta = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -delta : delta;
            return in;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Until touch points are asked for, a finger reaches the stage only through the mouse
            // events SDL makes of it.
            if (!perTouchPoint)
                return std::nullopt;
            const StageInputKind kind = event.type == SDL_FINGERDOWN ? StageInputKind::TouchBegin
                                        : event.type == SDL_FINGERMOTION ? StageInputKind::TouchMove
                                                                         : StageInputKind::TouchEnd;
            // Finger positions are fractions of the window.
            StageInput in = At(kind, event.tfinger.x * width, event.tfinger.y * height);
            in.touchPoint = static_cast<int32_t>(event.tfinger.fingerId);
            return in;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            std::optional<KeyEvent> key = SdlKeys::Event(event.key);
            if (!key)
                return std::nullopt;
            StageInput in;
            in.kind = key->down ? StageInputKind::KeyDown : StageInputKind::KeyUp;
            in.key = *key;
            return in;
        }
        case SDL_WINDOWEVENT:
            // A leave has no position. NaN fails every ordered comparison, so a bounds test on it
            // cannot succeed.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE)
                return At(StageInputKind::PointerLeave, std::nan(""), std::nan(""));
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

void SdlStage::handle(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        deliverResize();
        return;
    }
    // Routing comes first and may already change the focus or the text, so listeners hear of a key
    // or press after the field has acted on it.
    const SdlTextEntry::Route route = textEntry_.route(event);
    if (route == SdlTextEntry::Route::Taken)
        return;
    if (std::optional<StageInput> in = Translate(event, width(), height(), perTouchPoint_)) {
        in->onStage = route == SdlTextEntry::Route::Stage;
        deliverInput(*in);
    }
}

}  // namespace kestrel::platform
