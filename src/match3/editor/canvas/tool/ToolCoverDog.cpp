/*
 * Turns one press, drag and release into a dog with its sausages, or into erasing. The press
 * stores the begin cell and picks the state, a drawing drag just tracks the last cell, and the
 * release makes the edits, so an interrupted drawing leaves the field as it was. Erasing works the
 * other way round: it edits during the moves, and the release adds nothing.
 */
#include "match3/editor/canvas/tool/ToolCoverDog.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolLineCells.h"
#include "match3/editor/canvas/tool/ToolModifyScope.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeSausage.h"
#include "match3/level/cover/CoverTypeSimple.h"

namespace match3 {

// Shift is read here and not again, so pressing or releasing it during the stroke does not change
// the mode.
void ToolCoverDog::onTouchBegin(double x, double y) {
    fillCurrentCellFromXY(x, y);
    begin_row = last_row = currentRow;
    begin_col = last_col = currentColumn;
    state = kestrel::GlobalKeyState::Instance().shift() ? STATE_ERASE : STATE_TAP;
}

void ToolCoverDog::onTouchMove(double x, double y) {
    fillCurrentCellFromXY(x, y);
    // Leaving the begin cell is final: coming back keeps STATE_DRAWING, which is why onTouchEnd
    // also compares the cells before it puts a lone dog.
    if (state == STATE_TAP && (currentRow != begin_row || currentColumn != begin_col))
        state = STATE_DRAWING;
    if (state == STATE_DRAWING) {
        last_row = currentRow;
        last_col = currentColumn;
    } else if (state == STATE_ERASE) {
        if (CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas))
            erase(*edit, currentRow, currentColumn);
    }
}

void ToolCoverDog::onTouchEnd(double, double, bool interrupted) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    if (interrupted || !edit || state == STATE_ERASE)
        return;
    ToolModifyScope transaction(*edit);
    const ToolLineCells line(begin_row, begin_col, last_row, last_col);
    if (state == STATE_TAP || (last_row == begin_row && last_col == begin_col)) {
        putDog(*edit, begin_row, begin_col);
        return;
    }
    // A stroke that is not straight must leave before ByOffset, whose result is dereferenced. A
    // drag from (2,3) to (2,6) steps by (0,1), so the side is the one with offset (0,-1) and the
    // sausages go to columns 4 to 6.
    if (!line.straight())
        return;
    // The sausages point from the line back toward the begin cell.
    const Side& side = *Side::ByOffset(-line.stepRow, -line.stepColumn);
    line.forEach(
        1, [&](int64_t, int32_t row, int32_t column) { putSausage(*edit, row, column, side); });
    if (!beginEndsLine(side))
        putDog(*edit, begin_row, begin_col);
}

bool ToolCoverDog::holdsDog(int32_t row, int32_t column) const {
    const CoverTemplate* cover =
        ToolPieceCells::CoverAt(*canvas, row, column, CoverLayer::SausageDog);
    return cover && cover->type == &CoverRegistry::Dog();
}

bool ToolCoverDog::beginEndsLine(const Side& side) const {
    if (holdsDog(begin_row, begin_col))
        return true;
    // Looks just at the layer the side's own sausages use, so one on the other axis's layer does
    // not count as the end of this line.
    const CoverTypeSausage* sausage = ToolPieceCells::KindAt<CoverTypeSausage>(
        *canvas, begin_row, begin_col, CoverTypeSausage::Get(side).getLayer());
    return sausage && &sausage->side() == &side;
}

void ToolCoverDog::putDog(CanvasCellPrimitives& edit, int32_t row, int32_t column) {
    edit.modifyCover(row, column, &CoverRegistry::Dog());
    edit.eraseCoverOnLayer(row, column, CoverLayer::SausageHorizontal);
    edit.eraseCoverOnLayer(row, column, CoverLayer::SausageVertical);
    edit.modifyChipType(row, column, nullptr);
}

void ToolCoverDog::putSausage(CanvasCellPrimitives& edit, int32_t row, int32_t column,
                              const Side& side) {
    edit.modifyCover(row, column, &CoverTypeSausage::Get(side));
    // Unlike putDog, this leaves the sausage layer of the other axis alone.
    edit.eraseCoverOnLayer(row, column, CoverLayer::SausageDog);
    edit.modifyChipType(row, column, nullptr);
}

void ToolCoverDog::erase(CanvasCellPrimitives& edit, int32_t row, int32_t column) {
    // Without this test, dragging over cells with neither dog nor sausage would reset their chips
    // as well.
    const bool holds =
        holdsDog(row, column) ||
        ToolPieceCells::KindAt<CoverTypeSausage>(*canvas, row, column,
                                                 CoverLayer::SausageHorizontal) ||
        ToolPieceCells::KindAt<CoverTypeSausage>(*canvas, row, column, CoverLayer::SausageVertical);
    if (!holds)
        return;
    edit.eraseCoverOnLayer(row, column, CoverLayer::SausageDog);
    edit.eraseCoverOnLayer(row, column, CoverLayer::SausageHorizontal);
    edit.eraseCoverOnLayer(row, column, CoverLayer::SausageVertical);
    edit.resetChip(row, column);
}

}  // namespace match3
