/*
 * Takes list nodes from a shared free list and gives whole chains back to it.
 */
#include "match3/engine/field/cover/CoverSpawnList.h"

#include "utils/FreeList.h"

namespace match3 {

CoverSpawnList* CoverSpawnList::Create(CoverSpawnList* next, Cover* cover, EngineCell* cell) {
    CoverSpawnList* node = kestrel::FreeList<CoverSpawnList>::Immortal().Take();
    node->cover = cover;
    node->cell = cell;
    node->next = next;
    return node;
}

void CoverSpawnList::dispose() {
    CoverSpawnList* node = this;
    while (node) {
        // The next node is read before the fields are cleared, since otherwise the walk would stop
        // after the first node.
        CoverSpawnList* rest = node->next;
        node->cover = nullptr;
        node->cell = nullptr;
        node->next = nullptr;
        kestrel::FreeList<CoverSpawnList>::Immortal().Give(node);
        node = rest;
    }
}

}  // namespace match3
