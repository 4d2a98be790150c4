// The active frame of the field: lookups in it, building, moving and filling it, and the
// disabled zones.

#include <cstdint>
#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipFlowController.h"
#include "match3/engine/field/supply/DrillManager.h"
#include "match3/engine/field/supply/MagicBoxManager.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/level/Side.h"

namespace match3 {

namespace {

// Keeps the active frame and the data derived from it in step: activeGrid, with one slot per frame
// position, and activeCells, the cells found there, each knowing its index in the list. A changed
// frame is stored in activeFrame first and then goes through fillActiveFrame, which refuses to run
// while a subchip falls, refills grid and list, rebinds the subchip nodes and validates the
// suppliers. Setting or moving the frame checks its size beforehand, and afterwards updates
// padlocks and drills and queues a rescan; buildActiveFrame ends with the fill.
bool isFalling(const Subchip* subchip) {
    return subchip && subchip->isFalling();
}

}  // namespace

// A border is active when the position on either side of it lies in the frame, so one on the
// frame's outer edge is found from outside too.
EngineBorder* Field::getActiveBorder(int32_t row, int32_t column, const Side& side) const {
    // Added in 64 bits, since a row of INT32_MAX plus an offset of 1 would overflow; the range
    // test has to precede the narrowing casts.
    const int64_t nr = static_cast<int64_t>(row) + side.offsetRow;
    const int64_t nc = static_cast<int64_t>(column) + side.offsetColumn;
    const bool neighbourInside =
        nr >= INT32_MIN && nr <= INT32_MAX && nc >= INT32_MIN && nc <= INT32_MAX &&
        activeFrame.contains(static_cast<int32_t>(nr), static_cast<int32_t>(nc));
    if (!activeFrame.contains(row, column) && !neighbourInside)
        return nullptr;
    return getAnyBorder(row, column, side);
}

void Field::getActiveCells(std::vector<EngineCell*>& out) const {
    out.insert(out.end(), activeCells.begin(), activeCells.end());
}

// Hands out the member cellList_, which the next call refills, and leaves the order of activeCells
// alone. The shuffle draws from the engine's generator, so an extra call shifts later random
// results.
std::vector<EngineCell*>& Field::getShuffledActiveCells() {
    cellList_.assign(activeCells.begin(), activeCells.end());
    engine_.rng().shuffle(cellList_.data(), static_cast<int32_t>(cellList_.size()));
    return cellList_;
}

// Bounds are inclusive: 2 to 10 spans 9, and reversed bounds such as 5 to 3 give -1 and are
// refused. The 64-bit parameters keep the subtraction from overflowing for any int32_t bounds.
void Field::checkFrameSize(int64_t minRow, int64_t minColumn, int64_t maxRow, int64_t maxColumn) {
    const int64_t rows = maxRow - minRow + 1;
    const int64_t columns = maxColumn - minColumn + 1;
    if (rows < 1 || columns < 1 || rows > MaxFrameSide || columns > MaxFrameSide) {
        throw EngineExternalError(
            "active_frame_too_large",
            "Active frame rows " + std::to_string(minRow) + " to " + std::to_string(maxRow) +
                ", columns " + std::to_string(minColumn) + " to " + std::to_string(maxColumn) +
                " must span 1 to " + std::to_string(MaxFrameSide) + " rows and columns");
    }
}

void Field::buildActiveFrame(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn) {
    activeFrame.clear();
    for (int32_t r = minRow; r <= maxRow; ++r) {
        for (int32_t c = minColumn; c <= maxColumn; ++c) {
            if (getAnyCell(r, c))
                activeFrame.extend(r, c);
            // Leaving before the increment keeps c from overflowing when maxColumn is INT32_MAX;
            // the row loop does the same.
            if (c == maxColumn)
                break;
        }
        if (r == maxRow)
            break;
    }
    // Reached when the rectangle holds no cell, and also for reversed bounds, which run neither
    // loop.
    if (activeFrame.isEmpty())
        throw EngineExternalError("active_frame_empty", "Invalid start zone");
    fillActiveFrame();
}

void Field::setActiveFrame(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn) {
    checkFrameSize(minRow, minColumn, maxRow, maxColumn);
    activeFrame.setFrom(minRow, minColumn, maxRow, maxColumn);
    updateActiveFrame();
}

// Works from activeFrame as it stands, so a new frame must be stored before the call.
void Field::updateActiveFrame() {
    fillActiveFrame();
    padlockManager().updateActives();
    drillManager().updateActives();
    engine_.queueRescan();
}

// Takes two opposite corners in either order: rows 9 and 2 become r0 = 2 and r1 = 9.
void Field::moveFieldFrame(int32_t minRow, int32_t minColumn, int32_t maxRow, int32_t maxColumn) {
    const int32_t r0 = minRow < maxRow ? minRow : maxRow;
    const int32_t r1 = minRow < maxRow ? maxRow : minRow;
    const int32_t c0 = minColumn < maxColumn ? minColumn : maxColumn;
    const int32_t c1 = minColumn < maxColumn ? maxColumn : minColumn;
    // Checked before resetRoom, so a refused size leaves the room as it was.
    checkFrameSize(r0, c0, r1, c1);
    engine_.resetRoom();
    activeFrame.setFrom(r0, c0, r1, c1);
    fillActiveFrame();
    // The listener gets a pointer to the live frame, not a copy, and is called once the cells
    // already match it.
    listener().onMoveFieldFrame(&activeFrame);
    engine_.onCameraMoved();
    padlockManager().updateActives();
    drillManager().updateActives();
    engine_.queueRescan();
}

void Field::fillActiveFrame() {
    // Frame changes come only from level scripts run when the event loop has no work left, so
    // the subchip nodes are rebuilt under resting subchips; a caller that breaks this is a
    // fault of the engine, reported before anything changes.
    for (const SubchipCell* node : subchipFlow().cells()) {
        if (isFalling(node->incoming) || isFalling(node->outgoing))
            throw EngineInternalError("subchip must not fall when the active frame changes");
    }
    fillActiveGrid();
    subchipFlow().rebind();
    drillManager().validate();
    magicBoxManager().validate();
}

// Cells that stay in the frame are deactivated and activated again like the others; only those
// outside the new frame get onLeaveActiveFrame first.
void Field::fillActiveGrid() {
    activeGrid.clear();
    // Counts down without an unsigned index passing below 0; an empty list fails the test at once.
    for (size_t i = activeCells.size(); i-- > 0;) {
        EngineCell* cell = activeCells[i];
        if (!activeFrame.contains(cell->row, cell->column))
            cell->onLeaveActiveFrame();
        cell->becomesInactive(*this);
        cell->activeIndex = -1;
    }
    activeCells.clear();
    if (!activeFrame.isEmpty()) {
        activeGrid.reserve(static_cast<size_t>(activeFrame.rows()) *
                           static_cast<size_t>(activeFrame.columns()));
        for (int32_t r = activeFrame.minRow;; ++r) {
            for (int32_t c = activeFrame.minColumn;; ++c) {
                EngineCell* cell = getAnyCell(r, c);
                if (cell) {
                    // Taken before the push, so the first cell gets 0. It indexes activeCells, not
                    // the grid, and the two differ after the first gap.
                    cell->activeIndex = static_cast<int32_t>(activeCells.size());
                    activeCells.push_back(cell);
                    cell->becomesActive(*this);
                }
                // Gaps are pushed as null to keep slots computable: with rows 2 to 4 and columns 3
                // to 7, position (3, 5) is slot 1 * 5 + 2 = 7.
                activeGrid.push_back(cell);
                if (c == activeFrame.maxColumn)
                    break;
            }
            if (r == activeFrame.maxRow)
                break;
        }
    }
}

void Field::setZoneDisabled(const EngineZone& zone, bool flag) {
    // Covers inactive cells too, and cells outside the zone keep their flag. Note that contains
    // takes the column first.
    for (EngineCell* cell : cellSet.allCells()) {
        if (zone.contains(cell->column, cell->row))
            cell->disabled = flag;
    }
}

}  // namespace match3
