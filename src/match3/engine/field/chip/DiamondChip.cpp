/*
 * Pools diamonds and collects one when it lands on a fall-away cell, by locking the cell and
 * destroying the chip.
 */
#include "match3/engine/field/chip/DiamondChip.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "utils/FreeList.h"

namespace match3 {

DiamondChip* DiamondChip::Make(Field& field) {
    DiamondChip* chip = kestrel::FreeList<DiamondChip>::Shared().Take();
    chip->initialize(field);
    return chip;
}

void DiamondChip::dispose() {
    releaseChip();
    kestrel::FreeList<DiamondChip>::Shared().Give(this);
}

int32_t DiamondChip::countForGenerator(const SpecialGeneratorType& type) const {
    // Compares addresses, so only the Diamonds object itself counts, not an equal copy.
    return &type == &SpecialGeneratorType::Diamonds ? 1 : 0;
}

void DiamondChip::onLandsOnFallAwayCell(Field& field) {
    // A diamond already decaying raises no event and takes no lock.
    if (isDecaying())
        return;
    const int32_t time = field.constants().DiamondCollectTime;
    // Begin and End enclose the lock and the destroy, so whatever these report falls within the
    // DiamondCollected event.
    field.listener().onChipTriggersEventBegin(this, &ChipEvent::DiamondCollected);
    // Needs a current cell, and locks it for the same time the destroy is given.
    field.lockCell(*currentCell, time);
    destroy(field, time, &ChipDestroyReason::DiamondCollect);
    field.listener().onChipTriggersEventEnd();
}

}  // namespace match3
