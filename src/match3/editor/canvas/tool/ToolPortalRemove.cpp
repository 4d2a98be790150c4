/*
 * Removes portals as the pointer passes, reading the cell and side afresh at each move and
 * skipping a position that lies on no side.
 */
#include "match3/editor/canvas/tool/ToolPortalRemove.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"

namespace match3 {

void ToolPortalRemove::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellAndSideFromXY(x, y, SidesOnlyPrimary);
    if (currentSide)
        canvas->structurePrimitives->removePortalsAt(currentRow, currentColumn, *currentSide);
}

}  // namespace match3
