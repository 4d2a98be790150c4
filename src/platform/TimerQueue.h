#pragma once
// One-shot timers kept in due order. The host runtime calls fireDue between frames, so a
// timer never fires inside promise processing or a frame's own work.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Platform.h"

namespace kestrel::platform {

class TimerQueue : public ITimers {
public:
    explicit TimerQueue(IClock& clock) : clock_(clock) {}

    TimerId setTimeout(int64_t delayMs, std::function<void()> callback) override;
    void clearTimeout(TimerId id) override;

    // Runs every timer due at or before now, earliest first (equal due times in start
    // order). A timer started by a callback with delay 0 runs at the next call, not in this one.
    // Returns the number of timers fired.
    int fireDue(int64_t nowMs);
    size_t pending() const { return timers_.size(); }
    // Due time of the earliest timer, or -1 when none is pending.
    int64_t nextDue() const;

private:
    struct Timer {
        TimerId id;
        int64_t due;
        uint64_t order;
        std::function<void()> callback;
    };
    IClock& clock_;
    std::vector<Timer> timers_;
    TimerId nextId_ = 1;
    uint64_t nextOrder_ = 0;
};

}  // namespace kestrel::platform
