/*
 * Keeps pending timers in the order they were started and scans them all whenever the earliest is
 * wanted. Each timer gets its due time from the clock when it is set, while fireDue() compares it
 * with the time its caller passes.
 */
#include "platform/TimerQueue.h"

#include <algorithm>

namespace kestrel::platform {

TimerId TimerQueue::setTimeout(int64_t delayMs, std::function<void()> callback) {
    TimerId id = nextId_++;
    // Should the counter come round to 0 it restarts at 1, so 0 is never given out as an id.
    if (nextId_ == 0)
        nextId_ = 1;
    timers_.push_back(
        {id, clock_.nowMs() + std::max<int64_t>(0, delayMs), nextOrder_++, std::move(callback)});
    return id;
}

void TimerQueue::clearTimeout(TimerId id) {
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; }),
        timers_.end());
}

int64_t TimerQueue::nextDue() const {
    int64_t best = -1;
    for (const Timer& t : timers_)
        if (best < 0 || t.due < best)
            best = t.due;
    return best;
}

int TimerQueue::fireDue(int64_t nowMs) {
    uint64_t limit = nextOrder_;  // timers started from inside a callback wait for the next call
    int fired = 0;
    for (;;) {
        // Each round searches afresh, because the last callback may have added or cleared timers
        // and so invalidated iterators.
        auto best = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->due > nowMs || it->order >= limit)
                continue;
            if (best == timers_.end() || it->due < best->due ||
                (it->due == best->due && it->order < best->order))
                best = it;
        }
        if (best == timers_.end())
            return fired;
        // The timer leaves the list before its callback runs, so the callback can set or clear
        // timers freely.
        std::function<void()> cb = std::move(best->callback);
        timers_.erase(best);
        ++fired;
        cb();
    }
}

}  // namespace kestrel::platform
