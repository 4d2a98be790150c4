/*
 * Sets and reads flags on the evaluations beside a cell, so that one cell's content can affect a
 * neighbour's score. The flags must therefore be set before the neighbours are scored.
 */
#include "match3/engine/trigger/missile/MissileScanContext.h"

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/trigger/missile/CellEvaluation.h"
#include "match3/level/Side.h"

namespace match3 {

void MissileScanContext::setEvaluationFlagForNeighbors(const EngineCell& cell, int32_t flag) {
    for (const Side* side : Side::PrimaryCW) {
        const int64_t r = static_cast<int64_t>(cell.row) + side->offsetRow - rowBase;
        const int64_t c = static_cast<int64_t>(cell.column) + side->offsetColumn - colBase;
        if (r < 0 || r >= rows || c < 0 || c >= cols)
            continue;
        // Evaluations lie row by row from the frame's corner: with bases 2 and 3 and 9 columns,
        // row 4, column 5 is at 2 * 9 + 2 = 20.
        CellEvaluation* e = evaluations[static_cast<size_t>(r * cols + c)];
        if (e && e->cell) {
            e->flags |= flag;
            // clearScan may reach a bare cell's evaluation only through this list, so an unlisted
            // flag could last into the next scan. A repeated entry only costs another reset.
            flagged.push_back(e);
        }
    }
}

bool MissileScanContext::hasNeighborEvaluationFlag(const EngineCell& cell, int32_t flag) const {
    for (const Side* side : Side::PrimaryCW) {
        const int64_t r = static_cast<int64_t>(cell.row) + side->offsetRow - rowBase;
        const int64_t c = static_cast<int64_t>(cell.column) + side->offsetColumn - colBase;
        if (r < 0 || r >= rows || c < 0 || c >= cols)
            continue;
        const CellEvaluation* e = evaluations[static_cast<size_t>(r * cols + c)];
        if (e && e->cell && e->hasFlag(flag))
            return true;
    }
    return false;
}

}  // namespace match3
