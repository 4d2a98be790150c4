#pragma once
// Counted slots of a named resource, handed out to consumers that wait in a queue. Requests
// are granted strictly in arrival order, from a once-function of the asynchronous queue and
// never inside request(): a request fits when no slot is in use or enough slots are free, and
// the first request that does not fit holds back every later one. Priority plays no part.

#include <memory>
#include <string>

#include "async/Async.h"
#include "promise/Priority.h"
#include "promise/SharedResourceRequest.h"
#include "promise/SharedResourceSlot.h"

namespace kestrel {

class IResourceConsumer;
class SharedResource;
using SharedResourcePtr = std::shared_ptr<SharedResource>;

class SharedResource : public std::enable_shared_from_this<SharedResource> {
    class Key {
        friend class SharedResource;
        Key() = default;
    };

public:
    static SharedResourcePtr Create(std::string id, int slotsCount);
    SharedResource(Key, std::string id, int slotsCount);
    // Requests still queued go back to the pool without callbacks; slots still held release
    // into nothing.
    ~SharedResource();
    SharedResource(const SharedResource&) = delete;
    SharedResource& operator=(const SharedResource&) = delete;

    const std::string& id() const { return id_; }
    int slotsCount() const { return slotsCount_; }
    int slotsUsed() const { return slotsUsed_; }
    bool scheduled() const { return scheduled_; }

    // Queues a request and a scheduling pass. The consumer must stay alive until it is told of
    // the grant or the cancellation. A negative slotsTaken fails with a RangeError.
    SharedResourceRequest request(IResourceConsumer* consumer, int priority = Priority::NORMAL,
                                  int slotsTaken = 1);
    // Takes the slots at once, without queueing and without any capacity test.
    SharedResourceSlot consume(int slotsTaken = 1);
    // One scheduling pass; run from the asynchronous queue.
    void perform();

private:
    friend class SharedResourceRequest;
    friend class SharedResourceSlot;
    using Cell = SharedResourceRequest::Pool::Cell;

    bool fits(int slotsTaken) const;
    void schedulePass();
    void append(Cell* cell);
    void unlink(Cell* cell);
    void releaseSlots(int slots);

    std::string id_;
    int slotsCount_;
    int slotsUsed_ = 0;
    Cell* first_ = nullptr;
    Cell* last_ = nullptr;
    bool scheduled_ = false;
};

}  // namespace kestrel
