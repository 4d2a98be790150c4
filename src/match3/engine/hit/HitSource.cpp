#include "match3/engine/hit/HitSource.h"

#include "utils/FreeList.h"

namespace match3 {

HitSource* HitSource::Make(int32_t sourceId, int32_t colorMask, int32_t tag, int32_t flags,
                           EngineCell* origin) {
    HitSource* hit = kestrel::FreeList<HitSource>::Immortal().Take();
    hit->sourceId = sourceId;
    hit->colorMask = colorMask;
    hit->tag = tag;
    hit->flags = flags;
    hit->origin = origin;
    return hit;
}

void HitSource::dispose() {
    origin = nullptr;
    kestrel::FreeList<HitSource>::Immortal().Give(this);
}

}  // namespace match3
