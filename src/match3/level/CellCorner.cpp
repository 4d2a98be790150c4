#include "match3/level/CellCorner.h"

#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CellCorner>& pool() {
    static auto* corners = new kestrel::FreeList<CellCorner>();
    return *corners;
}

}  // namespace

CellCorner* CellCorner::Make() {
    CellCorner* corner = pool().Take();
    corner->gravity = GRAVITY_AUTO;
    return corner;
}

void CellCorner::dispose() {
    pool().Give(this);
}

}  // namespace match3
