/*
 * Turns the end of a node's lock into a call on the flow controller that owns the node.
 */
#include "match3/engine/field/subchip/EventSubcellUnlock.h"

#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipFlowController.h"
#include "utils/FreeList.h"

namespace match3 {

EventSubcellUnlock* EventSubcellUnlock::Make(SubchipCell* cell) {
    EventSubcellUnlock* event = kestrel::FreeList<EventSubcellUnlock>::Immortal().Take();
    event->cell = cell;
    return event;
}

void EventSubcellUnlock::process(Match3Engine&, int32_t) {
    // The node must still hold this very event; one it has let go of, as unbinding does, unlocks
    // nothing.
    if (cell && cell->owner && cell->unlockEvent.is(this))
        cell->owner->unlockCell(*cell);
}

void EventSubcellUnlock::dispose() {
    Event::dispose();
    cell = nullptr;
    kestrel::FreeList<EventSubcellUnlock>::Immortal().Give(this);
}

}  // namespace match3
