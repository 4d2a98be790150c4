/*
 * Links events into their subchip's list and takes them out again through extract, which cancel
 * and dispose share.
 */
#include "match3/engine/field/subchip/EventSubchip.h"

#include "match3/engine/field/subchip/Subchip.h"

namespace match3 {

void EventSubchip::initialize(Subchip* s) {
    subchip = s;
    prevSubchipEvent = nullptr;
    nextSubchipEvent = s->firstEvent;
    if (s->firstEvent)
        s->firstEvent->prevSubchipEvent = this;
    s->firstEvent = this;
}

void EventSubchip::extract() {
    // A null subchip marks the event as unbound, so dispose can call extract again after cancel
    // has already done it.
    if (!subchip)
        return;
    if (prevSubchipEvent)
        prevSubchipEvent->nextSubchipEvent = nextSubchipEvent;
    else
        subchip->firstEvent = nextSubchipEvent;
    if (nextSubchipEvent)
        nextSubchipEvent->prevSubchipEvent = prevSubchipEvent;
    nextSubchipEvent = nullptr;
    prevSubchipEvent = nullptr;
    subchip = nullptr;
}

void EventSubchip::cancel() {
    extract();
    removeFromQueue();
}

void EventSubchip::dispose() {
    extract();
    Event::dispose();
}

}  // namespace match3
