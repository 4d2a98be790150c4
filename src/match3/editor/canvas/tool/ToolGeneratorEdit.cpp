/*
 * Picks one action at the touch's start and carries it through the moves in placing_, erasing_ and
 * fixedSide_. Copying and pasting go through the shared clipboard, other edits through the
 * structure primitives.
 */
#include "match3/editor/canvas/tool/ToolGeneratorEdit.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"
#include "match3/editor/canvas/tool/ToolGeneratorCopyMixin.h"

namespace match3 {

void ToolGeneratorEdit::onTouchBegin(double x, double y) {
    // Reset before any return, so a touch that starts on no side can't continue the previous
    // stroke.
    placing_ = false;
    erasing_ = false;
    fixedSide_ = nullptr;
    if (!canvas || !canvas->structurePrimitives)
        return;
    fillCurrentCellAndSideFromXY(x, y, SidesOnlyPrimary);
    if (!currentSide)
        return;
    const kestrel::GlobalKeyState& keys = kestrel::GlobalKeyState::Instance();
    // Alt is tested before Shift, so both together copy. Neither flag is set, and the moves then
    // do nothing.
    if (keys.alt()) {
        ToolGeneratorCopyMixin::Instance().tryCopyGenerator(*canvas, currentRow, currentColumn,
                                                            *currentSide);
    } else if (keys.shift()) {
        erasing_ = true;
    } else if (canvas->structurePrimitives->addOrEditGenerator(currentRow, currentColumn,
                                                               *currentSide)) {
        placing_ = true;
        // Set together with placing_, which is why the moves can dereference it without a check.
        fixedSide_ = currentSide;
    }
}

void ToolGeneratorEdit::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->structurePrimitives)
        return;
    if (placing_) {
        fillCurrentCellFromXY(x, y);
        // A touch begun with Shift never gets here, so Shift pressed during placing can mean
        // pasting.
        if (kestrel::GlobalKeyState::Instance().shift())
            ToolGeneratorCopyMixin::Instance().tryPasteGenerator(*canvas, currentRow, currentColumn,
                                                                 *fixedSide_);
        else
            ToolGeneratorCopyMixin::PutGenerator(*canvas, currentRow, currentColumn, *fixedSide_);
    } else if (erasing_) {
        // Erasing looks up the side anew on each move, while placing keeps the first one.
        fillCurrentCellAndSideFromXY(x, y, SidesOnlyPrimary);
        if (currentSide)
            canvas->structurePrimitives->removeGeneratorAt(currentRow, currentColumn, *currentSide);
    }
}

}  // namespace match3
