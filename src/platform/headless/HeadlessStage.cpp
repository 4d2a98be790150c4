/*
 * Turns scripted calls into the deliveries that stage listeners hear. Each input helper fills a
 * fresh StageInput, leaves the fields it does not name at their defaults, and hands it to
 * deliverInput before returning. resize stores all four sizes before it delivers, so listeners
 * read the new ones.
 */
#include "platform/headless/HeadlessStage.h"

#include <algorithm>

namespace kestrel::platform {

HeadlessStage::HeadlessStage(IClock& clock, int32_t width, int32_t height)
    : clock_(clock),
      start_(clock.nowMs()),
      width_(width),
      height_(height),
      drawableWidth_(width),
      drawableHeight_(height) {}

int32_t HeadlessStage::timer() const {
    // Milliseconds since construction, cut to 32 bits: past 2147483647 the value turns negative.
    return static_cast<int32_t>(static_cast<uint32_t>(clock_.nowMs() - start_));
}

void HeadlessStage::addNative(INativeStageObject& object) {
    // An object already placed keeps its position in the order, so placing it twice lists it once.
    if (std::find(natives_.begin(), natives_.end(), &object) == natives_.end())
        natives_.push_back(&object);
}

void HeadlessStage::removeNative(INativeStageObject& object) {
    natives_.erase(std::remove(natives_.begin(), natives_.end(), &object), natives_.end());
}

void HeadlessStage::resize(int32_t width, int32_t height, int32_t drawableWidth,
                           int32_t drawableHeight) {
    width_ = width;
    height_ = height;
    // Zero or less counts as not given: resize(400, 300) sets a 400 by 300 drawable.
    drawableWidth_ = drawableWidth > 0 ? drawableWidth : width;
    drawableHeight_ = drawableHeight > 0 ? drawableHeight : height;
    deliverResize();
}

void HeadlessStage::pointer(StageInputKind kind, double x, double y, bool onStage) {
    StageInput in;
    in.kind = kind;
    in.x = x;
    in.y = y;
    in.onStage = onStage;
    deliverInput(in);
}

bool HeadlessStage::wheel(double x, double y, double delta) {
    StageInput in;
    in.kind = StageInputKind::Wheel;
    in.x = x;
    in.y = y;
    in.delta = delta;
    deliverInput(in);
    // Read only after delivery, since canceled is set while the listeners hear the input.
    return in.canceled;
}

void HeadlessStage::touch(StageInputKind kind, int32_t point, double x, double y, bool onStage) {
    StageInput in;
    in.kind = kind;
    in.touchPoint = point;
    in.x = x;
    in.y = y;
    in.onStage = onStage;
    deliverInput(in);
}

void HeadlessStage::key(const KeyEvent& key, bool onStage) {
    StageInput in;
    in.kind = key.down ? StageInputKind::KeyDown : StageInputKind::KeyUp;
    in.key = key;
    in.onStage = onStage;
    deliverInput(in);
}

}  // namespace kestrel::platform
