/*
 * Replaces the clicked snake piece's cover with the type that differs from it only in its stripe
 * count. ClickStripe is static and takes the cell and canvas from its caller, so it works without
 * a tool instance; onTouchBegin only finds the cell under the press and passes it on.
 */
#include "match3/editor/canvas/tool/ToolCoverSnakeStripes.h"

#include <algorithm>

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTemplateSet.h"
#include "match3/level/cover/CoverTypeSnake.h"

namespace match3 {

void ToolCoverSnakeStripes::ClickStripe(const Cell* cell, int32_t row, int32_t column,
                                        CanvasField& canvas) {
    const CoverTemplate* cover = cell ? cell->covers.find(CoverLayer::Snake) : nullptr;
    const auto* piece = cover ? dynamic_cast<const CoverTypeSnake*>(cover->type) : nullptr;
    if (!piece || !canvas.cellPrimitives)
        return;
    const int32_t step = kestrel::GlobalKeyState::Instance().shift() ? -1 : 1;
    // The clamp makes a click at either limit change nothing: a piece with 2 stripes steps to 3,
    // is clamped back to 2 and returns below without an edit.
    const int32_t stripes =
        std::clamp(piece->stripes() + step, CoverTypeSnake::STRIPES_0, CoverTypeSnake::STRIPES_2);
    if (stripes == piece->stripes())
        return;
    canvas.cellPrimitives->modifyCover(
        row, column,
        &CoverTypeSnake::Get(piece->type(), piece->mirror(), piece->flip(), piece->direction(),
                             stripes));
}

void ToolCoverSnakeStripes::onTouchBegin(double x, double y) {
    if (!canvas)
        return;
    fillCurrentCellFromXY(x, y);
    ClickStripe(canvas->getCellAtIfExist(currentRow, currentColumn), currentRow, currentColumn,
                *canvas);
}

}  // namespace match3
