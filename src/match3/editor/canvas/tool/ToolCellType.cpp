/*
 * Sets the type of the cell under the pointer on each move, with Shift and the pressed side read
 * once in onTouchBegin and kept until the next touch.
 */
#include "match3/editor/canvas/tool/ToolCellType.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/CellType.h"

namespace match3 {

void ToolCellType::onTouchBegin(double x, double y) {
    erasing_ = kestrel::GlobalKeyState::Instance().shift();
    direction_ = nullptr;
    if (directional_) {
        fillCurrentCellAndSideFromXY(x, y, SidesOnlyPrimary);
        direction_ = currentSide;
    }
}

void ToolCellType::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    // Shift takes precedence over type_, so even a tool with a null type_ paints blocked cells
    // then.
    canvas->cellPrimitives->modifyCellType(currentRow, currentColumn,
                                           erasing_ ? &CellType::Blocked : type_, direction_);
}

}  // namespace match3
