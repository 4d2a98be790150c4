/*
 * Asks the cover on the blooplet layer of each active, unlocked cell to sleep, and leaves the
 * cells unvisited when the field reports no such cover.
 */
#include "match3/engine/field/toggle/BloopletManager.h"

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

void BloopletManager::sleep() {
    if (!field_.anyCoverPut(CoverLayer::Blooplet))
        return;
    for (EngineCell* cell : field_.activeCells) {
        if (cell->swapLocked)
            continue;
        if (Cover* piece = cell->covers.find(CoverLayer::Blooplet))
            piece->sleep(field_);
    }
}

}  // namespace match3
