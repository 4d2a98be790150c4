/*
 * Decides on the press whether to erase, edit or place an ice cream. The base class's lookup
 * leaves the anchor in found_row and found_col, which both the erase and editBall rely on, so
 * findIceCream has to run before either of them.
 */
#include "match3/editor/canvas/tool/ToolCoverIceCream.h"

#include "app/Device.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/Color.h"
#include "match3/level/cover/CoverDataIceCream.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeIceCream.h"

namespace match3 {

void ToolCoverIceCream::onTouchBegin(double x, double y) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    fillCurrentCellFromXY(x, y);
    if (!edit || !ToolPieceCells::Reachable(currentRow, currentColumn))
        return;
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    if (keys.shift()) {
        if (findIceCream(currentRow, currentColumn))
            ToolPieceCells::EraseTwoByTwo(*edit, found_row, found_col, CoverLayer::IceCream);
        return;
    }
    if (findIceCream(currentRow, currentColumn)) {
        editBall(currentRow, currentColumn, keys.ctrlLike() ? nullptr : &Color::Colorless);
        return;
    }
    // From here the current cell is the new anchor, no longer the clicked cell. Overlapping ice
    // creams are looked up around this anchor, and they go before the new cover is put down.
    fillCurrentTopLeftCornerFromXY(x, y);
    ToolPieceCells::ClearForReplacing(
        *edit, currentRow, currentColumn, CoverLayer::IceCream,
        [this](int32_t r, int32_t c) { return findIntersectingIceCream(r, c); },
        [this](int32_t r, int32_t c) { return getIceCream(r, c); }, found_row, found_col);
    edit->modifyCover(currentRow, currentColumn, &CoverTypeIceCream::Get(),
                      CoverDataIceCream::Make());
}

}  // namespace match3
