/*
 * Acts on the press alone, so dragging on to other cells opens nothing more; the structure
 * primitives do the actual work.
 */
#include "match3/editor/canvas/tool/ToolColorWeightEdit.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"

namespace match3 {

void ToolColorWeightEdit::onTouchBegin(double x, double y) {
    if (!canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    canvas->structurePrimitives->editCellColorWeight(currentRow, currentColumn);
}

}  // namespace match3
