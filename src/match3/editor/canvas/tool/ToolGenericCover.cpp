/*
 * Paints and erases cover pieces that span several cells but are stored at one anchor cell, with
 * bounds_ giving their reach around it. Each move goes to erase() or draw() and then ends the
 * first contact. draw() changes the kind of a piece under the pointer or places a new one. The
 * searches use the bounds of kind_ for every piece on the layer.
 */
#include "match3/editor/canvas/tool/ToolGenericCover.h"

#include "app/Device.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"

namespace match3 {

ToolGenericCover::ToolGenericCover(const CoverType& kind, bool clearChip)
    : kind_(kind), clearChip_(clearChip), layer_(kind.getLayer()) {
    kind.getBounds(bounds_);
}

void ToolGenericCover::onTouchBegin(double, double) {
    firstContact = true;
}

void ToolGenericCover::onTouchMove(double x, double y) {
    if (!touching || !canvas || !canvas->cellPrimitives)
        return;
    if (kestrel::GlobalKeyState::Instance().shift()) {
        fillCurrentCellFromXY(x, y);
        erase();
    } else {
        draw(x, y);
    }
    firstContact = false;
}

void ToolGenericCover::erase() {
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    const int32_t row = currentRow;
    const int32_t column = currentColumn;
    // A piece covers its anchor row - top to + bottom, so the anchors reaching this cell lie at
    // row - bottom to row + top. With top 0 and bottom 1, row 5 is covered from anchors on rows 4
    // and 5.
    for (int32_t dr = -bounds_.bottom; dr <= bounds_.top; ++dr) {
        for (int32_t dc = -bounds_.right; dc <= bounds_.left; ++dc) {
            const Cell* cell = canvas->getCellAtIfExist(row + dr, column + dc);
            if (!cell || !cell->covers.find(layer_))
                continue;
            primitives.eraseCoverOnLayer(row + dr, column + dc, layer_);
            if (clearChip_)
                primitives.resetChipWithinCoverBounds(row + dr, column + dc, kind_);
        }
    }
}

void ToolGenericCover::draw(double x, double y) {
    CanvasCellPrimitives& primitives = *canvas->cellPrimitives;
    fillCurrentCellFromXY(x, y);
    for (int32_t dr = -bounds_.bottom; dr <= bounds_.top; ++dr) {
        for (int32_t dc = -bounds_.right; dc <= bounds_.left; ++dc) {
            const Cell* cell = canvas->getCellAtIfExist(currentRow + dr, currentColumn + dc);
            const CoverTemplate* piece = cell ? cell->covers.find(layer_) : nullptr;
            if (piece && piece->type != &kind_) {
                // Changed at the piece's own anchor, found before the pointer is recentred, so the
                // piece doesn't shift.
                primitives.modifyCover(currentRow + dr, currentColumn + dc, &kind_);
                return;
            }
        }
    }
    // Overwrites the current cell with the anchor for the new piece, so row and column must be
    // read after it.
    fillCurrentCellFromXYAndBounds(x, y, bounds_);
    const int32_t row = currentRow;
    const int32_t column = currentColumn;
    // The whole footprint is checked before anything is erased, so a refused placement changes
    // nothing.
    for (int32_t r = row - bounds_.top; r <= row + bounds_.bottom; ++r)
        for (int32_t c = column - bounds_.left; c <= column + bounds_.right; ++c)
            if (!canvas->getLevelCellAtIfExist(r, c))
                return;
    // Equal footprints overlap when their anchors differ by at most these spans. With top 0 and
    // bottom 1, height is 1: anchors on rows 4 and 5 share row 5, those on 4 and 6 share none.
    const int32_t height = bounds_.top + bounds_.bottom;
    const int32_t width = bounds_.left + bounds_.right;
    for (int32_t dr = -height; dr <= height; ++dr) {
        for (int32_t dc = -width; dc <= width; ++dc) {
            const Cell* cell = canvas->getCellAtIfExist(row + dr, column + dc);
            const CoverTemplate* piece = cell ? cell->covers.find(layer_) : nullptr;
            if (!piece)
                continue;
            // Also keeps a drag from replacing the piece it has just placed.
            if (!firstContact)
                return;
            // The type is fetched before the erase, after which piece may no longer be valid.
            const CoverType& old = *piece->type;
            primitives.eraseCoverOnLayer(row + dr, column + dc, layer_);
            if (clearChip_)
                primitives.resetChipWithinCoverBounds(row + dr, column + dc, old);
        }
    }
    primitives.modifyCover(row, column, &kind_);
    if (clearChip_)
        for (int32_t r = row - bounds_.top; r <= row + bounds_.bottom; ++r)
            for (int32_t c = column - bounds_.left; c <= column + bounds_.right; ++c)
                primitives.modifyChipType(r, c, nullptr);
}

}  // namespace match3
