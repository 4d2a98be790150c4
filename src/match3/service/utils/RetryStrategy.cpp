/*
 * Hands out one shared wait at a time. takeNextSlot returns the pending promise or starts a timer
 * for the current delay; the timer, notifyOnce or dispose settles it, whichever comes first.
 */
#include "match3/service/utils/RetryStrategy.h"

#include <cmath>

#include "error/Error.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

RetryStrategy::RetryStrategy(std::vector<double> delays) {
    setDelays(std::move(delays));
}

void RetryStrategy::setDelays(std::vector<double> delays) {
    // The checks run before anything is assigned, so a rejected ladder leaves the old delays and
    // counter untouched.
    if (delays.empty())
        throw kestrel::RangeError("retry ladder: needs at least one delay");
    for (size_t i = 0; i < delays.size(); ++i) {
        if (!std::isfinite(delays[i]) || delays[i] < 0)
            throw kestrel::RangeError("retry ladder: delay " + std::to_string(i) +
                                      " is not a finite number of seconds at least 0");
    }
    delays_ = std::move(delays);
    resetCounter();
}

double RetryStrategy::currentDelay() const {
    // Past the end the last delay repeats: with delays 1, 5 and 30, a counter of 1 gives 5 and a
    // counter of 7 gives 30.
    const auto last = static_cast<int64_t>(delays_.size()) - 1;
    return delays_[static_cast<size_t>(counter_ < last ? counter_ : last)];
}

PromisePtr RetryStrategy::pendingSlot() const {
    return nextSlot_ && nextSlot_->status() == Promise::StatusPending ? nextSlot_ : nullptr;
}

PromisePtr RetryStrategy::takeNextSlot() {
    if (disposed_)
        return Promise::Reject("disposed");
    if (PromisePtr pending = pendingSlot())
        return pending;
    // The timer's handler holds the slot and not this object, so it may fire after the strategy is
    // gone.
    PromisePtr slot = Promise::Create();
    nextSlot_ = slot;
    // Resolving a slot that a release resolved already is ignored by the promise.
    Promise::WallClockDelay(currentDelay())->then([slot](const Value&) {
        slot->resolve(true);
        return Value();
    });
    return slot;
}

void RetryStrategy::resetCounter() {
    counter_ = 0;
    notifyOnce();
}

void RetryStrategy::notifyOnce() {
    if (PromisePtr pending = pendingSlot())
        pending->resolve(true);
    nextSlot_.reset();
}

void RetryStrategy::dispose() {
    if (PromisePtr pending = pendingSlot())
        pending->reject("disposed");
    nextSlot_.reset();
    disposed_ = true;
}

}  // namespace match3
