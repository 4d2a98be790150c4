/*
 * Hands out magic box records from a free list and takes them back; a record's level survives
 * store followed by Read.
 */
#include "match3/level/cover/CoverDataMagicBox.h"

#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {
namespace {
kestrel::FreeList<CoverDataMagicBox>& pool() {
    // Built at the first call and shared by Make and dispose, so a record goes back where it came
    // from.
    static kestrel::FreeList<CoverDataMagicBox> list;
    return list;
}
}  // namespace

CoverDataMagicBox* CoverDataMagicBox::Make(int32_t level) {
    CoverDataMagicBox* d = pool().Take();
    d->level_ = level;
    return d;
}

CoverDataMagicBox* CoverDataMagicBox::Read(kestrel::IRead& read) {
    return Make(read.readInt("level", 0));
}

void CoverDataMagicBox::dispose() {
    level_ = 0;
    pool().Give(this);
}

std::string_view CoverDataMagicBox::getID() const {
    return "magicbox";
}

void CoverDataMagicBox::store(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
