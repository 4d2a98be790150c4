/*
 * Edits the bush under the pointer, or places one when none is there. The press first finds the
 * covering bush, whose anchor goes to found_row and found_col, and then lets a held digit take
 * precedence over stepping. Only placing switches from the pressed cell to the nearest corner.
 */
#include "match3/editor/canvas/tool/ToolCoverBoomberry.h"

#include "app/Device.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeBoomberry.h"

namespace match3 {

const CoverTypeBoomberry* ToolCoverBoomberry::get_boomberry(int32_t row, int32_t column) const {
    return ToolPieceCells::KindAt<CoverTypeBoomberry>(*canvas, row, column, CoverLayer::Boomberry);
}

// The anchor may differ from the cell asked for, so edits go to found_row and found_col, which are
// read only after a non-null result.
const CoverTypeBoomberry* ToolCoverBoomberry::find_boomberry(int32_t row, int32_t column) {
    return ToolPieceCells::FindCovering(
        row, column, [this](int32_t r, int32_t c) { return get_boomberry(r, c); }, found_row,
        found_col);
}

void ToolCoverBoomberry::onTouchBegin(double x, double y) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    fillCurrentCellFromXY(x, y);
    if (!edit || !ToolPieceCells::Reachable(currentRow, currentColumn))
        return;
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    if (keys.shift()) {
        if (find_boomberry(currentRow, currentColumn))
            ToolPieceCells::EraseTwoByTwo(*edit, found_row, found_col, CoverLayer::Boomberry);
        return;
    }
    const CoverTypeBoomberry* found = find_boomberry(currentRow, currentColumn);
    const int32_t digit = ToolPieceCells::HeldDigit(0, CoverTypeBoomberry::MaxLevel);
    // Zero is a real choice here, a bush with no active berries, so only a negative value means no
    // digit.
    if (digit >= 0) {
        if (found)
            edit->modifyCover(found_row, found_col, &CoverTypeBoomberry::Get(digit));
        return;
    }
    if (found) {
        const int32_t was = found->numActive();
        // A plain click takes 7 to 8 and then changes nothing; Ctrl likewise stops at 0.
        if (keys.ctrlLike() && was > 0)
            edit->modifyCover(found_row, found_col, &CoverTypeBoomberry::Get(was - 1));
        else if (!keys.ctrlLike() && was < CoverTypeBoomberry::MaxLevel)
            edit->modifyCover(found_row, found_col, &CoverTypeBoomberry::Get(was + 1));
        return;
    }
    // Reached only with no bush under the cell and no digit held.
    fillCurrentTopLeftCornerFromXY(x, y);
    ToolPieceCells::ClearTwoByTwo(*edit, currentRow, currentColumn);
    edit->modifyCover(currentRow, currentColumn, &CoverTypeBoomberry::Get(0));
}

}  // namespace match3
