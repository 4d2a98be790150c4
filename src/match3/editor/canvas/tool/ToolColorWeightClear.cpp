/*
 * Passes each cell a touch moves over to the structure primitives, which do the clearing; without
 * a canvas or those primitives it does nothing.
 */
#include "match3/editor/canvas/tool/ToolColorWeightClear.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"

namespace match3 {

void ToolColorWeightClear::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    canvas->structurePrimitives->clearCellColorWeight(currentRow, currentColumn);
}

}  // namespace match3
