/*
 * Clears the cell under the pointer on each move by passing null to the setter of each kind of
 * content, and for the hard kind also to the setter of the cell type.
 */
#include "match3/editor/canvas/tool/ToolEraser.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"

namespace match3 {

void ToolEraser::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    const int32_t row = currentRow;
    const int32_t column = currentColumn;
    primitives.modifyChipType(row, column, nullptr);
    primitives.modifyCover(row, column, nullptr);
    primitives.modifyTile(row, column, nullptr);
    primitives.modifySubchipType(row, column, nullptr);
    primitives.modifyChipMutator(row, column, nullptr);
    // Any kind other than Hard, not just Soft, leaves the cell itself in place.
    if (kind_ == Hard)
        primitives.modifyCellType(row, column, nullptr, nullptr);
}

}  // namespace match3
