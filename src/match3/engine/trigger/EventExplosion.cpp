/*
 * Carries an explosion's parameters through the event queue and, when due, either announces it or
 * starts it. The parameters are stored by Make and handed to a new BombTrigger by the explode
 * event; kind and source stop at the event, where the listener can read them.
 */
#include "match3/engine/trigger/EventExplosion.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "utils/FreeList.h"

namespace match3 {

EventExplosion* EventExplosion::Make(int32_t type, int32_t kind, EngineCell* cell,
                                     const void* source, int32_t color_mask, int32_t hit_flags,
                                     const ExplosionPattern* pattern, int32_t tag,
                                     int32_t hitSourceID) {
    // A pooled object can still hold its last values, so a field added to the class must be set
    // here too.
    EventExplosion* event = kestrel::FreeList<EventExplosion>::Immortal().Take();
    event->type = type;
    event->kind = kind;
    event->cell = cell;
    event->source = source;
    event->color_mask = color_mask;
    event->hit_flags = hit_flags;
    event->pattern = pattern;
    event->tag = tag;
    event->hitSourceID = hitSourceID;
    return event;
}

void EventExplosion::process(Match3Engine& engine, int32_t) {
    Field& field = engine.field();
    if (type == TYPE_PREEXPLODE) {
        field.listener().onPreExplode(this);
        return;
    }
    BombTrigger* explosion =
        BombTrigger::Make(cell, color_mask, pattern, tag, hit_flags, hitSourceID);
    // The listener is given the explosion before addTrigger makes it active.
    field.listener().onExplode(this, explosion);
    field.addTrigger(explosion);
}

void EventExplosion::dispose() {
    cell = nullptr;
    source = nullptr;
    pattern = nullptr;
    Event::dispose();
    kestrel::FreeList<EventExplosion>::Immortal().Give(this);
}

}  // namespace match3
