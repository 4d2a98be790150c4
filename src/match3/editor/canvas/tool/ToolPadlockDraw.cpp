/*
 * Fixes one operation per touch, from whether its first cell lies in the selected padlock, and
 * applies it to the cells the moves report.
 */
#include "match3/editor/canvas/tool/ToolPadlockDraw.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"
#include "match3/level/padlock/Padlock.h"

namespace match3 {

void ToolPadlockDraw::onTouchBegin(double x, double y) {
    // Cleared before the early returns, so a touch begun without a selected padlock cannot reuse
    // the operation of an earlier one.
    operation_ = OP_NONE;
    if (!canvas || !canvas->structurePrimitives)
        return;
    const Padlock* padlock = canvas->structurePrimitives->getSelectedPadlock();
    if (!padlock)
        return;
    fillCurrentCellFromXY(x, y);
    operation_ = padlock->contains(currentRow, currentColumn) ? OP_CLEAR : OP_SET;
}

void ToolPadlockDraw::onTouchMove(double x, double y) {
    if (!touching || operation_ == OP_NONE || !canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    canvas->structurePrimitives->setCellInPadlock(currentRow, currentColumn, operation_ == OP_SET);
}

}  // namespace match3
