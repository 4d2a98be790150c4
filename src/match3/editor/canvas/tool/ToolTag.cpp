/*
 * Decides at the press whether the whole drag sets or clears, so the cells crossed later follow
 * the first cell's state and not their own.
 */
#include "match3/editor/canvas/tool/ToolTag.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"

namespace match3 {

void ToolTag::onTouchBegin(double x, double y) {
    fillCurrentCellFromXY(x, y);
    const bool tagged = canvas && canvas->structurePrimitives &&
                        canvas->structurePrimitives->getCurrentTagAt(currentRow, currentColumn);
    operation_ = tagged ? OP_CLEAR : OP_SET;
}

void ToolTag::onTouchMove(double x, double y) {
    // operation_ stays OP_NONE until a press has chosen, so a move before the first press writes
    // nothing.
    if (!touching || operation_ == OP_NONE || !canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    if (operation_ == OP_CLEAR)
        canvas->structurePrimitives->clearCurrentTagAt(currentRow, currentColumn);
    else
        canvas->structurePrimitives->insertCurrentTagAt(currentRow, currentColumn, bit_);
}

}  // namespace match3
