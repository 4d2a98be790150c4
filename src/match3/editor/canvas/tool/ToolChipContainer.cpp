/*
 * Applies one of four actions to the cell under the pointer, chosen by the modifier keys held at
 * that move. Container data travels both ways: Alt takes it from a chip into lut(), and painting
 * takes it from the old chip or else from lut(). Subclasses supply the kind test, the painted chip
 * and the lut.
 */
#include "match3/editor/canvas/tool/ToolChipContainer.h"

#include "app/Device.h"
#include "display/events/KeyEvent.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ContainerLut.h"
#include "match3/level/Cell.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipTemplate.h"

namespace match3 {

void ToolChipContainer::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    fillCurrentCellFromXY(x, y);
    const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
    const ChipTemplate* chip = cell ? cell->chip() : nullptr;
    const auto* data = chip ? dynamic_cast<const ChipDataContainer*>(chip->data()) : nullptr;
    if (keys.shift()) {
        if (chip && isOfKind(*chip->type()))
            primitives.resetChip(currentRow, currentColumn);
        return;
    }
    if (keys.alt()) {
        if (data)
            lut().update(data->type, data->tag);
        return;
    }
    if (keys.ctrlLike()) {
        primitives.editChipSnailData(currentRow, currentColumn);
        return;
    }
    const ChipType& painted = paintedKind();
    // A chip of the painted kind that lacks container data goes on, to be given the current tag.
    if (chip && data && chip->type() == &painted)
        return;
    // The old data is cloned so that the new chip does not share an object with the chip it
    // replaces.
    ChipDataContainer* contents =
        data ? data->clone() : ChipDataContainer::Make(lut().type(), lut().tag());
    primitives.modifyChipType(currentRow, currentColumn, &painted, contents);
}

void ToolChipContainer::onKeyEvent(kestrel::KeyEvent& key) {
    if (key.keyDown())
        lut().processKeyDown(key.keyCode());
}

}  // namespace match3
