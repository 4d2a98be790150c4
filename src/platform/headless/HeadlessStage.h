#pragma once
// A stage for tests and headless runs: its size and capabilities are set by hand, its timer
// reads the given clock, frames are ticked by hand (frame) and input is scripted (input and
// the helpers below), each delivered at once. Its native layer keeps the objects placed on it,
// in placement order, so that a test can see what is shown, and its text-entry overlay is
// a scripted editor.

#include <vector>

#include "platform/Platform.h"
#include "platform/Stage.h"
#include "platform/headless/HeadlessTextEntry.h"

namespace kestrel::platform {

class HeadlessStage : public IStage {
public:
    explicit HeadlessStage(IClock& clock, int32_t width = 800, int32_t height = 600);

    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    int32_t drawableWidth() const override { return drawableWidth_; }
    int32_t drawableHeight() const override { return drawableHeight_; }
    double frameRate() const override { return frameRate_; }
    void setFrameRate(double rate) override { frameRate_ = rate; }
    int32_t timer() const override;
    bool hasCursor() const override { return cursor_; }
    bool hasTouch() const override { return touch_; }
    bool buffersTouch() const override { return buffersTouch_; }
    void usePerTouchPointInput() override { perTouchPoint_ = true; }
    void addNative(INativeStageObject& object) override;
    void removeNative(INativeStageObject& object) override;
    ITextEntryOverlay* textEntryOverlay() override { return &textEntry_; }
    HeadlessTextEntry& textEntry() { return textEntry_; }

    // Capabilities, read by whoever subscribes next.
    void setCapabilities(bool cursor, bool touch, bool buffersTouch = false) {
        cursor_ = cursor;
        touch_ = touch;
        buffersTouch_ = buffersTouch;
    }
    bool perTouchPoint() const { return perTouchPoint_; }
    const std::vector<INativeStageObject*>& natives() const { return natives_; }

    // A new size in points with its drawable size (the same when not given), then the resize
    // delivery.
    void resize(int32_t width, int32_t height, int32_t drawableWidth = 0,
                int32_t drawableHeight = 0);
    void frame() { deliverFrame(); }
    void input(const StageInput& input) { deliverInput(input); }
    // Scripted input at a stage position.
    void pointer(StageInputKind kind, double x, double y, bool onStage = true);
    // Whether a listener took the wheel for itself.
    bool wheel(double x, double y, double delta);
    void touch(StageInputKind kind, int32_t point, double x, double y, bool onStage = true);
    void key(const KeyEvent& key, bool onStage = true);

private:
    IClock& clock_;
    int64_t start_;
    int32_t width_, height_, drawableWidth_, drawableHeight_;
    double frameRate_ = DefaultFrameRate;
    bool cursor_ = true, touch_ = false, buffersTouch_ = false, perTouchPoint_ = false;
    std::vector<INativeStageObject*> natives_;
    HeadlessTextEntry textEntry_{*this};
};

}  // namespace kestrel::platform
