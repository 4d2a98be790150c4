/*
 * Finds, erases and ranks drills in the cells the canvas is working on. A drill is looked up by
 * its anchor, so for a cell that holds none findDrillAt asks which neighbour's drill reaches into
 * it. The anchor it leaves in foundRow and foundColumn is what callers pass on to getDrillDataAt
 * and eraseDrillAt. Priorities have no stored counter; each request computes the next one from a
 * visit to the cell set.
 */
#include "match3/editor/canvas/tool/ToolDrillBase.h"

#include <algorithm>
#include <cstdint>

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/CellSet.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/cover/CoverTypeDrill.h"

namespace match3 {

namespace {

// The drill of a cover already known to be one.
const CoverTypeDrill& DrillKind(const CoverTemplate& cover) {
    // The cast is unchecked, so callers must have compared the type's id with ID_DRILL first.
    return static_cast<const CoverTypeDrill&>(*cover.type);
}

}  // namespace

CoverTemplate* ToolDrillBase::getDrillAt(int32_t row, int32_t column) const {
    const Cell* cell = canvas ? canvas->getCellAtIfExist(row, column) : nullptr;
    CoverTemplate* cover = cell ? cell->covers.find(CoverLayer::Drill) : nullptr;
    // The id is tested as well as the layer, which is what makes DrillKind valid on the result.
    return cover && cover->type->id() == CoverType::ID_DRILL ? cover : nullptr;
}

CoverDataDrill* ToolDrillBase::getDrillDataAt(int32_t row, int32_t column) const {
    const CoverTemplate* drill = getDrillAt(row, column);
    return drill ? dynamic_cast<CoverDataDrill*>(drill->data) : nullptr;
}

// A failed search leaves foundRow and foundColumn as they were, so they may be read only after a
// true result.
bool ToolDrillBase::findDrillAt(int32_t row, int32_t column) {
    if (getDrillAt(row, column)) {
        foundRow = row;
        foundColumn = column;
        return true;
    }
    for (const Side* side : Side::PrimaryCW) {
        // The offset is subtracted to step back to the anchor: for a side with offset (0, 1), cell
        // (3, 5) is covered from (3, 4).
        const int32_t r = row - side->offsetRow;
        const int32_t c = column - side->offsetColumn;
        const CoverTemplate* drill = getDrillAt(r, c);
        if (drill && &DrillKind(*drill).side() == side) {
            foundRow = r;
            foundColumn = c;
            return true;
        }
    }
    return false;
}

void ToolDrillBase::eraseDrillAt(int32_t row, int32_t column) {
    const CoverTemplate* drill = getDrillAt(row, column);
    if (!drill || !canvas->cellPrimitives)
        return;
    // The side is read before the erasing, because the cover it comes from is removed by the next
    // edits.
    const Side& side = DrillKind(*drill).side();
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    primitives.eraseCoverOnLayer(row, column, CoverLayer::Drill);
    primitives.resetChip(row, column);
    primitives.eraseCoverOnLayer(row + side.offsetRow, column + side.offsetColumn,
                                 CoverLayer::Drill);
    primitives.resetChip(row + side.offsetRow, column + side.offsetColumn);
}

int32_t ToolDrillBase::nextPriority(const Color& color) const {
    // The flag, not the zeros, turns the exclusion off, so a drill at (0, 0) still counts.
    return nextPriorityOf(color, false, 0, 0);
}

int32_t ToolDrillBase::nextPriorityExcluding(const Color& color, int32_t row,
                                             int32_t column) const {
    return nextPriorityOf(color, true, row, column);
}

int32_t ToolDrillBase::nextPriorityOf(const Color& color, bool exclude, int32_t excludedRow,
                                      int32_t excludedColumn) const {
    CellSet* cells = canvas ? canvas->getActiveCellSet() : nullptr;
    if (!cells)
        return 1;
    // Starting from 0 gives the first drill of a colour priority 1. Gaps are not filled:
    // priorities 1, 2 and 5 give 6.
    int32_t largest = 0;
    cells->visit([&](int32_t row, int32_t column, Cell& cell) {
        if (exclude && row == excludedRow && column == excludedColumn)
            return;
        const CoverTemplate* cover = cell.covers.find(CoverLayer::Drill);
        if (!cover || cover->type->id() != CoverType::ID_DRILL ||
            &DrillKind(*cover).color() != &color)
            return;
        if (const auto* data = dynamic_cast<const CoverDataDrill*>(cover->data))
            largest = std::max(largest, data->priority);
    });
    // A priority of the largest value leaves no room above it.
    return largest == INT32_MAX ? largest : largest + 1;
}

}  // namespace match3
