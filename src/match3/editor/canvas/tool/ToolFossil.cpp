/*
 * Edits one fossil per touch, at its start, since repeating the call on each move could turn the
 * fossil just placed.
 */
#include "match3/editor/canvas/tool/ToolFossil.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"

namespace match3 {

void ToolFossil::onTouchBegin(double x, double y) {
    if (!canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    canvas->structurePrimitives->modifyFossil(currentRow, currentColumn, fossil_, rotation_);
}

}  // namespace match3
