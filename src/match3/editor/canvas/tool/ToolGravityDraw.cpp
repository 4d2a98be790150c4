/*
 * Turns a drag into gravity edits between successive cells, and a click into a toggle.
 * onTouchBegin records the starting cell, each change of cell edits the one left behind and
 * advances the record, and drawn_ tells onTouchEnd whether the pointer changed cell.
 */
#include "match3/editor/canvas/tool/ToolGravityDraw.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"

namespace match3 {

void ToolGravityDraw::onTouchBegin(double x, double y) {
    fillCurrentCellFromXY(x, y);
    lastRow_ = currentRow;
    lastColumn_ = currentColumn;
    drawn_ = false;
}

void ToolGravityDraw::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    if (currentRow == lastRow_ && currentColumn == lastColumn_)
        return;
    // Set for diagonal steps and jumps too, so a drag that edited nothing still doesn't count as a
    // click.
    drawn_ = true;
    // Differences are taken in 64 bits: the pointer's cells span the whole 32-bit range.
    const int64_t rows = static_cast<int64_t>(currentRow) - lastRow_;
    const int64_t columns = static_cast<int64_t>(currentColumn) - lastColumn_;
    // The range test comes before the narrowing casts. Going from row 2 to row 3 in one column
    // gives offset (1, 0); going to row 4 gives null.
    const Side* side =
        (rows >= -1 && rows <= 1 && columns >= -1 && columns <= 1)
            ? Side::ByOffset(static_cast<int32_t>(rows), static_cast<int32_t>(columns))
            : nullptr;
    if (side && side->straight) {
        CanvasStructurePrimitives& primitives = *canvas->structurePrimitives;
        if (mode_ == Mode::Add)
            primitives.addGravity(lastRow_, lastColumn_, side);
        else
            primitives.rotateGravity(lastRow_, lastColumn_, side);
    }
    // Advanced even without an edit, so the next step starts from the cell the pointer is in now.
    lastRow_ = currentRow;
    lastColumn_ = currentColumn;
}

void ToolGravityDraw::onTouchEnd(double x, double y, bool interrupted) {
    // Taken before drawn_ is reset below.
    const bool clicked = !drawn_ && !interrupted;
    drawn_ = false;
    if (!clicked || !canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellAndSideFromXY(x, y, SidesOnlyPrimary);
    if (!currentSide)
        return;
    CanvasStructurePrimitives& primitives = *canvas->structurePrimitives;
    if (primitives.hasGravity(currentRow, currentColumn, *currentSide))
        primitives.removeGravity(currentRow, currentColumn, *currentSide);
    else
        primitives.addGravity(currentRow, currentColumn, currentSide);
}

}  // namespace match3
