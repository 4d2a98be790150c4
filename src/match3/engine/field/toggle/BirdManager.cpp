/*
 * Goes over the active cells once and asks each nest half, and each bird that is a cell's current
 * chip, to wake. The live count of birds is read once, up front, and spares the cast per cell when
 * no bird exists.
 */
#include "match3/engine/field/toggle/BirdManager.h"

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

void BirdManager::wakeUp() {
    const bool birds = LiveCount<EngineChipBird>::any();
    // Only nest halves and birds answer: without either, no cell has anything to wake.
    if (!birds && !field_.anyCoverPut(CoverLayer::Nest))
        return;
    for (EngineCell* cell : field_.activeCells) {
        if (cell->swapLocked)
            continue;
        // The cast is unchecked, so nothing but a CoverNestPiece may lie on the nest layer.
        if (auto* half = static_cast<CoverNestPiece*>(cell->covers.find(CoverLayer::Nest)))
            half->wakeUp(field_);
        if (!birds)
            continue;
        if (auto* bird = dynamic_cast<EngineChipBird*>(cell->currentChip))
            bird->wakeUp(field_);
    }
}

}  // namespace match3
