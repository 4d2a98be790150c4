#pragma once
// An explosion of a pattern around a cell, wave after wave. Pooled; becomes active when the
// field's addTrigger adds it.

#include <cstdint>

#include "match3/engine/trigger/Trigger.h"

namespace match3 {

class EngineCell;
class ExplosionPattern;

class BombTrigger : public Trigger {
public:
    static BombTrigger* Make(EngineCell* cell, int32_t colorMask, const ExplosionPattern* pattern,
                             int32_t tag, int32_t hitFlags, int32_t hitSourceId);
    void dispose() override;

    EngineCell* cell = nullptr;
    int32_t colorMask = 0;
    const ExplosionPattern* pattern = nullptr;
    int32_t tag = 0;
    int32_t hitFlags = 0;
    int32_t hitSourceId = 0;
};

}  // namespace match3
