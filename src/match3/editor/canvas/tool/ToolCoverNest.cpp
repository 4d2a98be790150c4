/*
 * Edits nests that lie on two cells while the cover sits on the first of them, the anchor; the
 * second cell follows from the direction's offset. Shift and Ctrl work on a nest that findNest has
 * located, and a plain click places a new one in the tool's direction without looking for an old
 * one.
 */
#include "match3/editor/canvas/tool/ToolCoverNest.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/Direction.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeNest.h"

namespace match3 {

const CoverTypeNest* ToolCoverNest::nestAt(int32_t row, int32_t column) const {
    return ToolPieceCells::KindAt<CoverTypeNest>(*canvas, row, column, CoverLayer::Nest);
}

// The neighbours count only if their nest reaches the cell: for (3,4), a vertical nest at (2,4)
// covers it, but a horizontal one there covers (2,5) and is passed over. On failure nest is null,
// while nest_row and nest_column keep their old values.
bool ToolCoverNest::findNest(int32_t row, int32_t column) {
    struct Candidate {
        int32_t row, column;
        const Direction* direction;
    };
    const Candidate candidates[] = {{row, column, nullptr},
                                    {row - 1, column, &Direction::Vertical},
                                    {row, column - 1, &Direction::Horizontal}};
    for (const Candidate& c : candidates) {
        const CoverTypeNest* found = nestAt(c.row, c.column);
        if (found && (!c.direction || &found->direction() == c.direction)) {
            nest = found;
            nest_row = c.row;
            nest_column = c.column;
            return true;
        }
    }
    nest = nullptr;
    return false;
}

void ToolCoverNest::onTouchBegin(double x, double y) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    fillCurrentCellFromXY(x, y);
    if (!edit || !ToolPieceCells::Reachable(currentRow, currentColumn))
        return;
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    if (keys.shift() || keys.ctrlLike()) {
        if (!findNest(currentRow, currentColumn))
            return;
        // Uses the direction of the nest found, which may differ from the tool's.
        const int32_t secondRow = nest_row + nest->direction().offsetRow;
        const int32_t secondColumn = nest_column + nest->direction().offsetColumn;
        if (keys.shift()) {
            edit->modifyCover(nest_row, nest_column, nullptr);
            edit->modifyCover(secondRow, secondColumn, nullptr);
            edit->resetChip(nest_row, nest_column);
            edit->resetChip(secondRow, secondColumn);
        } else {
            // Bit 1 is the bird of the anchor cell and bit 2 that of the second cell: with mask 3,
            // a click on the second cell gives 3 ^ 2 = 1.
            const bool atAnchor = currentRow == nest_row && currentColumn == nest_column;
            edit->modifyCover(
                nest_row, nest_column,
                &CoverTypeNest::Get(nest->direction(), nest->mask() ^ (atAnchor ? 1 : 2)));
        }
        return;
    }
    if (direction == &Direction::Horizontal)
        fillCurrentLeftSideFromXY(x, y);
    else
        fillCurrentTopSideFromXY(x, y);
    const int32_t secondRow = currentRow + direction->offsetRow;
    const int32_t secondColumn = currentColumn + direction->offsetColumn;
    edit->modifyChipType(currentRow, currentColumn, nullptr);
    edit->modifyChipType(secondRow, secondColumn, nullptr);
    // Both cells are emptied before the nest goes in, as clearing afterwards would remove the nest
    // too.
    edit->modifyCover(currentRow, currentColumn, nullptr);
    edit->modifyCover(secondRow, secondColumn, nullptr);
    edit->modifyCover(currentRow, currentColumn,
                      &CoverTypeNest::Get(*direction, CoverTypeNest::FullMask));
}

}  // namespace match3
