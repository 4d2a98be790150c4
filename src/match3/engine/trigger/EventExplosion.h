#pragma once
// An announced explosion: a pre-explode event tells the listener that an explosion is coming;
// an explode event makes the explosion from its fields and starts it. Always on the hit-group
// layer. Pooled.

#include <cstdint>

#include "match3/engine/event/Event.h"

namespace match3 {

class EngineCell;
class ExplosionPattern;

class EventExplosion : public Event {
public:
    static constexpr int32_t TYPE_PREEXPLODE = 1;
    static constexpr int32_t TYPE_EXPLODE = 2;
    // A mark for the listener: the fused bomb of an alternate omni.
    static constexpr int32_t KIND_ALT_OMNI_FUSED_BOMB = 1;

    static EventExplosion* Make(int32_t type, int32_t kind, EngineCell* cell, const void* source,
                                int32_t color_mask, int32_t hit_flags,
                                const ExplosionPattern* pattern, int32_t tag, int32_t hitSourceID);

    int32_t getLayer() const override { return LAYER_HIT_GROUP; }
    void process(Match3Engine& engine, int32_t timestamp) override;

    int32_t type = TYPE_PREEXPLODE;
    int32_t kind = 0;
    EngineCell* cell = nullptr;
    // The creator, for the listener only; never read by the engine.
    const void* source = nullptr;
    int32_t color_mask = 0;
    int32_t hit_flags = 0;
    const ExplosionPattern* pattern = nullptr;
    int32_t tag = 0;
    int32_t hitSourceID = 0;

protected:
    void dispose() override;
};

}  // namespace match3
