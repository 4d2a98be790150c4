/*
 * Recycles liquid records through a shared free list and moves their two numbers to and from
 * storage, with matching keys in store and read.
 */
#include "match3/level/LiquidCell.h"

#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

LiquidCell* LiquidCell::Make() {
    LiquidCell* cell = kestrel::FreeList<LiquidCell>::Immortal().Take();
    // A record taken from the free list may still hold its former values, so both fields are reset
    // before it is handed out.
    cell->level = 0;
    cell->type = 0;
    return cell;
}

void LiquidCell::dispose() {
    kestrel::FreeList<LiquidCell>::Immortal().Give(this);
}

bool LiquidCell::setLiquidValue(int32_t newLevel, int32_t newType) {
    const bool changed = newLevel != level || newType != type;
    level = newLevel;
    type = newType;
    return changed;
}

void LiquidCell::store(kestrel::IStore& store) const {
    store.storeInt("level", level);
    store.storeInt("type", type);
}

void LiquidCell::read(kestrel::IRead& read) {
    level = read.readInt("level", 0);
    type = read.readInt("type", 0);
}

}  // namespace match3
