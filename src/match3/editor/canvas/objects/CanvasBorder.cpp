#include "match3/editor/canvas/objects/CanvasBorder.h"

#include <numbers>

#include "display/atlas/DisplayTemplate.h"
#include "log/Logger.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/level/CellBorder.h"
#include "match3/level/Side.h"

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
    DestroyView(arrow);
    plate = nullptr;
    plateTransparent = false;
    if (waveBorder && waveBorder->plate()) {
        plate = waveBorder->plate();
    } else if (border && (canvas->showLevel || !canvas->currentWave)) {
        plate = border->plate();
        plateTransparent = canvas->currentWave != nullptr;
    }
    if (plate) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            kestrel::Log.warning("Canvas", "The canvas has no plate views yet: they are not shown");
        }
    }
    const bool shown = border ? border->gravity != CellBorder::GRAVITY_NONE : !vertical;
    if (!shown || !canvas->resources.gravityArrow)
        return;
    arrow = canvas->resources.gravityArrow->createInstance();
    if (!arrow)
        return;
    arrow->transform().setScaleX(border && border->gravity != CellBorder::GRAVITY_DOWN ? -1 : 1);
    appendChild(arrow.get());
}

void CanvasBorder::deinitialize() {
    DestroyView(arrow);
    plate = nullptr;
    CanvasObject::deinitialize();
}

void CanvasBorder::dispose() {
    requireInitialized();
    deinitialize();
    Cache().give(*this);
}

}  // namespace match3
