#include "platform/headless/HeadlessHost.h"

namespace kestrel::platform {

std::unique_ptr<IGpuContext> RecordingRenderHost::make() {
    auto context = std::make_unique<RecordingGpuContext>();
    context->setMaxTextureSize(maxTextureSize_);
    return context;
}

HeadlessHost::HeadlessHost()
    : wall_(WallClock::current().epochMs() / 1000 * 1000, clock_) {
    previous_ = Platform::install({&clock_, &timers_, &date_, nullptr});
    previousRender_ = IRenderHost::install(&render_);
    previousWall_ = WallClock::install(&wall_);
}

HeadlessHost::~HeadlessHost() {
    WallClock::install(previousWall_);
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
    guarded([&] { stage_.frame(); });
    if (frameHandler_)
        guarded(frameHandler_);
}

}  // namespace kestrel::platform
