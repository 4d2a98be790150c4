#include "match3/engine/zone/EngineZone.h"

#include <utility>

#include "match3/engine/error/EngineError.h"

namespace match3 {

EngineZone* EngineZone::Make(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    EngineZone* zone = kestrel::FreeList<EngineZone>::Immortal().Take();
    if (!zone->free_)
        throw EngineInternalError("double alloc for Zone");
    zone->free_ = false;
    zone->setFrom(left, top, right, bottom);
    return zone;
}

void EngineZone::setFrom(int32_t l, int32_t t, int32_t r, int32_t b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
    normalize();
}

void EngineZone::resize(int32_t dl, int32_t dt, int32_t dr, int32_t db) {
    left -= dl;
    top -= dt;
    right += dr;
    bottom += db;
    normalize();
}

void EngineZone::normalize() {
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

void EngineZone::dispose() {
    if (free_)
        throw EngineInternalError("double free for Zone");
    free_ = true;
    kestrel::FreeList<EngineZone>::Immortal().Give(this);
}

}  // namespace match3
