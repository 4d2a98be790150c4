/*
 * Lends pooled animators to display objects: Make starts one from the object's transform and
 * alpha, prerender writes the rendered values back, and dispose returns it to the pool. The object
 * is held by a bare pointer, so the animator must not be used after the object is gone.
 */
#include "fx/props/ObjectAnimator.h"

#include "display/tree/DisplayObject.h"
#include "error/Error.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

// Idle animators hold nothing: their properties were reset without layers.
FreeList<ObjectAnimator>& Pool() {
    return FreeList<ObjectAnimator>::Immortal();
}

}  // namespace

ObjectAnimator* ObjectAnimator::Make(DisplayObject* object) {
    if (!object)
        throw Error("ObjectAnimator object is null");
    if (object->disposed())
        throw Error("ObjectAnimator object is disposed");
    ObjectAnimator* animator = Pool().Take();
    animator->object_ = object;
    animator->resetToTransform(object->transform());
    animator->alpha.reset(object->alpha());
    return animator;
}

void ObjectAnimator::prerender() {
    if (object_->disposed())
        throw Error("ObjectAnimator object is disposed");
    fillTransform(object_->transform());
    object_->setAlpha(alpha.render());
}

void ObjectAnimator::dispose() {
    // Checked before anything is changed, so an animator already in the pool is neither reset nor
    // given back twice.
    if (!FreeList<ObjectAnimator>::isLive(this))
        throw Error("double free");
    object_ = nullptr;
    reset();
    Pool().Give(this);
}

}  // namespace kestrel
