/*
 * Decides at the touch's start whether the drag sets or removes, then lets the moves apply that to
 * the cell under the pointer through the canvas primitives. Shift is read anew at each move and
 * overrides the decision while held. Mutators are compared by address.
 */
#include "match3/editor/canvas/tool/ToolMutator.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"

namespace match3 {

void ToolMutator::onTouchBegin(double x, double y) {
    if (!canvas)
        return;
    fillCurrentCellFromXY(x, y);
    const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
    // A position without a cell counts as lacking the mutator, so the drag paints.
    paint_ = !(cell && cell->mutator == &mutator_);
}

void ToolMutator::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives || !canvas->getSelectedWave())
        return;
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    fillCurrentCellFromXY(x, y);
    if (kestrel::GlobalKeyState::Instance().shift()) {
        primitives.modifyChipMutator(currentRow, currentColumn, nullptr);
    } else if (paint_) {
        primitives.modifyChipMutator(currentRow, currentColumn, &mutator_);
    } else {
        const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
        if (cell && cell->mutator == &mutator_)
            primitives.modifyChipMutator(currentRow, currentColumn, nullptr);
    }
}

}  // namespace match3
