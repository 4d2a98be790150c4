/*
 * Gathers the source flags of the cells that set a bonus off into extraHitFlags and picks the one
 * tag its hits share, so that a subclass can draw on both when its effect runs.
 */
#include "match3/engine/field/chip/alt/AltBonusChip.h"

#include "match3/engine/field/Field.h"
#include "match3/engine/hit/HitSource.h"

namespace match3 {

void AltBonusChip::initialize(Field& field) {
    Chip::initialize(field);
    extraHitFlags = 0;
}

bool AltBonusChip::willActivateFromSwap(Field&) const {
    return true;
}

void AltBonusChip::onStartSwap(Field& field, EngineCell* fromCell, EngineCell* toCell, Chip*,
                               bool activate, int32_t) {
    if (!activate)
        return;
    // Stored before activate, because the effect may run ticks later and reads these flags back
    // through getHitFlags.
    extraHitFlags = field.getHitFlags(fromCell) | field.getHitFlags(toCell);
    this->activate(field, 0, HitSource::ID_SWAP_MATCH, field.makeNextTag());
}

void AltBonusChip::onSyncToField(Field& field) {
    Chip::onSyncToField(field);
    extraHitFlags = 0;
}

int32_t AltBonusChip::getExplosionTag(Field& field, int32_t sourceId, int32_t tag) {
    if ((sourceId == HitSource::ID_SUPERCHARGE_OMNI_HIT || sourceId == HitSource::ID_SWAP_MATCH) &&
        tag != 0)
        return tag;
    return makeTag(field, false);
}

void AltBonusChip::meldWithChip(Field& field, const Chip& chip) {
    extraHitFlags = field.getHitFlags(chip.currentCell) | field.getHitFlags(currentCell);
}

int32_t AltBonusChip::getHitFlags(Field& field) {
    // The own cell is read again here, so a chip that has moved since its activation adds the
    // flags of the cell it now stands on.
    return extraHitFlags | field.getHitFlags(currentCell);
}

}  // namespace match3
