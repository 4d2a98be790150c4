/*
 * Paints drills along a stroke, replacing whatever drills stand in the way of the new one's two
 * cells. The kind comes from the subclass through getDrillCover and the count from the shared
 * ToolDrillCount::Count. Each successful findDrillAt overwrites foundRow and foundColumn, so its
 * result has to be used before the next search.
 */
#include "match3/editor/canvas/tool/ToolDrill.h"

#include "app/Device.h"
#include "display/events/KeyEvent.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/tool/ToolDrillCount.h"
#include "match3/editor/canvas/tool/ToolIconDrill.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeDrill.h"

namespace match3 {

ToolDrill::~ToolDrill() {
    // The derived part is already destroyed here, so an icon left linked could no longer ask for
    // iconColor or iconSide.
    ToolIconDrill::Unlink(*this);
}

kestrel::DisplayRef<ToolIconDrill> ToolDrill::getIcon(const CanvasResources& resources) const {
    return kestrel::DisplayObject::Make<ToolIconDrill>(resources, *this);
}

void ToolDrill::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    fillCurrentCellFromXY(x, y);
    const int32_t row = currentRow;
    const int32_t column = currentColumn;
    if (kestrel::GlobalKeyState::Instance().shift()) {
        if (findDrillAt(row, column))
            eraseDrillAt(foundRow, foundColumn);
        return;
    }
    const CoverTypeDrill& kind = getDrillCover();
    const int32_t count = ToolDrillCount::Count;
    if (findDrillAt(row, column)) {
        const CoverTemplate* drill = getDrillAt(foundRow, foundColumn);
        const CoverDataDrill* data = getDrillDataAt(foundRow, foundColumn);
        // Without this exit, further moves inside the cell would erase and place the drill again,
        // and one with priority 1 of 3 would come back as 4.
        if (foundRow == row && foundColumn == column && drill->type == &kind && data &&
            data->count == count)
            return;
        eraseDrillAt(foundRow, foundColumn);
    }
    const int32_t facedRow = row + kind.side().offsetRow;
    const int32_t facedColumn = column + kind.side().offsetColumn;
    // The faced cell may hold an anchor itself or be reached by a drill from another neighbour;
    // the search handles both.
    if (findDrillAt(facedRow, facedColumn))
        eraseDrillAt(foundRow, foundColumn);
    // Where no drill can be put (no cell, no wave selected), the faced cell keeps its chip:
    // taking it would leave that cell empty for nothing.
    if (!canvas->getSelectedWave() && !canvas->getLevelCellAtIfExist(row, column))
        return;
    // The priority is taken after the erasing, so the drills just removed no longer count.
    CoverDataDrill* data = CoverDataDrill::Make(count, nextPriority(kind.color()));
    primitives.modifyChipType(row, column, nullptr);
    primitives.modifyChipType(facedRow, facedColumn, nullptr);
    primitives.modifyCover(row, column, &kind, data);
}

void ToolDrill::onKeyEvent(kestrel::KeyEvent& key) {
    if (key.keyDown())
        ToolDrillCount::OnKeyDown(key.keyCode());
}

}  // namespace match3
