/*
 * Takes bonus elements and their cell entries from shared free lists and returns them there, with
 * links and pointers cleared both ways. An element owns its entries, which keep the order of
 * addCell and go back with it.
 */
#include "match3/engine/match/BonusElement.h"

#include "utils/FreeList.h"

namespace match3 {

BonusCell* BonusCell::Make(EngineCell* c) {
    BonusCell* entry = kestrel::FreeList<BonusCell>::Immortal().Take();
    entry->cell = c;
    entry->next = nullptr;
    entry->chip = nullptr;
    return entry;
}

void BonusCell::dispose() {
    cell = nullptr;
    next = nullptr;
    chip = nullptr;
    kestrel::FreeList<BonusCell>::Immortal().Give(this);
}

BonusElement* BonusElement::Make() {
    BonusElement* element = kestrel::FreeList<BonusElement>::Immortal().Take();
    element->spawnCell = nullptr;
    element->spawnChip = nullptr;
    element->firstCell = element->lastCell = nullptr;
    return element;
}

void BonusElement::addCell(EngineCell* c) {
    BonusCell* entry = BonusCell::Make(c);
    (lastCell ? lastCell->next : firstCell) = entry;
    // Moved only after linking, which needs the old tail; with no tail the entry has become
    // firstCell.
    lastCell = entry;
}

void BonusElement::dispose() {
    for (BonusCell* entry = firstCell; entry;) {
        // Read first, because the entry's dispose clears next.
        BonusCell* following = entry->next;
        entry->dispose();
        entry = following;
    }
    firstCell = lastCell = nullptr;
    spawnCell = nullptr;
    spawnChip = nullptr;
    kestrel::FreeList<BonusElement>::Immortal().Give(this);
}

}  // namespace match3
