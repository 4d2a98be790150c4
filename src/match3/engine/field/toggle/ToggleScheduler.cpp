/*
 * Plans, postpones and fires a single toggle, held as a queued field event whose tick is mirrored
 * in toggleTimestamp_. willToggle_ decides whether there is anything to move or fire:
 * initializeTurn sets it, toggle and reset clear it, and a delay without it only raises
 * delayedUntil_.
 */
#include "match3/engine/field/toggle/ToggleScheduler.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"

namespace match3 {

void ToggleScheduler::initializeTurn(int32_t turn) {
    willToggle_ = false;
    event_.reset();
    if (turn == 0 || !hasPieces())
        return;
    willToggle_ = true;
    // Any tick from 0 up is later than -1, so the call below is not turned away as too early.
    toggleTimestamp_ = -1;
    delayToggleUntil(field_.engine().timestamp() + defaultTime());
}

void ToggleScheduler::initializeTurnPreSwap(int32_t turn) {
    if (EventField* pending = event_.get(); pending && pending->isQueued())
        return;
    initializeTurn(turn);
}

void ToggleScheduler::delayToggleUntil(int32_t timestamp) {
    if (timestamp > delayedUntil_)
        delayedUntil_ = timestamp;
    // With a toggle at tick 500, a request for 400 changes nothing, while 650 takes the old event
    // out of the queue and queues a new one.
    if (!willToggle_ || timestamp <= toggleTimestamp_)
        return;
    toggleTimestamp_ = timestamp;
    if (EventField* pending = event_.get())
        pending->removeFromQueue();
    EventField* event = EventField::Make(eventKind_);
    event_ = event;
    field_.engine().queueEvent(timestamp, event);
}

void ToggleScheduler::delayToggleFor(int32_t delay) {
    delayToggleUntil(field_.engine().timestamp() + delay);
}

void ToggleScheduler::toggle() {
    if (!willToggle_)
        return;
    event_.reset();
    // Cleared before the pieces act, so a delay they ask for does not queue a second toggle.
    willToggle_ = false;
    togglePieces();
}

void ToggleScheduler::reset() {
    willToggle_ = false;
    toggleTimestamp_ = -1;
    delayedUntil_ = 0;
    event_.reset();
}

}  // namespace match3
