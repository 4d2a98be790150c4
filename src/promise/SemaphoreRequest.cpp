/*
 * Carries one request from queued to active to retired, or from queued to cancelled to retired.
 * The semaphore's step calls start() and retireCanceled(), while cancel() and release() reach the
 * semaphore through a weak pointer.
 */
#include "promise/SemaphoreRequest.h"

#include "error/Error.h"
#include "promise/Promise.h"
#include "promise/Semaphore.h"

namespace kestrel {

SemaphoreRequest::SemaphoreRequest(std::weak_ptr<Semaphore> owner, Job onSatisified,
                                   std::function<void()> onRejected)
    : owner_(std::move(owner)),
      onSatisified_(std::move(onSatisified)),
      onRejected_(std::move(onRejected)) {}

void SemaphoreRequest::cancel() {
    if (state_ != StateQueued || canceled_)
        return;
    if (SemaphorePtr owner = owner_.lock()) {
        owner->cancelRequest(*this);
    } else {
        // With the semaphore gone no step will come, so onRejected_ is not called.
        canceled_ = true;
    }
    // cancelRequest() only queues a step, so retireCanceled() has not run yet and its state is not
    // overwritten here.
    state_ = StateCanceled;
}

void SemaphoreRequest::start() {
    state_ = StateActive;
    try {
        if (!onSatisified_)
            throw TypeError("no onSatisifed callback");
        PromisePtr job = onSatisified_();
        if (!job)
            throw TypeError("onSatisifed callback did not return a promise");
        // The callback keeps the request alive until the job settles. The promise from finally_
        // has no handler, so a rejected job is reported as uncaught even if others handle it.
        job->finally_([self = shared_from_this()] {
            self->release();
            return Value();
        });
    } catch (...) {
        release();
        throw;
    }
}

void SemaphoreRequest::release() {
    if (state_ != StateActive)
        return;
    if (SemaphorePtr owner = owner_.lock())
        owner->releaseRequest(*this);
    state_ = StateRetired;
}

void SemaphoreRequest::retireCanceled() {
    state_ = StateRetired;
    if (onRejected_)
        onRejected_();
}

}  // namespace kestrel
