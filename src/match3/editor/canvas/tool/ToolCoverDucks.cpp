/*
 * Handles a whole pond edit in the press itself. The lookup from the clicked cell stores the
 * pond's anchor in found_row and found_col, and erasing or re-levelling goes to that anchor, not
 * to the clicked cell. Shift is tested first, then a held digit, then Ctrl.
 */
#include "match3/editor/canvas/tool/ToolCoverDucks.h"

#include "app/Device.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeDucks.h"

namespace match3 {

const CoverTypeDucks* ToolCoverDucks::get_ducks(int32_t row, int32_t column) const {
    return ToolPieceCells::KindAt<CoverTypeDucks>(*canvas, row, column, CoverLayer::Ducks);
}

const CoverTypeDucks* ToolCoverDucks::find_ducks(int32_t row, int32_t column) {
    return ToolPieceCells::FindCovering(
        row, column, [this](int32_t r, int32_t c) { return get_ducks(r, c); }, found_row,
        found_col);
}

void ToolCoverDucks::onTouchBegin(double x, double y) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    fillCurrentCellFromXY(x, y);
    if (!edit || !ToolPieceCells::Reachable(currentRow, currentColumn))
        return;
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    if (keys.shift()) {
        if (find_ducks(currentRow, currentColumn))
            ToolPieceCells::EraseTwoByTwo(*edit, found_row, found_col, CoverLayer::Ducks);
        return;
    }
    int32_t level = CoverTypeDucks::MaxLevel;
    const CoverTypeDucks* found = find_ducks(currentRow, currentColumn);
    const int32_t digit = ToolPieceCells::HeldDigit(1, CoverTypeDucks::MaxLevel);
    // A negative value means no digit is held. A held digit wins over Ctrl.
    if (digit >= 0) {
        if (found) {
            edit->modifyCover(found_row, found_col, &CoverTypeDucks::Get(digit));
            return;
        }
        level = digit;
    } else if (found) {
        // A click takes level 3 to 4, and Ctrl takes it to 2. At either limit nothing changes, but
        // the click still ends here, so no pond is placed over the old one.
        const int32_t was = found->level();
        if (keys.ctrlLike() && was > 0)
            edit->modifyCover(found_row, found_col, &CoverTypeDucks::Get(was - 1));
        else if (!keys.ctrlLike() && was < CoverTypeDucks::MaxLevel)
            edit->modifyCover(found_row, found_col, &CoverTypeDucks::Get(was + 1));
        return;
    }
    // This moves the current cell to the corner, so the lookup above had to come first. Clearing
    // comes before placing, or it would take away the new pond.
    fillCurrentTopLeftCornerFromXY(x, y);
    ToolPieceCells::ClearTwoByTwo(*edit, currentRow, currentColumn);
    edit->modifyCover(currentRow, currentColumn, &CoverTypeDucks::Get(level));
}

}  // namespace match3
