#pragma once
// A handle to a pooled request for slots of a SharedResource. The request goes back to its
// pool when it is granted (right after onResourceAcquired returns) or cancelled (right after
// onResourceRequestCanceled returns); from then on this handle is stale and acts on nothing,
// even when the pooled object has been handed out again.

#include <cstdint>

#include "promise/HandlePool.h"

namespace kestrel {

class IResourceConsumer;
class SharedResource;

class SharedResourceRequest {
public:
    SharedResourceRequest() = default;

    // True while the request waits in its resource's queue.
    bool queued() const;
    // When still queued: leaves the queue, tells the consumer (onResourceRequestCanceled) and
    // goes back to the pool. Otherwise does nothing.
    void cancel() const;
    // The request's data; 0 once the handle is stale.
    int slotsTaken() const;
    int priority() const;

    bool operator==(const SharedResourceRequest& other) const = default;

    // Idle requests in the process-wide pool.
    static size_t PoolIdleCount();

private:
    friend class SharedResource;

    struct Data {
        SharedResource* owner = nullptr;
        IResourceConsumer* consumer = nullptr;
        int slotsTaken = 0;
        int priority = 0;
        bool queued = false;
        HandlePool<Data>::Cell* next = nullptr;
        HandlePool<Data>::Cell* prev = nullptr;
    };
    using Pool = HandlePool<Data>;

    explicit SharedResourceRequest(Pool::Cell* cell) : cell_(cell), generation_(cell->generation) {}
    Data* data() const { return Pool::Matches(cell_, generation_) ? &cell_->body : nullptr; }

    Pool::Cell* cell_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace kestrel
