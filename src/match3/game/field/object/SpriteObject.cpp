/*
 * Shows a picture through one proxy view registered with the multi-view base. Make takes the
 * object from the pool, destroy forgets view and picture together, and dispose gives the object
 * back.
 */
#include "match3/game/field/object/SpriteObject.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<SpriteObject>& Pool() {
    return kestrel::FreeList<SpriteObject>::Shared();
}

}  // namespace

SpriteObject* SpriteObject::Make(kestrel::DisplayObject* view, int32_t layer) {
    SpriteObject* object = Pool().Take();
    object->initializeSpriteObject(layer, view);
    return object;
}

void SpriteObject::initializeSpriteObject(int32_t layer, kestrel::DisplayObject* object) {
    initializeBaseObject();
    view_ = ObjectViewProxy::Make(this, layer);
    displayObject_ = object;
    addView(*view_);
}

void SpriteObject::setLayer(int32_t layer) {
    view_->setSortLayer(layer);
}

void SpriteObject::render(ObjectViewProxy&, GameField*, kestrel::Render2D& render) {
    render.render(displayObject_.get());
}

void SpriteObject::destroy() {
    BaseFieldObject::destroy();
    // Only the pointer is dropped: the view was handed to the base through addView, so no dispose
    // is called on it here.
    view_ = nullptr;
    displayObject_.reset();
}

void SpriteObject::dispose() {
    // Tested first, so a second call throws before the base teardown runs again.
    if (!kestrel::FreeList<SpriteObject>::isLive(this))
        throw kestrel::Error("double free");
    BaseFieldObject::dispose();
    Pool().Give(this);
}

}  // namespace match3
