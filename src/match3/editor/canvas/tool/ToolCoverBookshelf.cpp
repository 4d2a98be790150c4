/*
 * Erases or places on a click, using two different positions: the cell under the pointer for
 * erasing, the nearest corner for placing. The lookups return the piece's kind and leave its
 * anchor in found_row and found_col. There is no stepping of levels, so a click on a shelf
 * replaces it.
 */
#include "match3/editor/canvas/tool/ToolCoverBookshelf.h"

#include "app/Device.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeBookshelf.h"

namespace match3 {

const CoverTypeBookshelf* ToolCoverBookshelf::getBookshelf(int32_t row, int32_t column) const {
    return ToolPieceCells::KindAt<CoverTypeBookshelf>(*canvas, row, column, CoverLayer::Bookshelf);
}

const CoverTypeBookshelf* ToolCoverBookshelf::findBookshelf(int32_t row, int32_t column) {
    return ToolPieceCells::FindCovering(
        row, column, [this](int32_t r, int32_t c) { return getBookshelf(r, c); }, found_row,
        found_col);
}

// A shelf anchored at (5, 5) overlaps a new one at (4, 4) without covering that cell, so the
// covering lookup isn't enough here.
const CoverTypeBookshelf* ToolCoverBookshelf::findIntersectingBookshelf(int32_t row,
                                                                        int32_t column) {
    return ToolPieceCells::FindIntersecting(
        row, column, [this](int32_t r, int32_t c) { return getBookshelf(r, c); }, found_row,
        found_col);
}

void ToolCoverBookshelf::onTouchBegin(double x, double y) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    fillCurrentCellFromXY(x, y);
    if (!edit || !ToolPieceCells::Reachable(currentRow, currentColumn))
        return;
    if (kestrel::GlobalKeyState::Instance().shift()) {
        if (findBookshelf(currentRow, currentColumn))
            ToolPieceCells::EraseTwoByTwo(*edit, found_row, found_col, CoverLayer::Bookshelf);
        return;
    }
    // Overwrites the current cell with the corner, so the Shift lookup has to come before it.
    fillCurrentTopLeftCornerFromXY(x, y);
    // Must run before the new shelf is put down, or the search would find that one too.
    ToolPieceCells::ClearForReplacing(
        *edit, currentRow, currentColumn, CoverLayer::Bookshelf,
        [this](int32_t r, int32_t c) { return findIntersectingBookshelf(r, c); },
        [this](int32_t r, int32_t c) { return getBookshelf(r, c); }, found_row, found_col);
    edit->modifyCover(currentRow, currentColumn,
                      &CoverTypeBookshelf::Get(CoverTypeBookshelf::MaxLevel, true));
}

}  // namespace match3
