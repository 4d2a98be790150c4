#pragma once
// Limits how many promise-returning jobs are in progress at once. Nothing starts inside
// request(): jobs start during promise processing, in arrival order, and count as active
// until their promise settles, either way.

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "promise/SemaphoreRequest.h"

namespace kestrel {

class Semaphore;
using SemaphorePtr = std::shared_ptr<Semaphore>;

class Semaphore : public std::enable_shared_from_this<Semaphore> {
    class Key {
        friend class Semaphore;
        Key() = default;
    };

public:
    // A concurrency below 1 fails with a RangeError: no job would ever start.
    static SemaphorePtr Create(int concurrency);
    Semaphore(Key, int concurrency);

    // Queues the job; onRejected (optional) is called when the request is cancelled before
    // it starts.
    SemaphoreRequestPtr request(SemaphoreRequest::Job onSatisified,
                                std::function<void()> onRejected = {});
    // Cancels every queued request, first to last; active jobs run on.
    void dispose();

    int concurrency() const { return concurrency_; }
    size_t queuedCount() const { return queued_.size(); }
    size_t activeCount() const { return active_.size(); }

private:
    friend class SemaphoreRequest;

    void checkForWork();
    void step();
    void rejectCanceled();
    void releaseRequest(SemaphoreRequest& request);
    void cancelRequest(SemaphoreRequest& request);

    int concurrency_;
    std::deque<SemaphoreRequestPtr> queued_;
    std::vector<SemaphoreRequestPtr> active_;
    std::vector<SemaphoreRequestPtr> canceled_;
    bool workQueued_ = false;
};

}  // namespace kestrel
