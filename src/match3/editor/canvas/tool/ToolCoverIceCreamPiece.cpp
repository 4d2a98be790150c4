/*
 * Recolours the ball under the pointer on each move of a held touch, through the base class's
 * lookup and edit.
 */
#include "match3/editor/canvas/tool/ToolCoverIceCreamPiece.h"

#include "app/Device.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"

namespace match3 {

void ToolCoverIceCreamPiece::onTouchMove(double x, double y) {
    fillCurrentCellFromXY(x, y);
    if (!touching || !ToolPieceCells::Edit(canvas) ||
        !ToolPieceCells::Reachable(currentRow, currentColumn))
        return;
    // The lookup sets the anchor editBall uses.
    if (findIceCream(currentRow, currentColumn))
        editBall(currentRow, currentColumn,
                 kestrel::GlobalKeyState::Instance().ctrlLike() ? nullptr : color);
}

}  // namespace match3
