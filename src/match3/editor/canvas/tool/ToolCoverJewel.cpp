/*
 * Looks for a box around the clicked cell first, then erases it, changes its count or colour, or
 * places a new one. A box is anchored at its centre, so the same offsets of -1 to 1 serve the
 * lookup, the chip removal and the chip reset.
 */
#include "match3/editor/canvas/tool/ToolCoverJewel.h"

#include "app/Device.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolJewelRule.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeJewel.h"

namespace match3 {

const CoverTypeJewel* ToolCoverJewel::getObject(int32_t row, int32_t column) const {
    return ToolPieceCells::KindAt<CoverTypeJewel>(*canvas, row, column, CoverLayer::Jewel);
}

// A box centred on (5,5) is found from (4,6) through column offset -1 and row offset 1. The first
// anchor found wins.
const CoverTypeJewel* ToolCoverJewel::findObject(int32_t row, int32_t column) {
    return ToolPieceCells::FindColumnsFirst(
        row, column, -1, 1, [this](int32_t r, int32_t c) { return getObject(r, c); }, found_row,
        found_col);
}

void ToolCoverJewel::onTouchBegin(double x, double y) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    fillCurrentCellFromXY(x, y);
    if (!edit || !ToolPieceCells::Reachable(currentRow, currentColumn))
        return;
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    const CoverTypeJewel* found = findObject(currentRow, currentColumn);
    if (keys.shift()) {
        if (found) {
            edit->eraseCoverOnLayer(found_row, found_col, CoverLayer::Jewel);
            ToolPieceCells::ResetBlock(*edit, found_row, found_col, -1, 1);
        }
        return;
    }
    if (found) {
        // A negative count means there is nothing to change, while 0 is a valid count and is
        // written. A click on a box ends here either way, so it never places a second one.
        const int32_t count = ToolJewelRule::NextCount(found->count(), found->color(), *color,
                                                       CoverTypeJewel::MaxCount, keys.ctrlLike());
        if (count >= 0)
            edit->modifyCover(found_row, found_col, &CoverTypeJewel::Get(*color, count));
        return;
    }
    ToolPieceCells::RemoveBlockChips(*edit, currentRow, currentColumn, -1, 1);
    edit->modifyCover(currentRow, currentColumn,
                      &CoverTypeJewel::Get(*color, CoverTypeJewel::MaxCount));
}

}  // namespace match3
