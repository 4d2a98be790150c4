/*
 * Pools corners; Make sets gravity afresh, so a reused corner never depends on its former holder.
 */
#include "match3/level/CellCorner.h"

#include "utils/FreeList.h"

namespace match3 {

CellCorner* CellCorner::Make() {
    CellCorner* corner = kestrel::FreeList<CellCorner>::Immortal().Take();
    corner->gravity = GRAVITY_AUTO;
    return corner;
}

void CellCorner::dispose() {
    kestrel::FreeList<CellCorner>::Immortal().Give(this);
}

}  // namespace match3
