/*
 * Sets the honey under the pointer to the tool's level on each move, after looking up the honey
 * layer to choose between the plain kind and the one with a bee.
 */
#include "match3/editor/canvas/tool/ToolHoney.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/cover/CoverTypeBlocker.h"

namespace match3 {

void ToolHoney::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    fillCurrentCellFromXY(x, y);
    const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
    const CoverTemplate* honey = cell ? cell->covers.find(CoverLayer::Honey) : nullptr;
    const bool bee = honey && honey->type->id() == CoverType::ID_HONEYBEE;
    if (kestrel::GlobalKeyState::Instance().shift()) {
        // Leaving here also skips the chip reset, so a cell without plain honey keeps its chip
        // even with clearChip_ set.
        if (!honey || honey->type->id() != CoverType::ID_HONEY)
            return;
        primitives.eraseCoverOnLayer(currentRow, currentColumn, CoverLayer::Honey);
        if (clearChip_)
            primitives.resetChip(currentRow, currentColumn);
        return;
    }
    // With level_ at 4, a level 2 honey with a bee becomes HoneyBee(4), while a cell without honey
    // gets Honey(4).
    primitives.modifyCover(currentRow, currentColumn,
                           bee ? &CoverRegistry::HoneyBee(level_) : &CoverRegistry::Honey(level_));
}

}  // namespace match3
