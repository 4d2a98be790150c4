/*
 * Recycles shapes through a shared free list; dispose empties them first, so Make hands them out
 * without clearing.
 */
#include "match3/engine/move/SwapMatchShape.h"

#include "utils/FreeList.h"

namespace match3 {

SwapMatchShape* SwapMatchShape::Make() {
    return kestrel::FreeList<SwapMatchShape>::Shared().Take();
}

void SwapMatchShape::dispose() {
    cells.clear();
    madeBonus = nullptr;
    kestrel::FreeList<SwapMatchShape>::Shared().Give(this);
}

}  // namespace match3
