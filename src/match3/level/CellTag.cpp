/*
 * Pools tags; dispose drops the name first, so a tag waiting in the pool holds no text.
 */
#include "match3/level/CellTag.h"

#include "utils/FreeList.h"

namespace match3 {

CellTag* CellTag::Make(std::optional<std::string> name) {
    CellTag* tag = kestrel::FreeList<CellTag>::Immortal().Take();
    tag->name = std::move(name);
    return tag;
}

void CellTag::dispose() {
    name.reset();
    kestrel::FreeList<CellTag>::Immortal().Give(this);
}

}  // namespace match3
