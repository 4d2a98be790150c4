#pragma once
// A ladder of delays (seconds) between attempts at a remote service, indexed by the failures
// since the last success, and the one wait that all current callers share. Callers take a
// slot, attempt when it resolves, then reset the counter on success or increase it on
// failure. A release (notifyOnce, a network change) ends the pending wait at once; a release
// while no wait is pending has no effect on the next wait.

#include <cstdint>
#include <vector>

#include "match3/service/utils/INetworkChangeListener.h"
#include "promise/Promise.h"

namespace match3 {

class RetryStrategy : public INetworkChangeListener {
public:
    // Raises an error when the ladder is empty or holds a delay that is not a finite number of
    // seconds at least 0.
    explicit RetryStrategy(std::vector<double> delays);

    // Replaces the ladder (checked as by the constructor), then resets the counter.
    void setDelays(std::vector<double> delays);
    // The shared wait: resolves with true once the current delay passed or on a release; after
    // dispose a promise rejected with "disposed".
    kestrel::PromisePtr takeNextSlot();
    // Counter to 0 and the pending wait released.
    void resetCounter();
    void increaseCounter() { ++counter_; }
    void decreaseCounter() {
        if (counter_ > 0)
            --counter_;
    }
    // Resolves the pending wait with true at once and forgets it.
    void notifyOnce();
    void onNetworkChange() override { notifyOnce(); }
    // Rejects the pending wait with "disposed"; every later slot is rejected the same way.
    void dispose();

    int64_t counter() const { return counter_; }
    // The delay the next new wait would last.
    double currentDelay() const;
    bool disposed() const { return disposed_; }

private:
    // The pending wait, or null; a wait that has settled is no longer pending.
    kestrel::PromisePtr pendingSlot() const;

    std::vector<double> delays_;
    int64_t counter_ = 0;
    kestrel::PromisePtr nextSlot_;
    bool disposed_ = false;
};

}  // namespace match3
