/*
 * Takes portals from the free list and gives them back, with Make overwriting every field so
 * nothing from an earlier use remains.
 */
#include "match3/level/Portal.h"

#include "utils/FreeList.h"

namespace match3 {

Portal* Portal::Make(std::string type, int32_t sourceRow, int32_t sourceColumn, int32_t targetRow,
                     int32_t targetColumn, const Side& sourceSide, const Side& targetSide) {
    Portal* p = kestrel::FreeList<Portal>::Immortal().Take();
    p->type = std::move(type);
    p->sourceRow = sourceRow;
    p->sourceColumn = sourceColumn;
    p->targetRow = targetRow;
    p->targetColumn = targetColumn;
    p->sourceSide = &sourceSide;
    p->targetSide = &targetSide;
    return p;
}

void Portal::dispose() {
    // Swapping with a temporary releases the text's heap buffer, which clear() could keep while
    // the portal waits.
    std::string().swap(type);
    sourceSide = nullptr;
    targetSide = nullptr;
    kestrel::FreeList<Portal>::Immortal().Give(this);
}

}  // namespace match3
