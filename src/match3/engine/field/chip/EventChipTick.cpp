/*
 * A pooled timer that unlinks itself and then passes its id to the chip's processTick.
 */
#include "match3/engine/field/chip/EventChipTick.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/chip/Chip.h"
#include "utils/FreeList.h"

namespace match3 {

EventChipTick* EventChipTick::Make(Chip* chip, const ChipEventID& id, int32_t layer) {
    EventChipTick* event = kestrel::FreeList<EventChipTick>::Immortal().Take();
    event->initialize(chip);
    event->id = &id;
    event->layer = layer;
    return event;
}

void EventChipTick::process(Match3Engine& engine, int32_t) {
    Chip* c = chip;
    // Unlinked before the callback, so a chip that cancels its pending events or queues new ones
    // there does not meet this one.
    extract();
    if (c)
        c->processTick(engine.timestamp(), engine.field(), *id);
}

void EventChipTick::dispose() {
    EventChip::dispose();
    id = nullptr;
    kestrel::FreeList<EventChipTick>::Immortal().Give(this);
}

}  // namespace match3
