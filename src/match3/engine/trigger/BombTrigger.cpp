#include "match3/engine/trigger/BombTrigger.h"

#include "utils/FreeList.h"

namespace match3 {

BombTrigger* BombTrigger::Make(EngineCell* cell, int32_t colorMask, const ExplosionPattern* pattern,
                               int32_t tag, int32_t hitFlags, int32_t hitSourceId) {
    BombTrigger* bomb = kestrel::FreeList<BombTrigger>::Immortal().Take();
    bomb->cell = cell;
    bomb->colorMask = colorMask;
    bomb->pattern = pattern;
    bomb->tag = tag;
    bomb->hitFlags = hitFlags;
    bomb->hitSourceId = hitSourceId;
    return bomb;
}

void BombTrigger::dispose() {
    releaseTrigger();
    cell = nullptr;
    pattern = nullptr;
    kestrel::FreeList<BombTrigger>::Immortal().Give(this);
}

}  // namespace match3
