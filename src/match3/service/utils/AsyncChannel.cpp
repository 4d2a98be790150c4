/*
 * Runs the request function one run at a time. newRequest puts a promise in pending_, runQueue
 * moves it to running_ and starts the function, and finish clears running_ and starts the next.
 * Callers share promises through last_.
 */
#include "match3/service/utils/AsyncChannel.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

AsyncChannel::AsyncChannel(RequestFn fn) : fn_(std::move(fn)) {}

PromisePtr AsyncChannel::request() {
    return lastValid_ && last_ ? last_ : newRequest();
}

PromisePtr AsyncChannel::query() {
    return last_ ? last_ : newRequest();
}

PromisePtr AsyncChannel::newRequest() {
    if (!pending_) {
        pending_ = Promise::Create();
        last_ = pending_;
        lastValid_ = true;
        runQueue();
        return last_;
    }
    // A queued run has not started, so its result is fresh for every caller that joins it.
    last_ = pending_;
    lastValid_ = true;
    return last_;
}

void AsyncChannel::runQueue() {
    if (running_ || !pending_)
        return;
    PromisePtr run = pending_;
    running_ = run;
    pending_.reset();
    // self_ dies with the channel, so a late run still settles its promise but no longer touches
    // the channel.
    std::weak_ptr<AsyncChannel*> weak = self_;
    Promise::Async(fn_)->then(
        [run, weak](const Value& value) {
            run->resolve(value);
            if (auto self = weak.lock())
                (*self)->finish();
            return Value();
        },
        [run, weak](const Value& reason) {
            // Invalidated before the rejection, so a caller that reacts by calling request again
            // is not handed the failed promise.
            auto self = weak.lock();
            if (self)
                (*self)->invalidate();
            run->reject(reason);
            if (self)
                (*self)->finish();
            return Value();
        });
    // A request made during this run then queues another one instead of joining it.
    if (autoInvalidate_)
        invalidate();
}

void AsyncChannel::finish() {
    running_.reset();
    runQueue();
}

}  // namespace match3
