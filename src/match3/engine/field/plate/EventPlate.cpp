/*
 * Wakes a plate at a queued tick: Make pairs the plate with its pool generation, and process does
 * nothing once that reference no longer resolves.
 */
#include "match3/engine/field/plate/EventPlate.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/plate/Plate.h"
#include "utils/FreeList.h"

namespace match3 {

EventPlate* EventPlate::Make(Plate* plate, const PlateEventID& eventID) {
    EventPlate* event = kestrel::FreeList<EventPlate>::Immortal().Take();
    event->plate_ = BasePoolRef<Plate>(plate, plate->poolGeneration());
    // Kept by address because Plate::processTick compares ids by identity; the id object must
    // outlive the event.
    event->eventID_ = &eventID;
    return event;
}

void EventPlate::process(Match3Engine& engine, int32_t timestamp) {
    if (Plate* p = plate_.get())
        p->processTick(timestamp, engine.field(), *eventID_);
}

void EventPlate::dispose() {
    Event::dispose();
    plate_.reset();
    eventID_ = nullptr;
    kestrel::FreeList<EventPlate>::Immortal().Give(this);
}

}  // namespace match3
