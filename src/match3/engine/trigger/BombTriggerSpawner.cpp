/*
 * Turns one explosion request into two queued events, so listeners hear of it before it starts.
 */
#include "match3/engine/trigger/BombTriggerSpawner.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/trigger/EventExplosion.h"

namespace match3 {

void BombTriggerSpawner::Run(Field& field, EngineCell* cell, const void* source, int32_t kind,
                             int32_t delay, int32_t colorMask, int32_t hit_flags,
                             const ExplosionPattern* pattern, int32_t tag, int32_t hitSourceID) {
    Match3Engine& engine = field.engine();
    const int32_t now = engine.timestamp();
    // Each event carries a full copy of the fields, so neither needs the other.
    engine.queueEvent(now, EventExplosion::Make(EventExplosion::TYPE_PREEXPLODE, kind, cell, source,
                                                colorMask, hit_flags, pattern, tag, hitSourceID));
    // With the engine at tick 120 and a delay of 15, the announcement is due at 120 and the
    // explosion at 135.
    engine.queueEvent(now + delay,
                      EventExplosion::Make(EventExplosion::TYPE_EXPLODE, kind, cell, source,
                                           colorMask, hit_flags, pattern, tag, hitSourceID));
}

}  // namespace match3
