/*
 * Carries a timer id to a padlock and checks for staleness only at the moment of use: Make records
 * the padlock's incarnation, and process goes through padlock(), which yields null once the
 * numbers differ.
 */
#include "match3/engine/field/padlock/EventPadlock.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "utils/FreeList.h"

namespace match3 {

EventPadlock* EventPadlock::Make(EnginePadlock* padlock, const PadlockEventID& id, int32_t layer) {
    EventPadlock* event = kestrel::FreeList<EventPadlock>::Immortal().Take();
    event->padlock_ = padlock;
    event->incarnation_ = padlock->incarnation();
    // Only the address is kept, so the id must outlive the queued event, as the static
    // PadlockEventID::Unlock does.
    event->id_ = &id;
    event->layer_ = layer;
    return event;
}

EnginePadlock* EventPadlock::padlock() const {
    // The check reads through the stored pointer, so it relies on a removed padlock staying
    // allocated, which PadlockManager ensures until its reset.
    return padlock_ && padlock_->incarnation() == incarnation_ ? padlock_ : nullptr;
}

void EventPadlock::process(Match3Engine& engine, int32_t timestamp) {
    if (EnginePadlock* target = padlock())
        target->processEvent(engine, timestamp, *id_);
}

void EventPadlock::dispose() {
    Event::dispose();
    padlock_ = nullptr;
    id_ = nullptr;
    kestrel::FreeList<EventPadlock>::Immortal().Give(this);
}

}  // namespace match3
