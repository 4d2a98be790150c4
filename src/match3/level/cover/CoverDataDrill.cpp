/*
 * Pools the drill's data and moves it to and from the store; Make sets both fields, so what a
 * disposed record still held doesn't show.
 */
#include "match3/level/cover/CoverDataDrill.h"

#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

CoverDataDrill* CoverDataDrill::Make(int32_t count, int32_t priority) {
    CoverDataDrill* d = kestrel::FreeList<CoverDataDrill>::Shared().Take();
    d->count = count;
    d->priority = priority;
    return d;
}

CoverDataDrill* CoverDataDrill::Read(kestrel::IRead& read) {
    // Read first, in a statement of its own, as C++ leaves the order of evaluating arguments open.
    const int32_t count = read.readInt("count", 0);
    return Make(count, read.readInt("priority", 0));
}

void CoverDataDrill::dispose() {
    kestrel::FreeList<CoverDataDrill>::Shared().Give(this);
}

std::string_view CoverDataDrill::getID() const {
    return "drill";
}

void CoverDataDrill::store(kestrel::IStore& store) const {
    store.storeInt("count", count);
    store.storeInt("priority", priority);
}

}  // namespace match3
