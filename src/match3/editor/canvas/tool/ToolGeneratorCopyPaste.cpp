/*
 * Copies at the touch's start or pastes on its moves. The start settles both mode and side, and
 * the moves reuse them for each cell, whatever the Shift key does later.
 */
#include "match3/editor/canvas/tool/ToolGeneratorCopyPaste.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/tool/ToolGeneratorCopyMixin.h"

namespace match3 {

void ToolGeneratorCopyPaste::onTouchBegin(double x, double y) {
    fillCurrentCellAndSideFromXY(x, y, SidesOnlyPrimary);
    // With Copy as 0 and Paste as 1, the subtraction gives the other mode: Paste with Shift is 1 -
    // 1 = 0, Copy.
    touchMode_ = kestrel::GlobalKeyState::Instance().shift() ? 1 - mode_ : mode_;
    // Null when no side was found, which makes the moves paste nothing.
    fixedSide_ = currentSide;
    if (touchMode_ == Copy && canvas && currentSide)
        ToolGeneratorCopyMixin::Instance().tryCopyGenerator(*canvas, currentRow, currentColumn,
                                                            *currentSide);
}

void ToolGeneratorCopyPaste::onTouchMove(double x, double y) {
    if (!touching || !canvas || touchMode_ != Paste || !fixedSide_)
        return;
    fillCurrentCellFromXY(x, y);
    ToolGeneratorCopyMixin::Instance().tryPasteGenerator(*canvas, currentRow, currentColumn,
                                                         *fixedSide_);
}

}  // namespace match3
