/*
 * Turns each move of a touch into one of three edits on the cell under the pointer: erase
 * everything, erase one layer, or paint. The null kind is handled first because the Shift branch
 * reads kind_.
 */
#include "match3/editor/canvas/tool/ToolCover.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"

namespace match3 {

void ToolCover::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    fillCurrentCellFromXY(x, y);
    const int32_t row = currentRow;
    const int32_t column = currentColumn;
    if (!kind_) {
        primitives.modifyCover(row, column, nullptr);
        if (clearChip_)
            primitives.resetChip(row, column);
        return;
    }
    if (kestrel::GlobalKeyState::Instance().shift()) {
        const Cell* cell = canvas->getCellAtIfExist(row, column);
        const CoverTemplate* present = cell ? cell->covers.find(kind_->getLayer()) : nullptr;
        // Kinds are compared by address, so a different kind on the same layer stays, and so does
        // the chip under it.
        if (!present || present->type != kind_)
            return;
        primitives.eraseCoverOnLayer(row, column, kind_->getLayer());
        if (clearChip_)
            primitives.resetChip(row, column);
        return;
    }
    // Painting takes the chip away with a null type, whereas the erasing branches use resetChip.
    if (clearChip_)
        primitives.modifyChipType(row, column, nullptr);
    primitives.modifyCover(row, column, kind_);
}

}  // namespace match3
