/*
 * Finds ice creams by their anchor cell and changes single balls in place. The two find methods
 * write the anchor to found_row and found_col, and editBall reads it back from there, so a
 * successful find must come before each edit.
 */
#include "match3/editor/canvas/tool/ToolCoverIceCreamBase.h"

#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/cover/CoverDataIceCream.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeIceCream.h"

namespace match3 {

CoverTemplate* ToolCoverIceCreamBase::getCover(int32_t row, int32_t column) const {
    return ToolPieceCells::CoverAt(*canvas, row, column, CoverLayer::IceCream);
}

const CoverTypeIceCream* ToolCoverIceCreamBase::getIceCream(int32_t row, int32_t column) const {
    return ToolPieceCells::KindAt<CoverTypeIceCream>(*canvas, row, column, CoverLayer::IceCream);
}

const CoverTypeIceCream* ToolCoverIceCreamBase::findIceCream(int32_t row, int32_t column) {
    return ToolPieceCells::FindCovering(
        row, column, [this](int32_t r, int32_t c) { return getIceCream(r, c); }, found_row,
        found_col);
}

const CoverTypeIceCream* ToolCoverIceCreamBase::findIntersectingIceCream(int32_t row,
                                                                         int32_t column) {
    return ToolPieceCells::FindIntersecting(
        row, column, [this](int32_t r, int32_t c) { return getIceCream(r, c); }, found_row,
        found_col);
}

// The quarter is the cell's offset from the anchor: with the anchor at (4,6), cell (5,6) gives
// setBall(1, 0).
void ToolCoverIceCreamBase::editBall(int32_t row, int32_t column, const Color* color) {
    CoverTemplate* cover = getCover(found_row, found_col);
    // The cast also gives null for missing data or data of another class, and the edit is then
    // dropped.
    auto* balls = cover ? dynamic_cast<CoverDataIceCream*>(cover->data) : nullptr;
    if (!balls)
        return;
    // The data is changed directly and not through modifyCover, so the change has to be reported
    // here.
    if (balls->setBall(row - found_row, column - found_col, color))
        canvas->cellPrimitives->onCoverDataModified(found_row, found_col);
}

}  // namespace match3
