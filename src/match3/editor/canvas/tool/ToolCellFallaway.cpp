/*
 * Switches cells between two types along a stroke. The direction of the switch is fixed in
 * onTouchBegin and applied in onTouchMove, so releasing Shift midway changes nothing.
 */
#include "match3/editor/canvas/tool/ToolCellFallaway.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Side.h"

namespace match3 {

void ToolCellFallaway::onTouchBegin(double, double) {
    erasing_ = kestrel::GlobalKeyState::Instance().shift();
}

void ToolCellFallaway::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    const Cell* cell = canvas->getLevelCellAtIfExist(currentRow, currentColumn);
    if (!cell)
        return;
    const CellType* from = erasing_ ? &CellType::FallAway : &CellType::Normal;
    const CellType* to = erasing_ ? &CellType::Normal : &CellType::FallAway;
    // Only the exact source type is converted, so a cell already switched is not modified again
    // while the pointer moves within it.
    if (cell->type == from)
        canvas->cellPrimitives->modifyCellType(currentRow, currentColumn, to, &Side::Bottom);
}

}  // namespace match3
