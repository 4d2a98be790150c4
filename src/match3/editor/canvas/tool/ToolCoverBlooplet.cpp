/*
 * Handles a click in a fixed order: Shift erases, a held digit sets a level, and a plain or Ctrl
 * click steps the level or places a new piece. Each branch starts from a lookup around the corner
 * cell. That lookup leaves the piece's anchor in found_row and found_col, where the edits are then
 * made.
 */
#include "match3/editor/canvas/tool/ToolCoverBlooplet.h"

#include "app/Device.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeBlooplet.h"

namespace match3 {

// Dereferences canvas, so it may run only after the edit check in onTouchBegin.
const CoverTypeBlooplet* ToolCoverBlooplet::getBlooplet(int32_t row, int32_t column) const {
    return ToolPieceCells::KindAt<CoverTypeBlooplet>(*canvas, row, column, CoverLayer::Blooplet);
}

const CoverTypeBlooplet* ToolCoverBlooplet::findBlooplet(int32_t row, int32_t column) {
    return ToolPieceCells::FindCovering(
        row, column, [this](int32_t r, int32_t c) { return getBlooplet(r, c); }, found_row,
        found_col);
}

void ToolCoverBlooplet::onTouchBegin(double x, double y) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    fillCurrentTopLeftCornerFromXY(x, y);
    if (!edit || !ToolPieceCells::Reachable(currentRow, currentColumn))
        return;
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    if (keys.shift()) {
        if (findBlooplet(currentRow, currentColumn))
            ToolPieceCells::EraseTwoByTwo(*edit, found_row, found_col, CoverLayer::Blooplet);
        return;
    }
    int32_t level = CoverTypeBlooplet::MaxLevel;
    const CoverTypeBlooplet* found = findBlooplet(currentRow, currentColumn);
    // A negative result means no digit in the range is held.
    const int32_t digit = ToolPieceCells::HeldDigit(1, CoverTypeBlooplet::MaxLevel);
    if (digit >= 0) {
        if (found) {
            edit->modifyCover(found_row, found_col, &CoverTypeBlooplet::Get(digit));
            return;
        }
        level = digit;
    } else if (found) {
        const int32_t was = found->level();
        // Level 4 can't go up, nor 0 down; such a click changes nothing, yet still returns so that
        // no second piece is placed over the first.
        if (keys.ctrlLike() && was > 0)
            edit->modifyCover(found_row, found_col, &CoverTypeBlooplet::Get(was - 1));
        else if (!keys.ctrlLike() && was < CoverTypeBlooplet::MaxLevel)
            edit->modifyCover(found_row, found_col, &CoverTypeBlooplet::Get(was + 1));
        return;
    }
    // The corner anchor is still the current cell.
    ToolPieceCells::ClearTwoByTwo(*edit, currentRow, currentColumn);
    // A held 3 places level 3 here; without a digit the level is still MaxLevel, even with Ctrl.
    edit->modifyCover(currentRow, currentColumn, &CoverTypeBlooplet::Get(level));
}

}  // namespace match3
