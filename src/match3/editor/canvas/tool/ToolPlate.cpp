/*
 * Remembers the side a touch starts on and has the moves edit that side of the cell they reach,
 * through the structure primitives.
 */
#include "match3/editor/canvas/tool/ToolPlate.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"

namespace match3 {

void ToolPlate::onTouchBegin(double x, double y) {
    touchSide_ = nullptr;
    if (!directional_)
        return;
    fillCurrentCellAndSideFromXY(x, y, SidesOnlyPrimary);
    touchSide_ = currentSide;
}

void ToolPlate::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellAndSideFromXY(x, y, SidesOnlyPrimary);
    // Without a remembered side, as for the removing tool or a touch that began over no side, the
    // side under the pointer is taken.
    const Side* side = touchSide_ ? touchSide_ : currentSide;
    if (!side)
        return;
    const bool removing = kestrel::GlobalKeyState::Instance().shift();
    canvas->structurePrimitives->modifyPlateType(currentRow, currentColumn, *side,
                                                 removing ? nullptr : plate_);
}

}  // namespace match3
