/*
 * Replaces the chip under the pointer with a fishy one on each move, deriving it from the present
 * chip where that is possible.
 */
#include "match3/editor/canvas/tool/ToolFishyficate.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/Color.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundane.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"

namespace match3 {

void ToolFishyficate::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    fillCurrentCellFromXY(x, y);
    const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
    // A missing cell, a cell without chip and a chip outside ChipMundane all give null here, and
    // are treated alike: Shift skips them, painting uses the colourless chip.
    const auto* mundane =
        cell && cell->chip() ? dynamic_cast<const ChipMundane*>(cell->chip()->type()) : nullptr;
    if (kestrel::GlobalKeyState::Instance().shift()) {
        if (mundane)
            primitives.resetChip(currentRow, currentColumn);
        return;
    }
    // A null from MutateFrom takes the same fallback, so modifyChipType gets a real type here.
    const ChipType* fishy = mundane ? ChipRegistry::Fishy().MutateFrom(mundane) : nullptr;
    primitives.modifyChipType(currentRow, currentColumn,
                              fishy ? fishy : &ChipRegistry::Fishy().Normal(Color::Colorless));
}

}  // namespace match3
