/*
 * Keeps a cell's stack of cover views in step with a cover set: Make takes a pooled object, and
 * reload throws away the old views and walks the set's linked list to build new ones. Each view is
 * held twice, as a display child and in the views list, and the list is what disposal works
 * through.
 */
#include "match3/editor/canvas/objects/CanvasCover.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasCoverViews.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTemplateSet.h"

namespace match3 {

// Symbols of the game's board are authored for cells of 114 pixels; the canvas's are 50.
static constexpr double CanvasCoverChipsScale = 50.0 / 114.0;

// Never destroyed, like the cell views' list.
CanvasObject::Pool<CanvasCover>& CanvasCover::Cache() {
    static Pool<CanvasCover>* pool = new Pool<CanvasCover>();
    return *pool;
}

size_t CanvasCover::CachedCount() {
    return Cache().size();
}

const CanvasLayer& CanvasCover::layer() const {
    return CanvasLayer::Cover;
}

kestrel::DisplayRef<CanvasCover> CanvasCover::Make(CanvasField& field,
                                                   const CoverTemplateSet& covers) {
    kestrel::DisplayRef<CanvasCover> view = Cache().take();
    view->initializeObject(field);
    view->transform().setUniformScale(CanvasCoverChipsScale);
    try {
        view->reload(covers);
    } catch (...) {
        // A view that cannot be built leaves nothing behind in the layer.
        view->dispose();
        throw;
    }
    return view;
}

void CanvasCover::reload(const CoverTemplateSet& shown) {
    disposeViews();
    // The set is not copied, so it must outlive this view or its next reload.
    covers = &shown;
    for (const CoverTemplate* cover = shown.top; cover; cover = cover->next)
        createView(*cover);
}

void CanvasCover::createView(const CoverTemplate& cover) {
    kestrel::DisplayObjectRef view = CanvasCoverViews::Create(*canvas, cover);
    if (!view)
        return;
    // Each later cover goes beneath those already made, which leaves the head of the list on top.
    prependChild(view.get());
    views.push_back(std::move(view));
}

void CanvasCover::disposeViews() {
    while (!views.empty()) {
        // Disposed before the reference is dropped, since dropping it alone need not end the view.
        views.back()->dispose();
        views.pop_back();
    }
}

void CanvasCover::deinitialize() {
    disposeViews();
    covers = nullptr;
    // The base class goes last, after the children are gone.
    CanvasObject::deinitialize();
}

void CanvasCover::dispose() {
    requireInitialized();
    deinitialize();
    Cache().give(*this);
}

}  // namespace match3
