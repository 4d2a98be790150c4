/*
 * Keeps the pressed cell as one fixed corner and passes it on with the cell now under the pointer,
 * so dragging back shrinks the rectangle.
 */
#include "match3/editor/canvas/tool/ToolZone.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"

namespace match3 {

void ToolZone::onTouchBegin(double x, double y) {
    fillCurrentCellFromXY(x, y);
    startRow_ = currentRow;
    startColumn_ = currentColumn;
}

void ToolZone::onTouchMove(double x, double y) {
    if (touching)
        update(x, y);
}

void ToolZone::onTouchEnd(double x, double y, bool) {
    // Also covers a press without a move, where both corners are the same cell.
    update(x, y);
}

void ToolZone::update(double x, double y) {
    if (!canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    canvas->structurePrimitives->updateZone(startRow_, startColumn_, currentRow, currentColumn);
}

}  // namespace match3
