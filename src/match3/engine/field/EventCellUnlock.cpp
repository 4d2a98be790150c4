/*
 * Frees a locked cell when its queued event comes due, or when the event is dropped. Make takes an
 * event from the shared free list and dispose hands it back.
 */
#include "match3/engine/field/EventCellUnlock.h"

#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "utils/FreeList.h"

namespace match3 {

EventCellUnlock* EventCellUnlock::Make(EngineCell* cell, int32_t type) {
    EventCellUnlock* event = kestrel::FreeList<EventCellUnlock>::Immortal().Take();
    event->cell = cell;
    event->type = type;
    return event;
}

int32_t EventCellUnlock::getLayer() const {
    if (type == RegularLock)
        return LAYER_UNLOCK;
    if (type == Through)
        return LAYER_FALL;
    throw kestrel::Error("invalid event type");
}

void EventCellUnlock::process(Match3Engine& engine, int32_t) {
    if (!cell)
        return;
    // No ownership check here, unlike onDropped: a due event releases its lock unconditionally.
    if (type == RegularLock)
        cell->onUnlocked(engine.field());
    else if (type == Through)
        engine.field().unlockThroughCell(*cell);
}

void EventCellUnlock::onDropped(Match3Engine& engine) {
    if (!cell)
        return;
    // A drop releases the lock only while the cell still names this event as its pending unlock,
    // so a newer event keeps its hold.
    if (type == RegularLock && cell->unlockEvent.is(this))
        cell->onUnlocked(engine.field());
    else if (type == Through && cell->unlockThroughEvent.is(this))
        engine.field().unlockThroughCell(*cell);
}

void EventCellUnlock::dispose() {
    Event::dispose();
    // Keeps a pooled event from pointing at a cell; type can stay, as Make sets both.
    cell = nullptr;
    kestrel::FreeList<EventCellUnlock>::Immortal().Give(this);
}

}  // namespace match3
