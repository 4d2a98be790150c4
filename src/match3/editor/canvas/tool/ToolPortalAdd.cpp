/*
 * Stores the cell and side at the touch's start and joins them with those at its end in a single
 * portal edit.
 */
#include "match3/editor/canvas/tool/ToolPortalAdd.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"

namespace match3 {

void ToolPortalAdd::onTouchBegin(double x, double y) {
    fillCurrentCellAndSideFromXY(x, y, SidesOnlyPrimary);
    startRow_ = currentRow;
    startColumn_ = currentColumn;
    startSide_ = currentSide;
    startDefined_ = currentSide != nullptr;
}

void ToolPortalAdd::onTouchEnd(double x, double y, bool interrupted) {
    const bool defined = startDefined_;
    // Cleared before the returns so an interrupted touch leaves no start behind; the copy in
    // defined also guarantees that startSide_ is not null below.
    startDefined_ = false;
    if (interrupted || !defined || !canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellAndSideFromXY(x, y, SidesOnlyPrimary);
    if (!currentSide)
        return;
    canvas->structurePrimitives->makePortal(type_.c_str(), startRow_, startColumn_, *startSide_,
                                            currentRow, currentColumn, *currentSide);
}

}  // namespace match3
