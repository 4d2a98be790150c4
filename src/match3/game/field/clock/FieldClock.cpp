/*
 * Keeps the time of the field's presentation: it rounds frame time to engine ticks, stretches it
 * for catch-up or fast-forward, and runs functions whose delay has passed. catchUp fills a budget
 * from the platform clock and playedTime spends it, ahead of the fast-forward ramp.
 */
#include "match3/game/field/clock/FieldClock.h"

#include <algorithm>
#include <cmath>

#include "platform/Platform.h"

namespace match3 {

int32_t FieldClock::FrameTicks(double dt) {
    // For 0.01666 s, 166.6 + 0.5 is floored to 167 ticks, which QuantizeFrameTime turns into
    // 0.0167 s.
    return static_cast<int32_t>(std::floor(dt * TicksPerSecond + 0.5));
}

double FieldClock::QuantizeFrameTime(double dt) {
    return FrameTicks(dt) / TicksPerSecond;
}

double FieldClock::fastForwardSpeed() const {
    if (!fastForward_)
        return 1;
    const double k = fastForwardTime_ / FastForwardFullTime;
    // Linear over the ramp: 1.5 s in, k is 0.5 and the speed is 0.5 + 0.75 = 1.25.
    return (1 - k) + FastForwardMaxSpeed * k;
}

void FieldClock::addDelay(double delay) {
    if (delay > engineDelay_)
        engineDelay_ = delay;
}

void FieldClock::run_delayed(double delay, std::function<void()> fn) {
    delayedTriggers_.push_back(DelayedTrigger::Make(delay, std::move(fn)));
}

void FieldClock::catchUp() {
    const int64_t now = kestrel::platform::Platform::clock().nowMs();
    const int64_t gap = now - backgroundLastTimestamp_;
    if (gap >= BackgroundFastForwardThreshold && gap <= BackgroundFastForwardReverseThreshold)
        backgroundFastForwardTime_ += gap / 1000.0;
    backgroundLastTimestamp_ = now;
}

double FieldClock::playedTime(double dt) {
    if (backgroundFastForwardTime_ > 0) {
        dt *= 2;
        // The budget pays the doubled time: a 0.1 s frame plays 0.2 s and costs 0.2. It may end a
        // little below zero, which the test above takes as spent.
        backgroundFastForwardTime_ -= dt;
    } else if (fastForward_) {
        fastForwardTime_ = std::min(fastForwardTime_ + dt, FastForwardFullTime);
        dt *= fastForwardSpeed();
    }
    beltPhase_ = std::fmod(beltPhase_ + 0.3 * dt, 1.0);
    return dt;
}

void FieldClock::runDelayedTriggers(double dt) {
    for (size_t i = 0; i < delayedTriggers_.size();) {
        DelayedTrigger& trigger = delayedTriggers_[i];
        trigger.delay -= dt;
        if (!(trigger.delay <= 0)) {
            ++i;
            continue;
        }
        // Moved out and erased before the call, because the function may append to the list and
        // reallocate it, or clear it. The index stays, as the next trigger has shifted into it.
        std::function<void()> fn = std::move(trigger.fn);
        delayedTriggers_.erase(delayedTriggers_.begin() + static_cast<std::ptrdiff_t>(i));
        if (fn)
            fn();
    }
}

void FieldClock::restart() {
    backgroundLastTimestamp_ = kestrel::platform::Platform::clock().nowMs();
    fastForward_ = false;
    fastForwardTime_ = 0;
    backgroundFastForwardTime_ = 0;
}

void FieldClock::clearHolds() {
    delayedTriggers_.clear();
    engineDelay_ = 0;
}

}  // namespace match3
