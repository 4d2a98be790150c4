/*
 * Hands out pooled rectangles of cells and takes them back when their last reference goes. The
 * free_ flag follows each zone through Make and dispose, so a zone taken or returned twice raises
 * an error. Bounds set or resized here pass through normalize.
 */
#include "match3/engine/zone/EngineZone.h"

#include <utility>

#include "match3/engine/error/EngineError.h"
#include "match3/level/FieldFrame.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

EngineZone* EngineZone::Make(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    EngineZone* zone = kestrel::FreeList<EngineZone>::Immortal().Take();
    if (!zone->free_)
        throw EngineInternalError("double alloc for Zone");
    zone->free_ = false;
    zone->setFrom(left, top, right, bottom);
    return zone;
}

EngineZone* EngineZone::Read(kestrel::IRead& read) {
    const int32_t l = read.readInt("left", 0);
    const int32_t t = read.readInt("top", 0);
    const int32_t r = read.readInt("right", 0);
    const int32_t b = read.readInt("bottom", 0);
    return Make(l, t, r, b);
}

FieldFrame EngineZone::frame() const {
    FieldFrame frame;
    // FieldFrame takes rows before columns, unlike the left, top order used by the zone's own
    // methods.
    frame.setFrom(top, left, bottom, right);
    return frame;
}

void EngineZone::save(kestrel::IStore& store) const {
    store.storeInt("left", left);
    store.storeInt("top", top);
    store.storeInt("right", right);
    store.storeInt("bottom", bottom);
}

void EngineZone::copyFrom(const EngineZone& other) {
    left = other.left;
    top = other.top;
    right = other.right;
    bottom = other.bottom;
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
    // Narrowing past the opposite side flips the bounds instead of emptying the zone: columns 2..3
    // with dl and dr of -2 become 4..1, then 1..4.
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
    // Set before Give, because a zone in the pool may be poisoned and must not be written.
    free_ = true;
    kestrel::FreeList<EngineZone>::Immortal().Give(this);
}

}  // namespace match3
