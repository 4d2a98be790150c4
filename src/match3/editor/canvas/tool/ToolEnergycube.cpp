/*
 * Fixes on the first effective move of a touch whether the stroke erases or paints, then edits the
 * cell under the pointer on each move. The choice lives in erasing and is guarded by captured,
 * which onTouchBegin must reset so that the next stroke decides afresh.
 */
#include "match3/editor/canvas/tool/ToolEnergycube.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/CellMutator.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipTemplate.h"

namespace match3 {

void ToolEnergycube::onTouchBegin(double, double) {
    captured = false;
}

void ToolEnergycube::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    fillCurrentCellFromXY(x, y);
    const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
    if (canvas->getSelectedWave()) {
        if (!captured)
            erasing = cell && cell->mutator == &CellMutator::XEnergycube;
        captured = true;
        // Shift is read on each move and leaves erasing alone, so letting go of it mid-stroke
        // brings back the captured choice.
        const bool remove = kestrel::GlobalKeyState::Instance().shift() || erasing;
        primitives.modifyChipMutator(currentRow, currentColumn,
                                     remove ? nullptr : &CellMutator::XEnergycube);
        return;
    }
    const SubchipType& cube = SubchipRegistry::Energycube();
    // Types are compared by address, so this relies on the cell's subchip pointing at the
    // registry's own object.
    if (!captured)
        erasing = cell && cell->subchip() && cell->subchip()->type() == &cube;
    captured = true;
    primitives.modifySubchipType(currentRow, currentColumn, erasing ? nullptr : &cube);
}

}  // namespace match3
