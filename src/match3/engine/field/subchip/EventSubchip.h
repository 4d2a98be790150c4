#pragma once
// An engine event bound to a subchip. While bound, the event is in the subchip's doubly linked
// list of pending events (newest first), so the subchip can cancel them together.

#include "match3/engine/event/Event.h"

namespace match3 {

class Subchip;

class EventSubchip : public Event {
public:
    // Unlinks the event from its subchip's list and unbinds it; nothing when unbound.
    void extract();
    // extract, then out of the engine queue.
    void cancel();

    Subchip* subchip = nullptr;
    EventSubchip* nextSubchipEvent = nullptr;
    EventSubchip* prevSubchipEvent = nullptr;

protected:
    // Binds the event to the subchip, at the head of its event list.
    void initialize(Subchip* subchip);
    void dispose() override;
};

}  // namespace match3
