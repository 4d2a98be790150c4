/*
 * Keeps a running total of the chips in the registered boxes and switches the boxes of the active
 * cells on or off together, depending on whether any chip is left. Registering, unregistering and
 * count changes adjust the total and mark a sync as pending; sync applies the result.
 */
#include "match3/engine/field/supply/MagicBoxManager.h"

#include <algorithm>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverMagicBox.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

void MagicBoxManager::reset() {
    boxes_.clear();
    totalChips_ = 0;
    activated_ = false;
    syncPending_ = false;
}

void MagicBoxManager::registerBox(CoverMagicBox* box) {
    totalChips_ += box->chips;
    boxes_.push_back(box);
    syncPending_ = true;
}

void MagicBoxManager::unregisterBox(CoverMagicBox* box) {
    const auto found = std::find(boxes_.begin(), boxes_.end(), box);
    if (found == boxes_.end())
        return;
    // Subtracts the box's present count, so the total stays right only if each earlier change of
    // that count was reported.
    totalChips_ -= box->chips;
    boxes_.erase(found);
    syncPending_ = true;
}

void MagicBoxManager::onChipCountUpdated(CoverMagicBox*, int32_t oldCount, int32_t newCount) {
    totalChips_ += newCount - oldCount;
    syncPending_ = true;
}

int32_t MagicBoxManager::takeChip(EngineCell*) {
    CoverMagicBox* best = nullptr;
    for (CoverMagicBox* box : boxes_) {
        if (box->chips <= 0 || !box->cell)
            continue;
        // The lowest row wins, then the lowest column, whatever order the boxes registered in.
        if (!best || box->cell->row < best->cell->row ||
            (box->cell->row == best->cell->row && box->cell->column < best->cell->column))
            best = box;
    }
    if (!best)
        return 0;
    // Reported before the decrement, while the box still holds the old count: 3 to 2 lowers the
    // total by one.
    onChipCountUpdated(best, best->chips, best->chips - 1);
    --best->chips;
    return 1;
}

void MagicBoxManager::sync() {
    const bool want = totalChips_ > 0;
    // A total going from 5 to 4 touches no box; going from 1 to 0 deactivates them.
    if (want != activated_) {
        activated_ = want;
        for (EngineCell* cell : field_.activeCells) {
            if (auto* box = dynamic_cast<CoverMagicBox*>(cell->covers.find(CoverLayer::MagicBox)))
                box->setActive(field_, activated_);
        }
    }
    syncPending_ = false;
}

}  // namespace match3
