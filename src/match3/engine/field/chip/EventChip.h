#pragma once
// An engine event bound to a chip. While bound, the event is in the chip's doubly linked list
// of pending events, so the chip can cancel them together.

#include "match3/engine/event/Event.h"

namespace match3 {

class Chip;

class EventChip : public Event {
public:
    // Unlinks the event from its chip's list and unbinds it; nothing when unbound. Defined
    // in Chip.h, as is initialize.
    void extract();
    // extract, then out of the engine queue.
    void cancel();
    // Moves the event, still queued in its place, into another chip's list.
    void rebind(Chip* chip);

    Chip* chip = nullptr;
    EventChip* nextChipEvent = nullptr;
    EventChip* prevChipEvent = nullptr;

protected:
    // Binds the event to the chip, at the head of the chip's event list.
    void initialize(Chip* chip);
    // A dropped event tells its chip, which forgets the references it keeps to it.
    void onDropped(Match3Engine& engine) override;
    // Defined in Chip.h, for the pooled kinds' disposes to take inline.
    void dispose() override;
};

}  // namespace match3
