#pragma once
// The presenter's clock: the frame time in whole engine ticks, the engine hold, the delayed
// triggers, the fast-forward ramp, the catch-up of time missed while a bot plays, the belt
// phase, and the engine tick at the start of the current engine step, from which the reports'
// engine times become view delays. The field's frame step calls its parts in its own order
// (GameField.h); the handlers hold the engine through addDelay.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace match3 {

// A function run once its delay (seconds of the field's frame time) has gone by.
struct DelayedTrigger {
    double delay = 0;
    std::function<void()> fn;

    static DelayedTrigger Make(double delay, std::function<void()> fn) {
        return DelayedTrigger{delay, std::move(fn)};
    }
};

class FieldClock {
public:
    static constexpr double FastForwardMaxSpeed = 1.5;
    static constexpr double FastForwardFullTime = 3;
    static constexpr int64_t BackgroundFastForwardThreshold = 10000;
    static constexpr int64_t BackgroundFastForwardReverseThreshold = 86400000;
    // Engine ticks a second.
    static constexpr double TicksPerSecond = 10000;

    // The frame time in whole engine ticks, halves up.
    static int32_t FrameTicks(double dt);
    // The frame time the pass runs with: FrameTicks seconds.
    static double QuantizeFrameTime(double dt);
    static double convertVelocity(double velocity) { return velocity / TicksPerSecond; }

    // The view-side delay of an engine time inside the current engine step.
    double getTimestampDelta(int32_t timestamp) const {
        return (timestamp - lastTimestamp) / TicksPerSecond;
    }
    // Raises the engine hold to the delay (a delay that is not a number holds nothing).
    void addDelay(double delay);
    void run_delayed(double delay, std::function<void()> fn);
    void enableFastForward() { fastForward_ = true; }
    // The speed factor of the fast-forward ramp now (1 while it is off).
    double fastForwardSpeed() const;
    double engineDelay() const { return engineDelay_; }
    // Sets the engine hold (not raised): what is held before no longer counts.
    void setEngineDelay(double delay) { engineDelay_ = delay; }
    double backgroundFastForwardTime() const { return backgroundFastForwardTime_; }
    double beltPhase() const { return beltPhase_; }
    size_t delayedTriggerCount() const { return delayedTriggers_.size(); }
    const std::vector<DelayedTrigger>& delayedTriggers() const { return delayedTriggers_; }

    // The parts of the frame step. While a bot plays: a gap of the runtime's clock since the
    // last frame between the thresholds joins the catch-up budget.
    void catchUp();
    // The frame time played: twice the frame's while the catch-up budget lasts (spending it),
    // else the fast-forward ramp's; the belt phase advances with it.
    double playedTime(double dt);
    // The engine hold elapses by the frame time.
    void elapseHold(double dt) { engineDelay_ -= dt; }
    // By index over the list as it grows: a trigger appended by a function runs in this pass.
    void runDelayedTriggers(double dt);
    bool isHolding() const { return engineDelay_ > 0; }

    // A reset's first part: fast-forward off, no catch-up, the runtime's clock read anew.
    void restart();
    // A reset's last part: no delayed trigger, no engine hold.
    void clearHolds();

    // The engine tick at the start of the current engine step.
    int32_t lastTimestamp = 0;

private:
    double engineDelay_ = 0;
    bool fastForward_ = false;
    double fastForwardTime_ = 0;
    double backgroundFastForwardTime_ = 0;
    int64_t backgroundLastTimestamp_ = 0;
    double beltPhase_ = 0;
    std::vector<DelayedTrigger> delayedTriggers_;
};

}  // namespace match3
