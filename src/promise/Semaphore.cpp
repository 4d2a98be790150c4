/*
 * Moves requests from the queue to the active list and back out, one promise step at a time. New,
 * released and cancelled requests change the lists and then call checkForWork(), which queues a
 * step unless workQueued_ shows that one is pending or running. The step starts jobs while places
 * are free, then calls the handlers of cancelled requests.
 */
#include "promise/Semaphore.h"

#include <algorithm>
#include <string>

#include "error/Error.h"
#include "promise/Promise.h"

namespace kestrel {

SemaphorePtr Semaphore::Create(int concurrency) {
    if (concurrency < 1)
        throw RangeError("semaphore concurrency must be at least 1, got " +
                         std::to_string(concurrency));
    return std::make_shared<Semaphore>(Key(), concurrency);
}

Semaphore::Semaphore(Key, int concurrency) : concurrency_(concurrency) {}

SemaphoreRequestPtr Semaphore::request(SemaphoreRequest::Job onSatisified,
                                       std::function<void()> onRejected) {
    auto request = std::make_shared<SemaphoreRequest>(weak_from_this(), std::move(onSatisified),
                                                      std::move(onRejected));
    queued_.push_back(request);
    checkForWork();
    return request;
}

void Semaphore::dispose() {
    // A copy, because each cancel() erases its request from queued_ during the loop.
    std::deque<SemaphoreRequestPtr> queued = queued_;
    for (const SemaphoreRequestPtr& request : queued)
        request->cancel();
}

void Semaphore::checkForWork() {
    if (workQueued_)
        return;
    bool canStart = active_.size() < static_cast<size_t>(concurrency_) && !queued_.empty();
    // Cancelled requests need a step even when every place is taken, as their handlers run there.
    if (!canStart && canceled_.empty())
        return;
    workQueued_ = true;
    // Weak, so that a waiting step does not keep a dropped semaphore alive; the step then does
    // nothing.
    std::weak_ptr<Semaphore> weak = weak_from_this();
    Promise::Async([weak] {
        if (SemaphorePtr self = weak.lock())
            self->step();
        return Value();
    });
}

void Semaphore::step() {
    try {
        for (;;) {
            if (active_.size() < static_cast<size_t>(concurrency_) && !queued_.empty()) {
                SemaphoreRequestPtr request = queued_.front();
                queued_.pop_front();
                // Must come before start(): a job that fails at once releases its request, and
                // releaseRequest() raises an error for one that is not active.
                active_.push_back(request);
                request->start();
            } else if (!canceled_.empty()) {
                rejectCanceled();
            } else {
                break;
            }
        }
    } catch (...) {
        // The failed request has already given up its place. A new step is queued for the rest,
        // and the error then rejects the promise of this step.
        workQueued_ = false;
        checkForWork();
        throw;
    }
    // The flag stays set through the loop, so calls to checkForWork() from jobs and handlers queue
    // nothing; the loop sees their changes itself.
    workQueued_ = false;
    checkForWork();
}

void Semaphore::rejectCanceled() {
    // Taken out first, so that requests cancelled by a handler collect in canceled_ for the next
    // round.
    std::vector<SemaphoreRequestPtr> due = std::move(canceled_);
    canceled_.clear();
    while (!due.empty()) {
        SemaphoreRequestPtr request = std::move(due.back());
        due.pop_back();
        try {
            request->retireCanceled();
        } catch (...) {
            // The rejections not yet made wait for the next step, still most recent first.
            canceled_.insert(canceled_.begin(), due.begin(), due.end());
            throw;
        }
    }
}

void Semaphore::releaseRequest(SemaphoreRequest& request) {
    auto it = std::find_if(active_.begin(), active_.end(),
                           [&](const SemaphoreRequestPtr& r) { return r.get() == &request; });
    if (it == active_.end())
        throw Error("attempting to release non-active request");
    // Keeps the request alive past the erase, since the list may hold the last reference to it.
    SemaphoreRequestPtr keep = std::move(*it);
    active_.erase(it);
    checkForWork();
}

void Semaphore::cancelRequest(SemaphoreRequest& request) {
    request.canceled_ = true;
    auto it = std::find_if(queued_.begin(), queued_.end(),
                           [&](const SemaphoreRequestPtr& r) { return r.get() == &request; });
    if (it == queued_.end())
        return;
    SemaphoreRequestPtr keep = std::move(*it);
    queued_.erase(it);
    canceled_.push_back(std::move(keep));
    checkForWork();
}

}  // namespace kestrel
