#pragma once
// The hit of a match group, on layer 50. The event owns the group until it runs, the hit from
// then on (a hit that fails releases the group on its way out). Released unprocessed (dropped
// at a turn's end, cleared at a reset, or cancelled), it releases the group too, so its cells
// no longer count as matched. A holder that moves the hit to another tick takes the group back
// first. Pooled.

#include "match3/engine/event/Event.h"

namespace match3 {

class MatchGroup;

class EventHitMatchGroup : public Event {
public:
    static EventHitMatchGroup* Make(MatchGroup* group);

    void process(Match3Engine& engine, int32_t timestamp) override;
    // The group, which the event no longer owns.
    MatchGroup* takeGroup();
    MatchGroup* group() const { return group_; }

protected:
    void dispose() override;

private:
    MatchGroup* group_ = nullptr;
};

}  // namespace match3
