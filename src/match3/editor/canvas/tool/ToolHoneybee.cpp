/*
 * Switches placed honey between its plain kind and the kind with a bee. onTouchBegin sets painting
 * from the first cell, and onTouchMove applies that choice to each cell, picking the registry's
 * cover for the level the present honey has.
 */
#include "match3/editor/canvas/tool/ToolHoneybee.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/cover/CoverTypeBlocker.h"

namespace match3 {

void ToolHoneybee::onTouchBegin(double x, double y) {
    if (!canvas)
        return;
    fillCurrentCellFromXY(x, y);
    const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
    if (!cell)
        return;
    const CoverTemplate* honey = cell->covers.find(CoverLayer::Honey);
    // An empty honey layer gives true, so a stroke that adds bees can begin beside the honey.
    painting = !(honey && honey->type->id() == CoverType::ID_HONEYBEE);
}

void ToolHoneybee::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    fillCurrentCellFromXY(x, y);
    const Cell* cell = canvas->getCellAtIfExist(currentRow, currentColumn);
    const CoverTemplate* honey = cell ? cell->covers.find(CoverLayer::Honey) : nullptr;
    if (!honey)
        return;
    // Only the honey kinds share the honey layer, both levelled blockers.
    const int32_t level = static_cast<const CoverTypeBlocker*>(honey->type)->level();
    const std::string& id = honey->type->id();
    // Each branch also tests the present kind, so further moves within a cell change nothing.
    // Level 3 honey becomes HoneyBee(3) in a painting stroke and Honey(3) again in a removing one.
    if (painting && id == CoverType::ID_HONEY)
        canvas->cellPrimitives->modifyCover(currentRow, currentColumn,
                                            &CoverRegistry::HoneyBee(level));
    else if (!painting && id == CoverType::ID_HONEYBEE)
        canvas->cellPrimitives->modifyCover(currentRow, currentColumn,
                                            &CoverRegistry::Honey(level));
}

}  // namespace match3
