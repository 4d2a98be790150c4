/*
 * Sets or removes a magnet on each move of a held touch, using the cell and the side under the
 * pointer.
 */
#include "match3/editor/canvas/tool/ToolCoverMagnet.h"

#include "app/Device.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolPieceCells.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeMagnet.h"

namespace match3 {

void ToolCoverMagnet::onTouchMove(double x, double y) {
    CanvasCellPrimitives* edit = ToolPieceCells::Edit(canvas);
    if (!touching || !edit)
        return;
    // Sets both the current cell and currentSide, which is dereferenced below when the magnet is
    // placed.
    fillCurrentCellAndSideFromXY(x, y, SidesOnlyPrimary);
    if (kestrel::GlobalKeyState::Instance().shift()) {
        // Keeps Shift from resetting the chips of cells that hold no magnet.
        if (ToolPieceCells::KindAt<CoverTypeMagnet>(*canvas, currentRow, currentColumn,
                                                    CoverLayer::Magnet)) {
            edit->eraseCoverOnLayer(currentRow, currentColumn, CoverLayer::Magnet);
            edit->resetChip(currentRow, currentColumn);
        }
        return;
    }
    edit->modifyChipType(currentRow, currentColumn, nullptr);
    edit->modifyCover(currentRow, currentColumn, &CoverTypeMagnet::Get(*currentSide));
}

}  // namespace match3
