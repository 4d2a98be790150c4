#pragma once
// The stage of the page's canvas (web build only), fed by the browser's events through
// emscripten's html5 layer. Its points are the canvas's CSS pixels, where the events give
// positions; its drawable size is the canvas's drawing buffer, which a resize of the window
// sets to the CSS size times the device pixel ratio. Frames follow the browser's animation
// frames, skipping those that come sooner than the stage's rate allows. Presses, the wheel and
// touch begins are taken on the canvas; moves and releases anywhere in the document, so that a
// press always ends. Wheel events keep the browser's own handling. The browser has no native
// layer this stage manages: the loaders of this build show nothing, and an object placed on it
// is refused. Its text-entry overlay is an HTML input over the canvas (BrowserTextEntry).

#include <string>

#include "platform/Platform.h"
#include "platform/Stage.h"
#include "platform/browser/BrowserTextEntry.h"

#if defined(__EMSCRIPTEN__)

namespace kestrel::platform {

class CanvasStage : public IStage {
public:
    // The canvas of that CSS selector ("#canvas"); starts the frame loop.
    CanvasStage(std::string canvas, IClock& clock);
    ~CanvasStage() override;
    CanvasStage(const CanvasStage&) = delete;
    CanvasStage& operator=(const CanvasStage&) = delete;

    int32_t width() const override;
    int32_t height() const override;
    int32_t drawableWidth() const override;
    int32_t drawableHeight() const override;
    double frameRate() const override { return frameRate_; }
    void setFrameRate(double rate) override { frameRate_ = rate; }
    int32_t timer() const override;
    bool hasCursor() const override;
    bool hasTouch() const override;
    bool buffersTouch() const override { return false; }
    void usePerTouchPointInput() override { perTouchPoint_ = true; }
    void addNative(INativeStageObject& object) override;
    void removeNative(INativeStageObject& object) override;
    ITextEntryOverlay* textEntryOverlay() override { return &textEntry_; }

    // Called by the browser's callbacks.
    void pointer(StageInputKind kind, double clientX, double clientY, bool onStage);
    // Whether a listener took the wheel for itself.
    bool wheel(double clientX, double clientY, double delta);
    void touch(StageInputKind kind, int32_t point, double clientX, double clientY);
    void key(const KeyEvent& key);
    void resized();
    void animationFrame(double now);
    bool perTouchPoint() const { return perTouchPoint_; }

    // What the browser's frame loop holds; outlives the stage until the loop's next frame. A
    // loop the scripts closed (requestClose) has ended; the stage then frees it itself.
    struct FrameLoop {
        CanvasStage* stage;
        bool ended = false;
    };

private:
    std::string canvas_;
    IClock& clock_;
    int64_t start_;
    double frameRate_ = DefaultFrameRate;
    double lastFrame_ = -1;
    bool perTouchPoint_ = false;
    FrameLoop* loop_ = nullptr;
    BrowserTextEntry textEntry_{canvas_};
};

}  // namespace kestrel::platform

#endif
