/*
 * Sets or clears the chip of the cell under the pointer. Shift is read on each move, not when the
 * touch begins, so pressing or releasing it changes what the rest of the stroke does.
 */
#include "match3/editor/canvas/tool/ToolChip.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/Color.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"

namespace match3 {

void ToolChip::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    fillCurrentCellFromXY(x, y);
    if (kestrel::GlobalKeyState::Instance().shift()) {
        if (!kind_)
            return;
        const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
        if (!cell || !cell->chip() || cell->chip()->type() != kind_)
            return;
        primitives.modifyChipType(currentRow, currentColumn, nullptr);
        // Erasing the colourless normal chip itself skips the reset, which would put the same chip
        // straight back.
        if (kind_ != &ChipRegistry::Regulars().Normal(Color::Colorless))
            primitives.resetChip(currentRow, currentColumn);
        return;
    }
    primitives.modifyChipType(currentRow, currentColumn, kind_);
}

}  // namespace match3
