#pragma once
// Delivers a plate timer id to its plate at a tick, on the normal layer. The event holds the
// plate by generation, so a plate broken (and maybe handed out again) while the event is
// still queued is never acted on. Pooled.

#include "match3/engine/event/Event.h"
#include "match3/engine/event/PoolRef.h"

namespace match3 {

class Plate;
class PlateEventID;

class EventPlate : public Event {
public:
    static EventPlate* Make(Plate* plate, const PlateEventID& eventID);

    void process(Match3Engine& engine, int32_t timestamp) override;
    // The plate while it is the one the event was made for.
    Plate* plate() const { return plate_.get(); }
    const PlateEventID* eventID() const { return eventID_; }

protected:
    void dispose() override;

private:
    BasePoolRef<Plate> plate_;
    const PlateEventID* eventID_ = nullptr;
};

}  // namespace match3
