#include "platform/headless/HeadlessHost.h"

#include <memory>
#include <vector>

#include "platform/WallClock.h"

namespace kestrel::platform {

std::unique_ptr<IGpuContext> RecordingRenderHost::make() {
    auto context = std::make_unique<RecordingGpuContext>();
    context->setMaxTextureSize(maxTextureSize_);
    return context;
}

namespace {

// A host's wall clock: the calendar time at the host's creation (whole seconds) moved on by
// its fake clock only, so what a headless run measures in calendar seconds repeats from run
// to run.
class FollowingWallClock final : public IWallClock {
public:
    FollowingWallClock(int64_t startEpochMs, FakeClock& clock)
        : start_(startEpochMs), clock_(clock) {}
    int64_t epochMs() override { return start_ + clock_.nowMs(); }
    const FakeClock& clock() const { return clock_; }
    IWallClock* previous = nullptr;

private:
    int64_t start_;
    FakeClock& clock_;
};

// The wall clocks of the hosts alive, newest last.
std::vector<std::unique_ptr<FollowingWallClock>>& HostWallClocks() {
    static std::vector<std::unique_ptr<FollowingWallClock>> clocks;
    return clocks;
}

}  // namespace

HeadlessHost::HeadlessHost() {
    previous_ = Platform::install({&clock_, &timers_, &date_, nullptr});
    previousRender_ = IRenderHost::install(&render_);
    auto wall =
        std::make_unique<FollowingWallClock>(WallClock::current().epochMs() / 1000 * 1000, clock_);
    wall->previous = WallClock::install(wall.get());
    HostWallClocks().push_back(std::move(wall));
}

HeadlessHost::~HeadlessHost() {
    auto& clocks = HostWallClocks();
    for (auto it = clocks.begin(); it != clocks.end(); ++it)
        if (&(*it)->clock() == &clock_) {
            WallClock::install((*it)->previous);
            clocks.erase(it);
            break;
        }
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
