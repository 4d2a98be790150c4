/*
 * Keeps the last placed cell and its entry side between pointer events, so that a step into a
 * neighbour can rewrite the exit of the cell left behind. The press sets this state and chooses
 * between drawing and deleting. A drawing move is then one of three cases: the same cell, a
 * straight neighbour, or anything else, which restarts through onTouchBegin.
 */
#include "match3/editor/canvas/tool/ToolTrack.h"

#include <cstdlib>

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeTrack.h"

namespace match3 {

void ToolTrack::onTouchBegin(double x, double y) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    if (kestrel::GlobalKeyState::Instance().shift()) {
        deleting = true;
        return;
    }
    deleting = false;
    fillCurrentCellAndSideFromXY(x, y, SidesOnlyPrimary);
    last_placed_row = currentRow;
    last_placed_column = currentColumn;
    last_placed_dir = currentSide;
    if (!edit)
        return;
    edit->modifyCover(currentRow, currentColumn,
                      &CoverTypeTrack::Get(*currentSide, Side::Opposite(*currentSide)));
    edit->modifyChipType(currentRow, currentColumn, nullptr);
}

void ToolTrack::onTouchMove(double x, double y) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    if (!edit)
        return;
    if (deleting) {
        fillCurrentCellFromXY(x, y);
        if (ToolPieceCells::CoverAt(*canvas, currentRow, currentColumn, CoverLayer::Track)) {
            edit->modifyCover(currentRow, currentColumn, nullptr);
            edit->resetChip(currentRow, currentColumn);
        }
        return;
    }
    fillCurrentCellAndSideFromXY(x, y, SidesPrimaryCenter);
    if (!last_placed_dir)
        return;
    const int32_t row = currentRow;
    const int32_t column = currentColumn;
    if (row == last_placed_row && column == last_placed_column) {
        // An exit equal to the entry side would fold the track onto itself, so that move leaves
        // the cover alone, as does one with no side.
        if (currentSide && currentSide != last_placed_dir)
            edit->modifyCover(row, column, &CoverTypeTrack::Get(*last_placed_dir, *currentSide));
        return;
    }
    edit->modifyChipType(row, column, nullptr);
    const int64_t dr = static_cast<int64_t>(row) - last_placed_row;
    const int64_t dc = static_cast<int64_t>(column) - last_placed_column;
    // A step of (0, 1) sums to 1 and continues the track; (1, 1) sums to 2 and starts a new one.
    if (std::llabs(dr) + std::llabs(dc) != 1) {
        onTouchBegin(x, y);
        return;
    }
    const Side& toward = *Side::ByOffset(static_cast<int32_t>(dr), static_cast<int32_t>(dc));
    const Side& back = Side::Opposite(toward);
    // A track cannot use one side twice: when the drag goes back out through the entry side, the
    // last cell becomes straight instead.
    edit->modifyCover(
        last_placed_row, last_placed_column,
        &CoverTypeTrack::Get(last_placed_dir == &toward ? back : *last_placed_dir, toward));
    edit->modifyCover(row, column, &CoverTypeTrack::Get(back, toward));
    last_placed_row = row;
    last_placed_column = column;
    // The new cell was entered through the side facing the old one, and the next step bends from
    // there.
    last_placed_dir = &back;
}

}  // namespace match3
