/*
 * Looks up the frog under the pointer on each move of a touch, then resets, replaces or recolours
 * it according to Shift and the tool's own level and colour.
 */
#include "match3/editor/canvas/tool/ToolChipFrog.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/Color.h"
#include "match3/level/chip/ChipFrog.h"
#include "match3/level/chip/ChipTemplate.h"

namespace match3 {

void ToolChipFrog::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    fillCurrentCellFromXY(x, y);
    const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
    const auto* frog =
        cell && cell->chip() ? dynamic_cast<const ChipFrog*>(cell->chip()->type()) : nullptr;
    // The defaults overwrite the previous cell's result, so its colour can't leak into a cell
    // without a frog.
    foundLevel_ = frog ? frog->level() : -1;
    foundTrait_ = frog ? frog->trait() : 0;
    foundColor_ = frog ? &frog->color() : nullptr;
    if (kestrel::GlobalKeyState::Instance().shift()) {
        if (frog)
            primitives.resetChip(currentRow, currentColumn);
        return;
    }
    // A tool of trait 1 and level 2 over a red level 4 frog leaves a red frog of trait 1 and level
    // 2.
    if (level_ >= 0) {
        primitives.modifyChipType(
            currentRow, currentColumn,
            &ChipFrog::Get(foundColor_ ? *foundColor_ : Color::Colorless, trait_, level_));
    } else if (frog && color_) {
        primitives.modifyChipType(currentRow, currentColumn,
                                  &ChipFrog::Get(*color_, foundTrait_, foundLevel_));
    }
}

}  // namespace match3
