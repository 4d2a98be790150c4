/*
 * Keeps aquarium records in a free list: Make and Read take one and set its level, dispose zeroes
 * it and puts it back.
 */
#include "match3/level/cover/CoverDataAquarium.h"

#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {
kestrel::FreeList<CoverDataAquarium>& pool() {
    static kestrel::FreeList<CoverDataAquarium> list;
    return list;
}
}  // namespace

CoverDataAquarium* CoverDataAquarium::Make(int32_t level) {
    CoverDataAquarium* d = pool().Take();
    d->level_ = level;
    return d;
}

// Without a stored level the record gets 0, an aquarium without limit.
CoverDataAquarium* CoverDataAquarium::Read(kestrel::IRead& read) {
    return Make(read.readInt("level", 0));
}

void CoverDataAquarium::dispose() {
    level_ = 0;
    pool().Give(this);
}

std::string_view CoverDataAquarium::getID() const {
    return "aquarium";
}

void CoverDataAquarium::store(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
