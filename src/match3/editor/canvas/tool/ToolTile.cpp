/*
 * Turns each move of a held pointer into one edit of the cell under it, reading Shift afresh at
 * every move, so a single drag can switch between painting and erasing.
 */
#include "match3/editor/canvas/tool/ToolTile.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/tile/TileTemplate.h"
#include "match3/level/tile/TileType.h"

namespace match3 {

void ToolTile::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    if (kestrel::GlobalKeyState::Instance().shift()) {
        // The plain eraser has no kind to match, so with Shift held it does nothing.
        if (!kind_)
            return;
        const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
        // A missing cell counts as one without a tile.
        const TileTemplate* present = cell ? cell->tiles.find(kind_->getLayer()) : nullptr;
        // Tile kinds are single shared objects: the same kind is the same object.
        if (present && present->type == kind_)
            primitives.eraseTileOnLayer(currentRow, currentColumn, kind_->getLayer());
        return;
    }
    primitives.modifyTile(currentRow, currentColumn, kind_);
}

}  // namespace match3
