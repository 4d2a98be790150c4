#include "match3/editor/canvas/objects/CanvasTag.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/level/CellTagging.h"

namespace match3 {

CanvasObject::Pool<CanvasTag>& CanvasTag::Cache() {
    static Pool<CanvasTag>* pool = new Pool<CanvasTag>();
    return *pool;
}

size_t CanvasTag::CachedCount() {
    return Cache().size();
}

const CanvasLayer& CanvasTag::layer() const {
    return CanvasLayer::Cover;
}

kestrel::DisplayRef<CanvasTag> CanvasTag::Make(CanvasField& field, const CellTagging* tagging) {
    kestrel::DisplayRef<CanvasTag> view = Cache().take();
    view->initializeObject(field);
    view->tagging = tagging;
    if (tagging && field.resources.display) {
        view->picture =
            field.resources.display->create(tagging->bit ? "Editor.TagSet" : "Editor.TagUnset");
        view->appendChild(view->picture.get());
    }
    return view;
}

void CanvasTag::deinitialize() {
    // The picture was made from this widget's resources for its device, which may go before
    // another widget's field takes the view from its free list.
    if (picture) {
        picture->dispose();
        picture = nullptr;
    }
    tagging = nullptr;
    CanvasObject::deinitialize();
}

void CanvasTag::dispose() {
    requireInitialized();
    deinitialize();
    Cache().give(*this);
}

}  // namespace match3
