/*
 * Handles the gum as a pair, a tile and a cover on CoverLayer::Gum, and settles both on each move
 * so that this tool doesn't leave its cover without the tile.
 */
#include "match3/editor/canvas/tool/ToolGum.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileType.h"

namespace match3 {

void ToolGum::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    fillCurrentCellFromXY(x, y);
    const TileType& tile = TileRegistry::Gum();
    // Shift is read on each move, so it erases just while held and painting resumes after it.
    if (type_ == ERASE || kestrel::GlobalKeyState::Instance().shift()) {
        // Both erasures name the gum's own layers, so the request doesn't extend to other layers.
        primitives.eraseTileOnLayer(currentRow, currentColumn, tile.getLayer());
        primitives.eraseCoverOnLayer(currentRow, currentColumn, CoverLayer::Gum);
    } else if (type_ == TILE) {
        primitives.modifyTile(currentRow, currentColumn, &tile);
        // This turns covered gum back into the bare tile.
        primitives.eraseCoverOnLayer(currentRow, currentColumn, CoverLayer::Gum);
    } else if (type_ == COVER) {
        primitives.modifyTile(currentRow, currentColumn, &tile);
        primitives.modifyCover(currentRow, currentColumn, &CoverRegistry::Gum());
    }
}

}  // namespace match3
