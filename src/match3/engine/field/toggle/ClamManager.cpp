/*
 * Supplies the clam part of the toggle: whether to plan one, what it does and its default delay. A
 * clam under a cover still counts when a toggle is planned; covers are looked at only when the
 * toggle fires, so a clam uncovered in between takes part.
 */
#include "match3/engine/field/toggle/ClamManager.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/EngineChipClam.h"

namespace match3 {

bool ClamManager::hasPieces() const {
    if (!LiveCount<EngineChipClam>::any())
        return false;
    for (EngineCell* cell : field().activeCells) {
        if (dynamic_cast<EngineChipClam*>(cell->currentChip))
            return true;
    }
    return false;
}

void ClamManager::togglePieces() {
    Field& f = field();
    for (EngineCell* cell : f.activeCells) {
        if (cell->covers.hasAny())
            continue;
        if (auto* clam = dynamic_cast<EngineChipClam*>(cell->currentChip))
            clam->toggle(f);
    }
}

int32_t ClamManager::defaultTime() const {
    return field().constants().ClamToggleDefaultTime;
}

}  // namespace match3
