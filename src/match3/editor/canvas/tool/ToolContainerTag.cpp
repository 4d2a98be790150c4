/*
 * Decides at the press what a stroke does and carries that decision in drawing, which the moves
 * then obey. Both the press and the moves retag through retag(), which works on the current cell
 * and so needs it filled first. The type and tag come from the shared lut_, which Alt and the
 * digit keys change.
 */
#include "match3/editor/canvas/tool/ToolContainerTag.h"

#include "app/Device.h"
#include "display/events/KeyEvent.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ContainerLut.h"
#include "match3/level/Cell.h"
#include "match3/level/chip/ChipData.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipTemplate.h"

namespace match3 {

ToolContainerTag::~ToolContainerTag() {
    // lut_ is only a reference, so the object behind it must still exist when the tool goes.
    lut_.unlink(*this);
}

void ToolContainerTag::onTouchBegin(double x, double y) {
    if (!canvas || !canvas->cellPrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
    const ChipTemplate* chip = cell ? cell->chip() : nullptr;
    if (!chip || !isOfKind(*chip->type()))
        return;
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    if (keys.ctrlLike()) {
        canvas->cellPrimitives->editChipSnailData(currentRow, currentColumn);
        drawing = false;
    } else if (keys.alt()) {
        drawing = false;
        // A chip whose data is missing or of another class leaves the current tag alone.
        if (const auto* data = dynamic_cast<const ChipDataContainer*>(chip->data()))
            lut_.update(data->type, data->tag);
    } else {
        retag();
        drawing = true;
    }
}

void ToolContainerTag::onTouchMove(double x, double y) {
    if (!touching || !drawing || !canvas || !canvas->cellPrimitives)
        return;
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    // Checked on each move without touching drawing, so pressing Alt in mid-stroke pauses the
    // retagging and releasing it resumes.
    if (keys.ctrlLike() || keys.alt())
        return;
    fillCurrentCellFromXY(x, y);
    retag();
}

void ToolContainerTag::retag() {
    Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
    ChipTemplate* chip = cell ? cell->chip() : nullptr;
    if (!chip || !isOfKind(*chip->type()))
        return;
    // The chip hands back the data it held, and disposing of it falls to this method.
    if (ChipData* old = chip->update_data(ChipDataContainer::Make(lut_.type(), lut_.tag())))
        old->dispose();
    canvas->cellPrimitives->onChipDataModified(currentRow, currentColumn);
}

void ToolContainerTag::onKeyEvent(kestrel::KeyEvent& key) {
    if (key.keyDown())
        lut_.processKeyDown(key.keyCode());
}

}  // namespace match3
