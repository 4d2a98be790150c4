#include "match3/engine/field/chip/EventChip.h"

#include "match3/engine/field/chip/Chip.h"

namespace match3 {

void EventChip::initialize(Chip* c) {
    chip = c;
    prevChipEvent = nullptr;
    nextChipEvent = c->firstEvent;
    if (c->firstEvent)
        c->firstEvent->prevChipEvent = this;
    c->firstEvent = this;
}

void EventChip::extract() {
    if (!chip)
        return;
    if (prevChipEvent)
        prevChipEvent->nextChipEvent = nextChipEvent;
    else
        chip->firstEvent = nextChipEvent;
    if (nextChipEvent)
        nextChipEvent->prevChipEvent = prevChipEvent;
    nextChipEvent = nullptr;
    prevChipEvent = nullptr;
    chip = nullptr;
}

void EventChip::cancel() {
    extract();
    removeFromQueue();
}

void EventChip::rebind(Chip* c) {
    extract();
    initialize(c);
}

void EventChip::onDropped(Match3Engine&) {
    if (Chip* c = chip) {
        extract();
        c->onEventDropped(this);
    }
}

void EventChip::dispose() {
    extract();
    Event::dispose();
}

}  // namespace match3
