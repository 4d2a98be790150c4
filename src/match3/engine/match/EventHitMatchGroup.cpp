#include "match3/engine/match/EventHitMatchGroup.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/PoolRef.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/match/MatchGroup.h"
#include "utils/FreeList.h"

namespace match3 {

EventHitMatchGroup* EventHitMatchGroup::Make(MatchGroup* g) {
    EventHitMatchGroup* event = kestrel::FreeList<EventHitMatchGroup>::Immortal().Take();
    event->group_ = g;
    return event;
}

MatchGroup* EventHitMatchGroup::takeGroup() {
    MatchGroup* g = group_;
    group_ = nullptr;
    if (g && g->hitEvent == this)
        g->hitEvent = nullptr;
    return g;
}

void EventHitMatchGroup::process(Match3Engine& engine, int32_t) {
    MatchGroup* g = takeGroup();
    if (!g)
        return;
    const PoolRef<MatchGroup> held(g);
    try {
        engine.field().hitMatchGroup(g);
    } catch (...) {
        // The hit releases the group when it ends; one that fails half-way leaves it here,
        // while its cells are live, unless the group went back to its pool meanwhile.
        if (MatchGroup* left = held.get())
            left->dispose();
        throw;
    }
}

void EventHitMatchGroup::dispose() {
    Event::dispose();
    if (MatchGroup* g = takeGroup())
        g->dispose();
    kestrel::FreeList<EventHitMatchGroup>::Immortal().Give(this);
}

}  // namespace match3
