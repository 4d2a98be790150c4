#pragma once
// The host's stage: the native surface that holds the GPU layer and the native objects above
// it (text fields, a loader). It has a size in its own points, where pointer and touch
// positions are given, and a drawable size in pixels, which the back buffer takes; the two
// differ on high-density displays. It ticks frames at a settable rate, keeps a millisecond
// timer, and delivers pointer, wheel, right-button, touch and key input, resizes and frame
// ticks to its listeners in registration order.

#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <vector>

#include "platform/Input.h"

namespace kestrel::platform {

class ITextEntryOverlay;

// A native object placed on the stage above the GPU layer; the stage only holds it.
class INativeStageObject {
public:
    virtual ~INativeStageObject() = default;
};

// A native object that paints itself, for stages with no native widgets to show it: such a
// stage draws the picture over each finished frame at the drawable's top left, in drawable
// pixels, and asks for it again only when its revision or the drawable's size has changed.
class IPaintedStageObject : public INativeStageObject {
public:
    // Changes whenever the next paint would give other pixels.
    virtual uint64_t revision() const = 0;
    // Premultiplied BGRA, pixelWidth × pixelHeight.
    virtual std::vector<uint8_t> paint(int32_t& pixelWidth, int32_t& pixelHeight) = 0;
};

enum class StageInputKind : uint8_t {
    PointerMove,
    PointerDown,
    PointerUp,
    PointerLeave,
    Wheel,
    RightDown,
    RightUp,
    TouchBegin,
    TouchMove,
    TouchEnd,
    KeyDown,
    KeyUp,
};

struct StageInput {
    StageInputKind kind = StageInputKind::PointerMove;
    // The position in stage points; none (NaN) where the kind has none.
    double x = std::numeric_limits<double>::quiet_NaN();
    double y = std::numeric_limits<double>::quiet_NaN();
    // The wheel's delta, positive away from the user.
    double delta = 0;
    // The host's id of the touch point.
    int32_t touchPoint = -1;
    KeyEvent key;
    // False when the input is aimed at a native object above the stage.
    bool onStage = true;
    // Set by a listener that took the input for itself (a wheel event a handler cancelled),
    // so that the host stops its native event (the page does not scroll).
    mutable bool canceled = false;
};

class IStageListener {
public:
    virtual ~IStageListener() = default;
    virtual void onStageInput(const StageInput& input) = 0;
    // The stage's size changed (width, height and the drawable size hold the new one).
    virtual void onStageResize() = 0;
    virtual void onStageFrame() = 0;
};

class IStage {
public:
    static constexpr double DefaultFrameRate = 60;

    virtual ~IStage() = default;

    // The size in stage points.
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    // The size in pixels of the drawable surface.
    virtual int32_t drawableWidth() const = 0;
    virtual int32_t drawableHeight() const = 0;

    virtual double frameRate() const = 0;
    // Frames per second; the caller passes a finite rate above 0.
    virtual void setFrameRate(double rate) = 0;
    // Milliseconds since the stage was made, wrapping as a 32-bit signed number.
    virtual int32_t timer() const = 0;

    // Capabilities: a pointer with a cursor, touch points, and touch input that arrives at a
    // rate worth buffering until the frame.
    virtual bool hasCursor() const = 0;
    virtual bool hasTouch() const = 0;
    virtual bool buffersTouch() const = 0;
    // Touches arrive per touch point rather than as a pointer.
    virtual void usePerTouchPointInput() = 0;

    // The native layer; a stage without one refuses objects by raising an error.
    virtual void addNative(INativeStageObject& object) = 0;
    virtual void removeNative(INativeStageObject& object) = 0;

    // The text-entry overlay above the GPU layer; none when the host has no way to type.
    virtual ITextEntryOverlay* textEntryOverlay() { return nullptr; }

    // The scripts ask for the end of the run (a self-playing demo that has played itself out):
    // the host's loop ends after the frame in which it was asked, as when the window closes.
    void requestClose() { closeRequested_ = true; }
    bool closeRequested() const { return closeRequested_; }

    // A listener added twice is held once.
    void addListener(IStageListener* listener);
    void removeListener(IStageListener* listener);
    // Receives what a listener raises, so that the later listeners still hear the delivery;
    // without one the error leaves the delivery.
    void setErrorHandler(std::function<void(std::exception_ptr)> handler) {
        errorHandler_ = std::move(handler);
    }

protected:
    // Each listener added at the start of the call and still registered hears the input.
    void deliverInput(const StageInput& input);
    void deliverResize();
    void deliverFrame();
    const std::vector<IStageListener*>& listeners() const { return listeners_; }

private:
    template <class F>
    void each(const F& f);

    std::vector<IStageListener*> listeners_;
    std::function<void(std::exception_ptr)> errorHandler_;
    bool closeRequested_ = false;
};

}  // namespace kestrel::platform
