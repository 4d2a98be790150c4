/*
 * Makes bank records from a free list, directly or from a stored level, and writes that level back
 * under the key Read uses.
 */
#include "match3/level/cover/CoverDataBank.h"

#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {
kestrel::FreeList<CoverDataBank>& pool() {
    static kestrel::FreeList<CoverDataBank> list;
    return list;
}
}  // namespace

CoverDataBank* CoverDataBank::Make(int32_t level) {
    CoverDataBank* d = pool().Take();
    d->level_ = level;
    return d;
}

CoverDataBank* CoverDataBank::Read(kestrel::IRead& read) {
    return Make(read.readInt("level", 0));
}

// After this the record may be handed out by a later Make, so the caller must drop its pointer.
void CoverDataBank::dispose() {
    level_ = 0;
    pool().Give(this);
}

std::string_view CoverDataBank::getID() const {
    return "bank";
}

void CoverDataBank::store(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
