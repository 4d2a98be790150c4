/*
 * Shows, for one cell, which kinds of content it has, by switching named children of a marker
 * symbol on or off. The marks are read once, in Make, so a view doesn't follow later changes of
 * its cell. Views are pooled: dispose destroys the marker, and the next Make creates a fresh one.
 */
#include "match3/editor/canvas/objects/CanvasModifyView.h"

#include <utility>

#include "display/atlas/DisplayTemplate.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/level/Cell.h"

namespace match3 {

CanvasObject::Pool<CanvasModifyView>& CanvasModifyView::Cache() {
    static Pool<CanvasModifyView>* pool = new Pool<CanvasModifyView>();
    return *pool;
}

size_t CanvasModifyView::CachedCount() {
    return Cache().size();
}

const CanvasLayer& CanvasModifyView::layer() const {
    return CanvasLayer::ModifyMarker;
}

// A subchip has no mark of its own and counts as a tile.
CanvasModifyView::Marks CanvasModifyView::MarksOf(const Cell& cell) {
    return {cell.chip() != nullptr, cell.covers.hasAny(),
            cell.tiles.hasAny() || cell.subchip() != nullptr};
}

kestrel::DisplayRef<CanvasModifyView> CanvasModifyView::Make(CanvasField& field, Cell& cell) {
    kestrel::DisplayRef<CanvasModifyView> object = Cache().take();
    object->waveCell = &cell;
    object->initializeObject(field);
    if (const kestrel::DisplayTemplatePtr& marker = field.resources.modifyView)
        object->view = marker->createInstance();
    // Without a marker template the object is still returned, initialised but with nothing to
    // draw.
    if (!object->view)
        return object;
    object->appendChild(object->view.get());
    const Marks marks = MarksOf(cell);
    // The "cell" child is hidden whatever the cell holds, and a name the symbol lacks is skipped.
    for (auto [name, shown] : {std::pair{"cell", false}, std::pair{"chip", marks.chip},
                               std::pair{"cover", marks.cover}, std::pair{"tile", marks.tile}})
        if (kestrel::DisplayObject* child = object->view->findChildByName(name))
            child->setVisible(shown);
    return object;
}

void CanvasModifyView::deinitialize() {
    DestroyView(view);
    CanvasObject::deinitialize();
}

void CanvasModifyView::dispose() {
    requireInitialized();
    deinitialize();
    // deinitialize leaves the cell pointer alone, so it is dropped here, before the pool takes the
    // object.
    waveCell = nullptr;
    Cache().give(*this);
}

}  // namespace match3
