/*
 * Turns a vertex's corner record, or the field's automatic answer where there is none, into a mask
 * from 0 to 15, and the mask into a stamp borrowed from the field's resources. Make sets row and
 * column before it calls reload, which needs them for the automatic answer. Drawing uses what the
 * last reload left, so a changed record shows after another reload.
 */
#include "match3/editor/canvas/objects/CanvasCorner.h"

#include "display/render/Render2D.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/editor/context/EditorConstants.h"
#include "match3/level/CellCorner.h"

namespace match3 {

static constexpr double CanvasCornerCellSize = 50.0;
// The mask whose symbol is the invalid one and which conflicts both ways.
static constexpr int32_t CanvasCornerAllBits = 15;

CanvasObject::Pool<CanvasCorner>& CanvasCorner::Cache() {
    static Pool<CanvasCorner>* pool = new Pool<CanvasCorner>();
    return *pool;
}

size_t CanvasCorner::CachedCount() {
    return Cache().size();
}

const CanvasLayer& CanvasCorner::layer() const {
    return CanvasLayer::DiagGravity;
}

kestrel::DisplayRef<CanvasCorner> CanvasCorner::Make(CanvasField& field, int32_t row,
                                                     int32_t column, CellCorner* record) {
    kestrel::DisplayRef<CanvasCorner> object = Cache().take();
    object->column = column;
    object->row = row;
    object->initializeObject(field);
    object->transform().setPosition(column * CanvasCornerCellSize, row * CanvasCornerCellSize);
    object->transform().setUniformScale(EditorConstants::ArrowsScale);
    object->reload(record);
    return object;
}

void CanvasCorner::reload(CellCorner* record) {
    corner = record;
    symbol = nullptr;
    mask = 0;
    const CanvasResources& resources = canvas->resources;
    if (!record || record->gravity == CellCorner::GRAVITY_AUTO) {
        mask = static_cast<int32_t>(canvas->resolveAutoDiagonal(row, column));
        autoresolve = true;
    } else if (record->gravity == CellCorner::GRAVITY_NONE) {
        symbol = resources.diagBlocked.get();
        autoresolve = false;
    } else {
        // Any other number outside 1 to 15 becomes 15, which keeps the table index in range and
        // also sets conflicting below.
        const int32_t value = record->gravity;
        mask = value > 0 && value <= CanvasCornerAllBits ? value : CanvasCornerAllBits;
        autoresolve = false;
    }
    if (mask != 0)
        symbol = resources.diagGravitySymbols[static_cast<size_t>(mask)].get();
    // Bits 1 and 8 conflict, and so do 2 and 4: mask 11 holds both 1 and 8, mask 3 holds neither
    // pair.
    conflicting = (mask & 9) == 9 || (mask & 6) == 6;
}

void CanvasCorner::doOwnRender(kestrel::Render2D& render) {
    if (autoresolve && !conflicting)
        render.pushColor(0, 1, 1, 1, 1);
    else
        render.pushColor(1, 1, 1, 1, 1);
    if (symbol)
        symbol->render(render);
    render.popColor();
}

void CanvasCorner::dispose() {
    requireInitialized();
    deinitialize();
    // The record and the stamp belong to others, so an object waiting in the pool must not keep
    // pointing at them.
    corner = nullptr;
    symbol = nullptr;
    Cache().give(*this);
}

}  // namespace match3
