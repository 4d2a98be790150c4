/*
 * Builds and recycles the view of one fossil. Make takes a view from a pool, binds it to the field
 * and the fossil, places it on the anchor cell and hangs the turned picture under it. dispose
 * undoes this through deinitialize and returns the view to the pool, so the same object can later
 * show another fossil.
 */
#include "match3/editor/canvas/objects/CanvasFossil.h"

#include <numbers>

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/fossil/FossilType.h"
#include "math/Transform2D.h"

namespace match3 {

static constexpr double CanvasFossilScale = 50.0 / 114.0;

// Allocated once and never deleted, so no static destructor can tear the pool down while views
// still exist.
CanvasObject::Pool<CanvasFossil>& CanvasFossil::Cache() {
    static Pool<CanvasFossil>* pool = new Pool<CanvasFossil>();
    return *pool;
}

size_t CanvasFossil::CachedCount() {
    return Cache().size();
}

const CanvasLayer& CanvasFossil::layer() const {
    return CanvasLayer::Fossil;
}

std::string CanvasFossil::PictureName(const FossilTemplate& fossil) {
    return "GameField_light.Fossil_" + std::string(fossil.type ? fossil.type->id : "");
}

double CanvasFossil::PictureAngle(const FossilTemplate& fossil) {
    // A fossil without a rotation is drawn unturned; -90 degrees gives -pi/2.
    const int32_t degrees = fossil.rotation ? fossil.rotation->rotation : 0;
    return degrees * std::numbers::pi / 180;
}

kestrel::DisplayRef<CanvasFossil> CanvasFossil::Make(CanvasField& field, FossilTemplate& fossil) {
    kestrel::DisplayRef<CanvasFossil> view = Cache().take();
    view->initializeObject(field);
    view->fossil = &fossil;
    view->transform().setUniformScale(CanvasFossilScale);
    // Row 0, column 2 lands at (125, 25). The view carries the scale and place, the picture only
    // the turn, so the two don't mix.
    view->transform().setPosition((fossil.cellColumn + 0.5) * 50, (fossil.cellRow + 0.5) * 50);
    // Without a display collection the view is still made and returned, just with no picture,
    // which is why deinitialize tests for one.
    if (field.resources.display) {
        view->picture = field.resources.display->create(PictureName(fossil));
        view->picture->transform().setRotation(PictureAngle(fossil));
        view->appendChild(view->picture.get());
    }
    return view;
}

void CanvasFossil::deinitialize() {
    if (picture) {
        picture->dispose();
        picture = nullptr;
    }
    fossil = nullptr;
    CanvasObject::deinitialize();
}

void CanvasFossil::dispose() {
    requireInitialized();
    deinitialize();
    Cache().give(*this);
}

}  // namespace match3
