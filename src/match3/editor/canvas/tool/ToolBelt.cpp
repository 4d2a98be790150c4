/*
 * Turns a drag into a chain of belt tiles, rewriting the previous cell once the next step shows
 * where its belt must lead. start lays the first tile, and onTouchMove continues from lastRow_,
 * lastColumn_ and lastDirection_, the last being the side where the latest belt enters. deleting_
 * and started_ choose what a move does; both stay false when a touch begins without a canvas, and
 * its moves then draw nothing.
 */
#include "match3/editor/canvas/tool/ToolBelt.h"

#include "app/Device.h"
#include "error/Error.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/Side.h"
#include "match3/level/TileLayer.h"
#include "match3/level/tile/TileBelt.h"

namespace match3 {

int32_t ToolBelt::DirectionOf(const Side* side) {
    if (side == &Side::Right)
        return TileBelt::DIR_RIGHT;
    if (side == &Side::Bottom)
        return TileBelt::DIR_DOWN;
    if (side == &Side::Left)
        return TileBelt::DIR_LEFT;
    if (side == &Side::Top)
        return TileBelt::DIR_UP;
    throw kestrel::Error("invalid side for belt");
}

void ToolBelt::putBelt(int32_t row, int32_t column, int32_t from, int32_t to) {
    canvas->cellPrimitives->modifyTile(row, column, &TileBelt::Get(from, to));
}

void ToolBelt::start(double x, double y) {
    deleting_ = kestrel::GlobalKeyState::Instance().shift();
    started_ = !deleting_;
    if (deleting_)
        return;
    fillCurrentCellAndSideFromXY(x, y, SidesOnlyPrimary);
    const int32_t d = DirectionOf(currentSide);
    // Adding 2 modulo 4 gives the opposite side: pressed at the left (2), the belt exits at the
    // right (0).
    putBelt(currentRow, currentColumn, d, (d + 2) % 4);
    lastRow_ = currentRow;
    lastColumn_ = currentColumn;
    lastDirection_ = d;
}

void ToolBelt::onTouchBegin(double x, double y) {
    deleting_ = false;
    started_ = false;
    if (canvas && canvas->cellPrimitives)
        start(x, y);
}

void ToolBelt::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    if (deleting_) {
        fillCurrentCellFromXY(x, y);
        const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
        if (cell && cell->tiles.find(TileLayer::Belt))
            canvas->cellPrimitives->modifyTile(currentRow, currentColumn, nullptr);
        return;
    }
    if (!started_)
        return;
    fillCurrentCellAndSideFromXY(x, y, SidesPrimaryCenter);
    if (currentRow == lastRow_ && currentColumn == lastColumn_) {
        if (currentSide) {
            const int32_t e = DirectionOf(currentSide);
            if (e != lastDirection_)
                putBelt(currentRow, currentColumn, lastDirection_, e);
        }
        return;
    }
    // Taken in 64 bits, because cells far off the field can lie at opposite ends of the 32-bit
    // range, where the difference would overflow.
    const int64_t offsetRow = static_cast<int64_t>(currentRow) - lastRow_;
    const int64_t offsetColumn = static_cast<int64_t>(currentColumn) - lastColumn_;
    const bool neighbour = (offsetRow == 0 && (offsetColumn == 1 || offsetColumn == -1)) ||
                           (offsetColumn == 0 && (offsetRow == 1 || offsetRow == -1));
    if (!neighbour) {
        start(x, y);
        return;
    }
    const int32_t e = DirectionOf(
        Side::ByOffset(static_cast<int32_t>(offsetRow), static_cast<int32_t>(offsetColumn)));
    // A step to the right has e = 0 and back = 2: the new belt enters at its left and exits at its
    // right.
    const int32_t back = (e + 2) % 4;
    // When the drag leaves through the side where the last belt enters, keeping that entry would
    // put both ends on one side, so the belt is laid straight along the step instead.
    if (e != lastDirection_)
        putBelt(lastRow_, lastColumn_, lastDirection_, e);
    else
        putBelt(lastRow_, lastColumn_, back, e);
    putBelt(currentRow, currentColumn, back, e);
    lastRow_ = currentRow;
    lastColumn_ = currentColumn;
    lastDirection_ = back;
}

}  // namespace match3
