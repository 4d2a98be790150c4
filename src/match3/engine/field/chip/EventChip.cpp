/*
 * Cancelling, rebinding and dropping all unlink the event from its chip's list before doing
 * anything else.
 */
#include "match3/engine/field/chip/EventChip.h"

#include "match3/engine/field/chip/Chip.h"

namespace match3 {

void EventChip::cancel() {
    extract();
    removeFromQueue();
}

void EventChip::rebind(Chip* c) {
    extract();
    initialize(c);
}

void EventChip::onDropped(Match3Engine&) {
    // extract unbinds the event, so the chip is kept in a local for the call after it.
    if (Chip* c = chip) {
        extract();
        c->onEventDropped(this);
    }
}

}  // namespace match3
