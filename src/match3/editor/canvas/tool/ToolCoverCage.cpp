/*
 * Erases, re-levels or places a cage on a click, depending on Shift and on whether a cage covers
 * the pressed cell. Existing cages are edited at the anchor the lookup left in found_row and
 * found_col. New ones go to the nearest corner, after a second, wider lookup has cleared the cages
 * in the way.
 */
#include "match3/editor/canvas/tool/ToolCoverCage.h"

#include "app/Device.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeCage.h"

namespace match3 {

const CoverTypeCage* ToolCoverCage::getCage(int32_t row, int32_t column) const {
    return ToolPieceCells::KindAt<CoverTypeCage>(*canvas, row, column, CoverLayer::Cage);
}

const CoverTypeCage* ToolCoverCage::findCage(int32_t row, int32_t column) {
    return ToolPieceCells::FindCovering(
        row, column, [this](int32_t r, int32_t c) { return getCage(r, c); }, found_row, found_col);
}

// Shares found_row and found_col with findCage, so a call overwrites the anchor found earlier.
const CoverTypeCage* ToolCoverCage::findIntersectingCage(int32_t row, int32_t column) {
    return ToolPieceCells::FindIntersecting(
        row, column, [this](int32_t r, int32_t c) { return getCage(r, c); }, found_row, found_col);
}

void ToolCoverCage::onTouchBegin(double x, double y) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    fillCurrentCellFromXY(x, y);
    if (!edit || !ToolPieceCells::Reachable(currentRow, currentColumn))
        return;
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    if (keys.shift()) {
        if (findCage(currentRow, currentColumn))
            ToolPieceCells::EraseTwoByTwo(*edit, found_row, found_col, CoverLayer::Cage);
        return;
    }
    if (const CoverTypeCage* found = findCage(currentRow, currentColumn)) {
        const int32_t was = found->level();
        // Ctrl takes 3 to 2 and a plain click takes it to 4; at 0 with Ctrl or at MaxLevel without
        // it, the cage stays as it is.
        if (keys.ctrlLike() && was > 0)
            edit->modifyCover(found_row, found_col, &CoverTypeCage::Get(was - 1));
        else if (!keys.ctrlLike() && was < CoverTypeCage::MaxLevel)
            edit->modifyCover(found_row, found_col, &CoverTypeCage::Get(was + 1));
        return;
    }
    // The pressed cell is free, but the two-by-two area at the corner can still meet a
    // neighbouring cage, hence the clearing below.
    fillCurrentTopLeftCornerFromXY(x, y);
    ToolPieceCells::ClearForReplacing(
        *edit, currentRow, currentColumn, CoverLayer::Cage,
        [this](int32_t r, int32_t c) { return findIntersectingCage(r, c); },
        [this](int32_t r, int32_t c) { return getCage(r, c); }, found_row, found_col);
    edit->modifyCover(currentRow, currentColumn, &CoverTypeCage::Get(CoverTypeCage::MaxLevel));
}

}  // namespace match3
