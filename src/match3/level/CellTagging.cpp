/*
 * Pools marks; Make sets all three fields, and dispose clears both pointers so a pooled mark
 * refers to no tag or chain.
 */
#include "match3/level/CellTagging.h"

#include "utils/FreeList.h"

namespace match3 {

CellTagging* CellTagging::Make(CellTag& tag, bool bit) {
    CellTagging* mark = kestrel::FreeList<CellTagging>::Immortal().Take();
    mark->tag = &tag;
    mark->bit = bit;
    mark->next = nullptr;
    return mark;
}

void CellTagging::dispose() {
    tag = nullptr;
    next = nullptr;
    kestrel::FreeList<CellTagging>::Immortal().Give(this);
}

}  // namespace match3
