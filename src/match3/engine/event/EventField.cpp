/*
 * Runs field-wide timers through one pooled class whose kind selects both the layer and the
 * action. Make takes an event from the free list and dispose gives it back, so the same object may
 * serve another kind later.
 */
#include "match3/engine/event/EventField.h"

#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/liquid/LiquidManager.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/field/toggle/JewelManager.h"
#include "utils/FreeList.h"

namespace match3 {

EventField* EventField::Make(int32_t kind) {
    EventField* event = kestrel::FreeList<EventField>::Immortal().Take();
    // Set before the event is queued, because the node reads getLayer once while binding; a later
    // change of kind would alter the action but not the order.
    event->kind = kind;
    return event;
}

int32_t EventField::getLayer() const {
    switch (kind) {
        case GlobalLockEnd:
            return LAYER_UNLOCK;
        case LiquidIncrease:
            return LAYER_NORMAL;
        case ClamToggle:
            return LAYER_CLAM_TOGGLE;
        case JewelToggle:
            return LAYER_JEWEL_TOGGLE;
        default:
            // An unknown kind fails here as it is being queued, before process could ignore it.
            throw kestrel::Error("invalid event type");
    }
}

void EventField::process(Match3Engine& engine, int32_t) {
    switch (kind) {
        case GlobalLockEnd:
            engine.queueRescan();
            break;
        case LiquidIncrease:
            engine.field().liquidManager().increaseLiquidLevel();
            break;
        case ClamToggle:
            engine.field().clamManager().toggle();
            break;
        case JewelToggle:
            engine.field().jewelManager().toggle();
            break;
        default:
            break;
    }
}

void EventField::dispose() {
    // The base goes first: it throws for an event still in a queue, which keeps that event out of
    // the free list.
    Event::dispose();
    kestrel::FreeList<EventField>::Immortal().Give(this);
}

}  // namespace match3
