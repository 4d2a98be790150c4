/*
 * Passes a null side to rotateGravity for the cell under the pointer on each move, leaving that
 * cell no outgoing gravity.
 */
#include "match3/editor/canvas/tool/ToolGravityRemove.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"

namespace match3 {

void ToolGravityRemove::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    canvas->structurePrimitives->rotateGravity(currentRow, currentColumn, nullptr);
}

}  // namespace match3
