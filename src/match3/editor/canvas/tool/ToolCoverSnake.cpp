/*
 * Draws snakes along a drag, flips or stripes a clicked one, and erases under Shift. The press
 * picks erasing or leaves the state undecided, and the first move to another cell makes it
 * drawing. Drawing and clicks take effect on release inside one modify transaction, while erasing
 * edits at once, from the press on. A flip first gathers the snake's cells with two walks from the
 * clicked piece, then rewrites them.
 */
#include "match3/editor/canvas/tool/ToolCoverSnake.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolCoverSnakeStripes.h"
#include "match3/editor/canvas/tool/ToolLineCells.h"
#include "match3/editor/canvas/tool/ToolModifyScope.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/Cell.h"
#include "match3/level/Direction.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeSnake.h"

namespace match3 {

// Scratch list shared by all snake tools: flip clears it before and after use, and walk just
// appends to it.
std::vector<std::pair<int32_t, int32_t>> ToolCoverSnake::Cells;

const CoverTypeSnake* ToolCoverSnake::pieceAt(int32_t row, int32_t column) const {
    return ToolPieceCells::KindAt<CoverTypeSnake>(*canvas, row, column, CoverLayer::Snake);
}

void ToolCoverSnake::onTouchBegin(double x, double y) {
    fillCurrentCellFromXY(x, y);
    begin_row = last_row = currentRow;
    begin_col = last_col = currentColumn;
    state = STATE_UNDECIDED;
    if (kestrel::GlobalKeyState::Instance().shift()) {
        state = STATE_ERASING;
        if (CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas))
            erase(*edit, currentRow, currentColumn);
    }
}

void ToolCoverSnake::onTouchMove(double x, double y) {
    fillCurrentCellFromXY(x, y);
    if (state == STATE_UNDECIDED && (currentRow != begin_row || currentColumn != begin_col))
        state = STATE_DRAWING;
    if (state == STATE_DRAWING) {
        last_row = currentRow;
        last_col = currentColumn;
    } else if (state == STATE_ERASING) {
        if (CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas))
            erase(*edit, currentRow, currentColumn);
    }
}

void ToolCoverSnake::onTouchEnd(double x, double y, bool interrupted) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    if (interrupted || !edit)
        return;
    ToolModifyScope transaction(*edit);
    if (state == STATE_DRAWING) {
        // Uses the last cell tracked by onTouchMove, not the release point.
        drawLine(*edit);
    } else if (state == STATE_UNDECIDED && ToolPieceCells::Reachable(begin_row, begin_col)) {
        // Still undecided means that no move left the begin cell, so this is a click. Ctrl is read
        // now, on release, whereas Shift was read on the press.
        const CoverTypeSnake* clicked = pieceAt(begin_row, begin_col);
        if (!clicked)
            return;
        if (kestrel::GlobalKeyState::Instance().ctrlLike()) {
            fillCurrentCellFromXY(x, y);
            ToolCoverSnakeStripes::ClickStripe(canvas->getCellAtIfExist(currentRow, currentColumn),
                                               currentRow, currentColumn, *canvas);
        } else {
            flip(*edit, *clicked);
        }
    }
}

void ToolCoverSnake::erase(CanvasCellPrimitives& edit, int32_t row, int32_t column) {
    edit.eraseCoverOnLayer(row, column, CoverLayer::Snake);
    edit.resetChip(row, column);
}

// The tail goes where the stroke began and the head where it ended. A drag from (2,6) to (2,3)
// steps by -1, so mirror is set, with the tail in column 6, bodies in 5 and 4 and the head in 3.
void ToolCoverSnake::drawLine(CanvasCellPrimitives& edit) {
    const ToolLineCells line(begin_row, begin_col, last_row, last_col);
    const bool mirror = line.stepRow < 0 || line.stepColumn < 0;
    const Direction& direction = line.stepRow != 0 ? Direction::Vertical : Direction::Horizontal;
    line.forEach(0, [&](int64_t i, int32_t row, int32_t column) {
        const int32_t type = i == 0        ? CoverTypeSnake::TYPE_TAIL
                             : i == line.n ? CoverTypeSnake::TYPE_HEAD
                                           : CoverTypeSnake::TYPE_BODY;
        // Only what is there is removed: a removal of nothing would still report the cell,
        // and every report reloads its view. A report may take a wave cell, so the cell is
        // looked up again.
        const Cell* cell = canvas->getCellAtIfExist(row, column);
        if (cell && cell->chip())
            edit.modifyChipType(row, column, nullptr);
        cell = canvas->getCellAtIfExist(row, column);
        if (cell && cell->covers.hasAny())
            edit.modifyCover(row, column, nullptr);
        edit.modifyCover(row, column, &CoverTypeSnake::Get(type, mirror, false, direction));
    });
}

// Appends the cells from the clicked piece towards one end, without the clicked cell itself. If
// the clicked piece is already that end, nothing is added. A snake lacking its end piece yields
// the cells gathered up to the gap.
void ToolCoverSnake::walk(const CoverTypeSnake& clicked, int32_t endType, int32_t step) {
    const int32_t otherEnd = endType == CoverTypeSnake::TYPE_TAIL ? CoverTypeSnake::TYPE_HEAD
                                                                  : CoverTypeSnake::TYPE_TAIL;
    const CoverTypeSnake* current = &clicked;
    int32_t row = begin_row;
    int32_t column = begin_col;
    while (current->type() != endType && ToolPieceCells::Reachable(row, column)) {
        row += step * clicked.direction().offsetRow;
        column += step * clicked.direction().offsetColumn;
        const CoverTypeSnake* next = pieceAt(row, column);
        // A piece of another direction or flip belongs to a different snake. So does the opposite
        // end: a walk to the tail that meets a head has run into the next snake in the line.
        if (!next || &next->direction() != &current->direction() ||
            next->flip() != current->flip() || next->type() == otherEnd)
            return;
        Cells.emplace_back(row, column);
        current = next;
    }
}

void ToolCoverSnake::flip(CanvasCellPrimitives& edit, const CoverTypeSnake& clicked) {
    // Without mirror the tail is the left or top end.
    const int32_t towardTail = clicked.mirror() ? 1 : -1;
    // For an unmirrored horizontal snake in columns 3 to 6 clicked at 5, the list becomes 5, 4, 3,
    // 6.
    Cells.clear();
    Cells.emplace_back(begin_row, begin_col);
    walk(clicked, CoverTypeSnake::TYPE_TAIL, towardTail);
    walk(clicked, CoverTypeSnake::TYPE_HEAD, -towardTail);
    // Clicks run through four states: the first sets flip, the second clears it and turns mirror
    // over, and two more do the same again and restore the start.
    const bool flipped = !clicked.flip();
    const bool mirror = flipped ? clicked.mirror() : !clicked.mirror();
    const Direction& direction = clicked.direction();
    for (const auto& [row, column] : Cells) {
        const CoverTypeSnake* piece = pieceAt(row, column);
        // An earlier edit in this loop may have taken the cell's piece away.
        if (!piece)
            continue;
        int32_t type = piece->type();
        // When flip is cleared, mirror changes, so the ends must swap to keep the tail on the side
        // mirror implies: tail 3 and head 6 become head 3 and tail 6. Bodies keep their type.
        if (!flipped && type != CoverTypeSnake::TYPE_BODY)
            type = type == CoverTypeSnake::TYPE_TAIL ? CoverTypeSnake::TYPE_HEAD
                                                     : CoverTypeSnake::TYPE_TAIL;
        edit.modifyCover(row, column, &CoverTypeSnake::Get(type, mirror, flipped, direction));
    }
    Cells.clear();
}

}  // namespace match3
