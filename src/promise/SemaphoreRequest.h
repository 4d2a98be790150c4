#pragma once
// One job waiting for, holding or done with a place in a Semaphore.

#include <functional>
#include <memory>

#include "promise/IPromise.h"

namespace kestrel {

class Semaphore;

class SemaphoreRequest : public std::enable_shared_from_this<SemaphoreRequest> {
public:
    enum State { StateQueued = 0, StateActive = 1, StateRetired = 2, StateCanceled = 3 };
    using Job = std::function<PromisePtr()>;

    SemaphoreRequest(std::weak_ptr<Semaphore> owner, Job onSatisified,
                     std::function<void()> onRejected);

    State state() const { return state_; }
    bool canceled() const { return canceled_; }
    // Cancels the request while it is queued and not yet cancelled; otherwise does nothing.
    // Its onRejected runs at the next promise processing.
    void cancel();

private:
    friend class Semaphore;

    // Calls the job and releases the request when the job's promise settles; a failure
    // releases it at once and is raised.
    void start();
    // From StateActive only: leaves the semaphore's active requests and retires.
    void release();
    void retireCanceled();

    std::weak_ptr<Semaphore> owner_;
    Job onSatisified_;
    std::function<void()> onRejected_;
    State state_ = StateQueued;
    bool canceled_ = false;
};

using SemaphoreRequestPtr = std::shared_ptr<SemaphoreRequest>;

}  // namespace kestrel
