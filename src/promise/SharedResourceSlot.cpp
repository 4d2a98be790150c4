/*
 * Ties slots to their resource by a weak pointer in the pooled cell, so held slots do not keep the
 * resource alive.
 */
#include "promise/SharedResourceSlot.h"

#include "error/Error.h"
#include "promise/SharedResource.h"

namespace kestrel {

SharedResourceSlot SharedResourceSlot::Make(std::weak_ptr<SharedResource> owner, int slots) {
    Pool::Cell* cell = Pool::Take();
    cell->body.owner = std::move(owner);
    cell->body.slots = slots;
    return SharedResourceSlot(cell);
}

int SharedResourceSlot::slots() const {
    Data* d = data();
    return d ? d->slots : 0;
}

void SharedResourceSlot::release() const {
    Data* d = data();
    if (!d)
        throw Error("slot already released");
    // Owner and count are copied out first, because Give lets the cell be reused; the handle is
    // already stale when releaseSlots runs.
    SharedResourcePtr owner = d->owner.lock();
    int slots = d->slots;
    Pool::Give(cell_);
    if (owner)
        owner->releaseSlots(slots);
}

size_t SharedResourceSlot::PoolIdleCount() {
    return Pool::IdleCount();
}

}  // namespace kestrel
