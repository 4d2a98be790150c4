/*
 * Implements the shared life cycle of canvas objects, with a non-null canvas as the sign that an
 * object is in use.
 */
#include "match3/editor/canvas/objects/CanvasObject.h"

#include "error/Error.h"
#include "match3/editor/canvas/CanvasField.h"

namespace match3 {

const CanvasLayer& CanvasObject::layer() const {
    throw kestrel::Error("not implemented");
}

void CanvasObject::initializeObject(CanvasField& field) {
    // Asked before the canvas is stored, so a class without a layer throws while the object still
    // counts as unused.
    const CanvasLayer& joined = layer();
    canvas = &field;
    field.layerOf(joined).appendChild(this);
}

void CanvasObject::deinitialize() {
    removeFromParent();
    canvas = nullptr;
}

void CanvasObject::requireInitialized() const {
    if (!canvas)
        throw kestrel::Error("dispose of a canvas object that is not in use");
}

kestrel::DisplayObjectRef CanvasObject::createSymbol(const std::string& name) const {
    kestrel::DisplayCollection* collection = canvas ? canvas->resources.display : nullptr;
    return collection ? collection->create(name) : kestrel::DisplayObjectRef();
}

void CanvasObject::DestroyView(kestrel::DisplayObjectRef& view) {
    // A view already disposed elsewhere is not disposed again, but its reference is still dropped.
    if (view && !view->disposed())
        view->dispose();
    view.reset();
}

}  // namespace match3
