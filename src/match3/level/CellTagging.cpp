#include "match3/level/CellTagging.h"

#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CellTagging>& pool() {
    static auto* marks = new kestrel::FreeList<CellTagging>();
    return *marks;
}

}  // namespace

CellTagging* CellTagging::Make(CellTag& tag, bool bit) {
    CellTagging* mark = pool().Take();
    mark->tag = &tag;
    mark->bit = bit;
    mark->next = nullptr;
    return mark;
}

void CellTagging::dispose() {
    tag = nullptr;
    next = nullptr;
    pool().Give(this);
}

}  // namespace match3
