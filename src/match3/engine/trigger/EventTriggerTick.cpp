/*
 * Delivers a timed step to its trigger and keeps the trigger's pending steps in a doubly linked
 * list headed by firstTick. Make links a step in; process, onDropped and dispose take it out, so
 * the trigger doesn't list a finished step.
 */
#include "match3/engine/trigger/EventTriggerTick.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/trigger/Trigger.h"
#include "utils/FreeList.h"

namespace match3 {

EventTriggerTick* EventTriggerTick::Make(Trigger* t, int32_t id, int32_t layer) {
    EventTriggerTick* event = kestrel::FreeList<EventTriggerTick>::Immortal().Take();
    event->trigger = t;
    event->id = id;
    event->layer_ = layer;
    event->prev = nullptr;
    event->next = t->firstTick;
    if (t->firstTick)
        t->firstTick->prev = event;
    t->firstTick = event;
    return event;
}

void EventTriggerTick::unlink() {
    // A null trigger marks a step already unlinked, so a second call does nothing.
    if (!trigger)
        return;
    (prev ? prev->next : trigger->firstTick) = next;
    if (next)
        next->prev = prev;
    prev = next = nullptr;
    trigger = nullptr;
}

void EventTriggerTick::process(Match3Engine& engine, int32_t timestamp) {
    Trigger* t = trigger;
    // Unlinked before the call, because processTick may destroy the trigger or queue new steps on
    // it.
    unlink();
    if (t)
        t->processTick(timestamp, engine.field(), id);
}

void EventTriggerTick::onDropped(Match3Engine&) {
    Trigger* t = trigger;
    unlink();
    if (t)
        t->destroy();
}

void EventTriggerTick::dispose() {
    unlink();
    Event::dispose();
    kestrel::FreeList<EventTriggerTick>::Immortal().Give(this);
}

}  // namespace match3
