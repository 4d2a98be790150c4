/*
 * Turns each move of a touch into one edit of the receiver cover layer, with an optional chip edit
 * beside it; nothing is kept between moves, so the tool's type and flag decide the result, apart
 * from Shift.
 */
#include "match3/editor/canvas/tool/ToolReciever.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeBlocker.h"

namespace match3 {

void ToolReciever::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    fillCurrentCellFromXY(x, y);
    if (type_ == ERASE || kestrel::GlobalKeyState::Instance().shift()) {
        primitives.eraseCoverOnLayer(currentRow, currentColumn, CoverLayer::Reciever);
        if (clearChip_)
            primitives.resetChip(currentRow, currentColumn);
        return;
    }
    // An unknown type must stop here, before the chip is removed; the choice below would otherwise
    // take it for jam.
    if (type_ != ENERGYCUBE && type_ != JAM)
        return;
    if (clearChip_)
        primitives.modifyChipType(currentRow, currentColumn, nullptr);
    primitives.modifyCover(
        currentRow, currentColumn,
        type_ == ENERGYCUBE ? &CoverRegistry::RecieverEnergycube() : &CoverRegistry::RecieverJam());
}

}  // namespace match3
