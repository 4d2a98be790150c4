/*
 * Shows one cell border as a pooled view with an optional gravity arrow and an optional plate.
 * Make takes an idle view, sets its place and turn, and then calls reload, which chooses between
 * the wave's and the level's plate and decides on the arrow. The plate view copies this view's
 * transform instead of being its child, so the transform has to be set before reload runs. dispose
 * tears both down and returns the view to the pool.
 */
#include "match3/editor/canvas/objects/CanvasBorder.h"

#include <numbers>

#include "display/atlas/DisplayTemplate.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/editor/canvas/objects/CanvasPlate.h"
#include "match3/level/CellBorder.h"
#include "match3/level/Side.h"
#include "match3/level/plate/PlateTemplate.h"
#include "math/Transform2D.h"

namespace match3 {

static constexpr double CanvasBorderCellSize = 50.0;

CanvasObject::Pool<CanvasBorder>& CanvasBorder::Cache() {
    static Pool<CanvasBorder>* pool = new Pool<CanvasBorder>();
    return *pool;
}

size_t CanvasBorder::CachedCount() {
    return Cache().size();
}

const CanvasLayer& CanvasBorder::layer() const {
    return CanvasLayer::Gravity;
}

const Side& CanvasBorder::side() const {
    return vertical ? Side::Left : Side::Top;
}

kestrel::DisplayRef<CanvasBorder> CanvasBorder::Make(CanvasField& field, int32_t row,
                                                     int32_t column, bool vertical,
                                                     CellBorder* border, CellBorder* waveBorder) {
    kestrel::DisplayRef<CanvasBorder> object = Cache().take();
    object->vertical = vertical;
    object->column = column;
    object->row = row;
    object->initializeObject(field);
    kestrel::Transform2D& t = object->transform();
    if (vertical) {
        // For row 2, column 3 a vertical border stands at (150, 125), the middle of the cell's
        // left edge, and a horizontal one at (175, 100), the middle of its top edge.
        t.setPosition(column * CanvasBorderCellSize, (row + 0.5) * CanvasBorderCellSize);
        t.setRotation(0);
    } else {
        t.setPosition((column + 0.5) * CanvasBorderCellSize, row * CanvasBorderCellSize);
        t.setRotation(std::numbers::pi / 2);
    }
    object->reload(border, waveBorder);
    return object;
}

void CanvasBorder::reload(CellBorder* border, CellBorder* waveBorder) {
    dropPlate();
    DestroyView(arrow);
    PlateTemplate* chosen = nullptr;
    uint32_t flags = 0;
    // A wave plate wins outright. The level's plate is used only when no wave is selected or the
    // level is shown with it.
    if (waveBorder && waveBorder->plate()) {
        chosen = waveBorder->plate();
    } else if (border && (canvas->showLevel || !canvas->currentWave)) {
        chosen = border->plate();
        flags = canvas->currentWave ? CanvasPlate::Transparent : 0;
    }
    if (chosen) {
        plate = CanvasPlate::Make(*canvas, *chosen, flags);
        kestrel::Transform2D& t = plate->transform();
        t.setPosition(transform().x(), transform().y());
        t.setRotation(transform().rotation());
    }
    // Unlike the plate, the arrow ignores showLevel and the wave's record, so it stays when a
    // selected wave hides the level.
    const bool shown = border ? border->gravity != CellBorder::GRAVITY_NONE : !vertical;
    if (!shown || !canvas->resources.gravityArrow)
        return;
    arrow = canvas->resources.gravityArrow->createInstance();
    if (!arrow)
        return;
    arrow->transform().setScaleX(border && border->gravity != CellBorder::GRAVITY_DOWN ? -1 : 1);
    appendChild(arrow.get());
}

void CanvasBorder::dropPlate() {
    if (!plate)
        return;
    plate->dispose();
    plate = nullptr;
}

void CanvasBorder::deinitialize() {
    dropPlate();
    DestroyView(arrow);
    CanvasObject::deinitialize();
}

// Teardown comes before give, so an idle view in the pool holds neither plate nor arrow.
void CanvasBorder::dispose() {
    requireInitialized();
    deinitialize();
    Cache().give(*this);
}

}  // namespace match3
