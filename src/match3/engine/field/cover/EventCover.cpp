/*
 * Records a cover with its pool generation when the event is made, and passes the tick on only
 * while that pair still yields a cover.
 */
#include "match3/engine/field/cover/EventCover.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/cover/Cover.h"
#include "utils/FreeList.h"

namespace match3 {

EventCover* EventCover::Make(Cover* cover, const CoverEventID& id) {
    EventCover* event = kestrel::FreeList<EventCover>::Immortal().Take();
    event->cover_ = BasePoolRef<Cover>(cover, cover->poolGeneration());
    // Only the address is kept, so the id must outlive the queued event.
    event->id_ = &id;
    return event;
}

void EventCover::process(Match3Engine& engine, int32_t timestamp) {
    if (Cover* c = cover_.get())
        c->processTick(timestamp, engine.field(), *id_);
}

void EventCover::dispose() {
    Event::dispose();
    cover_.reset();
    id_ = nullptr;
    kestrel::FreeList<EventCover>::Immortal().Give(this);
}

}  // namespace match3
