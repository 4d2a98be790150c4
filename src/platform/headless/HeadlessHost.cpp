#include "platform/headless/HeadlessHost.h"

namespace kestrel::platform {

RecordingRenderHost::RecordingRenderHost() = default;
RecordingRenderHost::~RecordingRenderHost() = default;

void RecordingRenderHost::requestRenderContext(IRenderContextEvents& events) {
    receiver_ = &events;
    delivered_ = false;
}

void RecordingRenderHost::withdrawRenderContext(IRenderContextEvents& events) {
    if (receiver_ == &events) {
        receiver_ = nullptr;
        delivered_ = false;
    }
}

void RecordingRenderHost::deliverDue() {
    if (context_ && context_->lost())
        delivered_ = false;
    if (!receiver_ || held_ || delivered_)
        return;
    delivered_ = true;
    // The previous context stays alive until the receiver has moved to the new one.
    auto fresh = std::make_unique<RecordingGpuContext>();
    fresh->setMaxTextureSize(maxTextureSize_);
    RecordingGpuContext& announced = *fresh;
    std::swap(fresh, context_);
    receiver_->onRenderContextAcquired(announced);
}

void RecordingRenderHost::lose() {
    if (!receiver_ || !delivered_)
        return;
    delivered_ = false;
    if (context_)
        context_->lose();
    receiver_->onRenderContextLost();
}

HeadlessHost::HeadlessHost() {
    previous_ = Platform::install({&clock_, &timers_, &date_, nullptr});
    previousRender_ = IRenderHost::install(&render_);
}

HeadlessHost::~HeadlessHost() {
    IRenderHost::install(previousRender_);
    Platform::install(previous_);
}

void HeadlessHost::key(const KeyEvent& event) {
    if (keyHandler_)
        guarded([&] { keyHandler_(event); });
}

bool HeadlessHost::guarded(const std::function<void()>& f) {
    if (!errorHandler_) {
        f();
        return true;
    }
    try {
        f();
        return true;
    } catch (...) {
        errorHandler_(std::current_exception());
        return false;
    }
}

void HeadlessHost::tick(int64_t elapsedMs) {
    clock_.advance(elapsedMs);
    // A timer that fails has already left the queue; the others due now still fire.
    while (!guarded([&] { timers_.fireDue(clock_.nowMs()); })) {
    }
    guarded([&] { render_.deliverDue(); });
    ++frames_;
    if (frameHandler_)
        guarded(frameHandler_);
}

}  // namespace kestrel::platform
