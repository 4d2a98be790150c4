#include "platform/headless/HeadlessHost.h"

namespace kestrel::platform {

HeadlessHost::HeadlessHost() {
    previous_ = Platform::install({&clock_, &timers_, &date_, nullptr});
}

HeadlessHost::~HeadlessHost() {
    Platform::install(previous_);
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
    ++frames_;
    if (frameHandler_)
        guarded(frameHandler_);
}

}  // namespace kestrel::platform
