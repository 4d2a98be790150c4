/*
 * Resolves each handle through data() first, so a stale one reads as not queued or 0 and
 * cancelling it does nothing.
 */
#include "promise/SharedResourceRequest.h"

#include "promise/IResourceConsumer.h"
#include "promise/SharedResource.h"

namespace kestrel {

bool SharedResourceRequest::queued() const {
    Data* d = data();
    return d && d->queued;
}

void SharedResourceRequest::cancel() const {
    Data* d = data();
    if (!d || !d->queued)
        return;
    SharedResource& owner = *d->owner;
    IResourceConsumer* consumer = d->consumer;
    // Unlinking and clearing the flag precede the callback, so a second cancel() from inside it
    // returns early, while slotsTaken() and priority() stay readable there.
    owner.unlink(cell_);
    d->queued = false;
    // Back to the pool once the consumer has been told, also when it raises.
    struct GiveBack {
        Pool::Cell* cell;
        ~GiveBack() { Pool::Give(cell); }
    } giveBack{cell_};
    consumer->onResourceRequestCanceled(owner, *this);
}

int SharedResourceRequest::slotsTaken() const {
    Data* d = data();
    return d ? d->slotsTaken : 0;
}

int SharedResourceRequest::priority() const {
    Data* d = data();
    return d ? d->priority : 0;
}

size_t SharedResourceRequest::PoolIdleCount() {
    return Pool::IdleCount();
}

}  // namespace kestrel
