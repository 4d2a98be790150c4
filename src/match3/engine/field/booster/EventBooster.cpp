/*
 * Wraps a clone of a booster move in a pooled event: Make fills it, process hands the clone to the
 * field's booster processor, and dispose drops it.
 */
#include "match3/engine/field/booster/EventBooster.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/booster/FieldBoosterProcessor.h"
#include "match3/engine/move/booster/BoosterMove.h"
#include "utils/FreeList.h"

namespace match3 {

EventBooster* EventBooster::Make(const BoosterMove& booster) {
    EventBooster* event = kestrel::FreeList<EventBooster>::Shared().Take();
    event->booster_ = booster.clone();
    return event;
}

BoosterMove& EventBooster::booster() const {
    // The copy of a booster move is a booster move of the same kind.
    return static_cast<BoosterMove&>(*booster_);
}

void EventBooster::process(Match3Engine& engine, int32_t) {
    engine.field().boosters().process(booster());
}

void EventBooster::dispose() {
    Event::dispose();
    booster_.reset();
    // Comes last: once given back, the object may be taken again by another Make.
    kestrel::FreeList<EventBooster>::Shared().Give(this);
}

}  // namespace match3
