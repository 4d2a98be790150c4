#include "match3/level/CellTag.h"

#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CellTag>& pool() {
    static auto* tags = new kestrel::FreeList<CellTag>();
    return *tags;
}

}  // namespace

CellTag* CellTag::Make(std::optional<std::string> name) {
    CellTag* tag = pool().Take();
    tag->name = std::move(name);
    return tag;
}

void CellTag::dispose() {
    name.reset();
    pool().Give(this);
}

}  // namespace match3
