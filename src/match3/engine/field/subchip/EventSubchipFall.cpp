/*
 * Carries the two steps of a fall from the engine queue to the subchip, or makes the subchip
 * forget them when an event is dropped.
 */
#include "match3/engine/field/subchip/EventSubchipFall.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "utils/FreeList.h"

namespace match3 {

EventSubchipFall* EventSubchipFall::Make(int32_t kind, SubchipCell* target, Subchip* subchip,
                                         SubchipCell* source) {
    EventSubchipFall* event = kestrel::FreeList<EventSubchipFall>::Immortal().Take();
    event->initialize(subchip);
    event->kind = kind;
    event->target = target;
    event->source = source;
    return event;
}

void EventSubchipFall::process(Match3Engine& engine, int32_t) {
    // Copied first because extract clears the member. The event is thus already out of the
    // subchip's list when the fall code runs.
    Subchip* s = subchip;
    extract();
    if (!s)
        return;
    Field& field = engine.field();
    if (kind == ChangeCell) {
        s->fallChangeCell(field);
    } else {
        s->fallFinish(field);
        // The listener is told only after fallFinish has run.
        engine.listener().onSubchipFallEnds(s);
    }
}

void EventSubchipFall::onDropped(Match3Engine&) {
    Subchip* s = subchip;
    extract();
    // Lets go of both fall events, not just the dropped one.
    if (s)
        s->forgetFallEvents();
}

void EventSubchipFall::dispose() {
    EventSubchip::dispose();
    target = nullptr;
    source = nullptr;
    kestrel::FreeList<EventSubchipFall>::Immortal().Give(this);
}

}  // namespace match3
