/*
 * Hands out a counted number of slots in order of arrival. request() appends a pooled cell to a
 * linked list and schedules a pass; perform() runs from the asynchronous queue and grants from the
 * head until a request does not fit. releaseSlots() lowers the count and schedules another pass.
 */
#include "promise/SharedResource.h"

#include <string>

#include "error/Error.h"
#include "promise/IResourceConsumer.h"

namespace kestrel {

SharedResourcePtr SharedResource::Create(std::string id, int slotsCount) {
    return std::make_shared<SharedResource>(Key(), std::move(id), slotsCount);
}

SharedResource::SharedResource(Key, std::string id, int slotsCount)
    : id_(std::move(id)), slotsCount_(slotsCount) {}

SharedResource::~SharedResource() {
    while (Cell* cell = first_) {
        unlink(cell);
        SharedResourceRequest::Pool::Give(cell);
    }
}

// The consumer is kept as a raw pointer, so it must still exist when perform() calls it.
SharedResourceRequest SharedResource::request(IResourceConsumer* consumer, int priority,
                                              int slotsTaken) {
    if (!consumer)
        throw TypeError("shared resource '" + id_ + "': request without a consumer");
    if (slotsTaken < 0)
        throw RangeError("shared resource '" + id_ + "': slotsTaken must not be negative, got " +
                         std::to_string(slotsTaken));
    Cell* cell = SharedResourceRequest::Pool::Take();
    cell->body.owner = this;
    cell->body.consumer = consumer;
    cell->body.priority = priority;
    cell->body.slotsTaken = slotsTaken;
    cell->body.queued = true;
    append(cell);
    schedulePass();
    return SharedResourceRequest(cell);
}

SharedResourceSlot SharedResource::consume(int slotsTaken) {
    if (slotsTaken < 0)
        throw RangeError("shared resource '" + id_ + "': slotsTaken must not be negative, got " +
                         std::to_string(slotsTaken));
    // Taken without waiting or a check, so the count can pass the limit: with 4 slots and 3 used,
    // taking 2 gives 5, and no queued request fits until enough are released.
    slotsUsed_ += slotsTaken;
    return SharedResourceSlot::Make(weak_from_this(), slotsTaken);
}

bool SharedResource::fits(int slotsTaken) const {
    // An idle resource accepts a request of any size. Otherwise one for 6 of 4 slots would never
    // fit and would block the list for good.
    return slotsUsed_ == 0 || slotsCount_ - slotsUsed_ >= slotsTaken;
}

void SharedResource::schedulePass() {
    if (scheduled_)
        return;
    // Stays set while perform() runs, so a request made by a consumer is picked up by the running
    // loop.
    scheduled_ = true;
    std::weak_ptr<SharedResource> weak = weak_from_this();
    Async::Instance().register_once([weak] {
        if (SharedResourcePtr self = weak.lock())
            self->perform();
    });
}

void SharedResource::perform() {
    SharedResourcePtr keep = shared_from_this();  // a consumer may drop the last reference
    for (;;) {
        Cell* cell = first_;
        // Only the head is tested: with 1 slot free and a head that needs 2, a request for 1
        // behind it waits too.
        if (!cell || !fits(cell->body.slotsTaken)) {
            scheduled_ = false;
            return;
        }
        unlink(cell);
        cell->body.queued = false;
        int slotsTaken = cell->body.slotsTaken;
        IResourceConsumer* consumer = cell->body.consumer;
        // Counted before the consumer is called, so whatever it does with this resource sees the
        // slots as used.
        slotsUsed_ += slotsTaken;
        SharedResourceSlot slot = SharedResourceSlot::Make(weak_from_this(), slotsTaken);
        try {
            consumer->onResourceAcquired(*this, SharedResourceRequest(cell), slot);
        } catch (...) {
            // The requests behind this one are not held up by the failure.
            SharedResourceRequest::Pool::Give(cell);
            scheduled_ = false;
            if (first_)
                schedulePass();
            throw;
        }
        // Goes back to the pool only now, because the request handed to the consumer refers to
        // this cell.
        SharedResourceRequest::Pool::Give(cell);
    }
}

void SharedResource::append(Cell* cell) {
    cell->body.prev = last_;
    cell->body.next = nullptr;
    if (last_)
        last_->body.next = cell;
    else
        first_ = cell;
    last_ = cell;
}

// The cell must be in the list: one with both links null is taken for the only entry, and first_
// and last_ are cleared.
void SharedResource::unlink(Cell* cell) {
    Cell* prev = cell->body.prev;
    Cell* next = cell->body.next;
    if (prev)
        prev->body.next = next;
    else
        first_ = next;
    if (next)
        next->body.prev = prev;
    else
        last_ = prev;
    cell->body.prev = nullptr;
    cell->body.next = nullptr;
}

void SharedResource::releaseSlots(int slots) {
    slotsUsed_ -= slots;
    // Scheduled even with nothing queued; the pass then only clears the flag.
    schedulePass();
}

}  // namespace kestrel
