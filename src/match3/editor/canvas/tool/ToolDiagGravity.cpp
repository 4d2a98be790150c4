/*
 * Writes the tool's gravity value on each move of a held touch, at the cell corner found under the
 * pointer.
 */
#include "match3/editor/canvas/tool/ToolDiagGravity.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"

namespace match3 {

void ToolDiagGravity::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellAndSideFromXY(x, y, SidesCorners);
    // Without a side there is no corner to write to.
    if (currentSide)
        canvas->structurePrimitives->putDiagonalGravity(currentRow, currentColumn, *currentSide,
                                                        gravity_);
}

}  // namespace match3
