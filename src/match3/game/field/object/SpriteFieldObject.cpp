/*
 * Wraps one display object as a pooled field object: Make stores it, update advances it and render
 * draws it.
 */
#include "match3/game/field/object/SpriteFieldObject.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<SpriteFieldObject>& Pool() {
    return kestrel::FreeList<SpriteFieldObject>::Shared();
}

}  // namespace

SpriteFieldObject* SpriteFieldObject::Make(kestrel::DisplayObject* view, int32_t layer) {
    // Tested before the pool is touched, so a refused call takes nothing from it. Update and
    // render use the picture without a null test.
    if (!view)
        throw kestrel::Error("SpriteFieldObject.Make needs a display object");
    SpriteFieldObject* object = Pool().Take();
    object->initializeSimpleObject(layer);
    object->displayObject_ = view;
    return object;
}

void SpriteFieldObject::update(double dt) {
    SimpleFieldObject::update(dt);
    displayObject_->update(dt);
}

void SpriteFieldObject::render(ObjectViewProxy&, GameField*, kestrel::Render2D& render) {
    kestrel::DisplayObject& shown = *displayObject_;
    // Rendering the object draws only its content and children, so its matrix, colour and blend
    // are pushed around the call.
    render.pushTransform(shown.transform().matrix(), shown.red(), shown.green(), shown.blue(),
                         shown.alpha(), shown.blend());
    render.render(&shown);
    render.popTransform();
}

void SpriteFieldObject::dispose() {
    if (!kestrel::FreeList<SpriteFieldObject>::isLive(this))
        throw kestrel::Error("double free");
    SimpleFieldObject::dispose();
    // A pooled instance must not keep a picture alive.
    displayObject_.reset();
    Pool().Give(this);
}

}  // namespace match3
