/*
 * Shows a border's plate as one picture chosen by the kind's id. Make prepares a pooled view and
 * calls reload, which can run again on a view in use to swap the plate. The picture belongs to the
 * view and is disposed before a new one is made or the view goes back to its list.
 */
#include "match3/editor/canvas/objects/CanvasPlate.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/plate/PlateType.h"
#include "math/Transform2D.h"

namespace match3 {

static constexpr double CanvasPlateScale = 50.0 / 114.0;

CanvasObject::Pool<CanvasPlate>& CanvasPlate::Cache() {
    static Pool<CanvasPlate>* pool = new Pool<CanvasPlate>();
    return *pool;
}

size_t CanvasPlate::CachedCount() {
    return Cache().size();
}

const CanvasLayer& CanvasPlate::layer() const {
    return CanvasLayer::Plate;
}

std::string CanvasPlate::PictureName(const PlateTemplate& plate) {
    if (!plate.type)
        return {};
    const std::string& id = plate.type->id();
    if (id == "blocker")
        return "GameField.PlateBlocker";
    if (id == "triple_blocker")
        return "GameField.TripleBlocker_" + std::to_string(plate.type->level() + 1);
    if (id == "solid")
        return "Editor.PlateSolid";
    return {};
}

kestrel::DisplayRef<CanvasPlate> CanvasPlate::Make(CanvasField& field, PlateTemplate& plate,
                                                   uint32_t flags) {
    kestrel::DisplayRef<CanvasPlate> view = Cache().take();
    view->initializeObject(field);
    // Scale and alpha are set at every Make because a pooled view keeps its old ones: one last
    // used as Transparent would otherwise stay at 0.5.
    view->transform().setUniformScale(CanvasPlateScale);
    view->setAlpha((flags & Transparent) != 0 ? 0.5 : 1);
    view->reload(plate);
    return view;
}

void CanvasPlate::reload(PlateTemplate& shown) {
    plate = &shown;
    // Dropped before the early return, so a plate without a picture does not keep showing the
    // previous one.
    dropPicture();
    const std::string name = PictureName(shown);
    // Reads the canvas unchecked, so reload needs a view that has been initialised and not
    // disposed since.
    if (name.empty() || !canvas->resources.display)
        return;
    picture = canvas->resources.display->create(name);
    prependChild(picture.get());
}

void CanvasPlate::dropPicture() {
    if (!picture)
        return;
    picture->dispose();
    picture = nullptr;
}

void CanvasPlate::deinitialize() {
    dropPicture();
    plate = nullptr;
    CanvasObject::deinitialize();
}

void CanvasPlate::dispose() {
    requireInitialized();
    deinitialize();
    Cache().give(*this);
}

}  // namespace match3
