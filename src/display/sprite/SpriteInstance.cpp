#include "display/sprite/SpriteInstance.h"

#include <new>
#include <utility>

#include "error/Error.h"
#include "utils/FreeList.h"

namespace kestrel {

namespace {

// Never destroyed: a static holder may let go of its instance during exit.
FreeList<SpriteInstance>& Pool() {
    return FreeList<SpriteInstance>::Immortal();
}

}  // namespace

SpriteInstance::SpriteInstance(SpriteTemplatePtr symbol) : template_(std::move(symbol)) {
    if (!template_)
        throw Error("a sprite instance needs a template");
}

DisplayRef<SpriteInstance> SpriteInstance::Make(SpriteTemplatePtr symbol) {
    if (!symbol)
        throw Error("a sprite instance needs a template");
    SpriteInstance* slot = Pool().Take();
    slot->~SpriteInstance();
    SpriteInstance* instance = nullptr;
    try {
        instance = new (slot) SpriteInstance(std::move(symbol));
    } catch (...) {
        Pool().Give(new (slot) SpriteInstance());
        throw;
    }
    instance->pooled_ = true;
    return DisplayRef<SpriteInstance>(instance);
}

void SpriteInstance::reclaim() {
    if (!pooled_) {
        DisplayObject::reclaim();
        return;
    }
    // Nothing refers to the instance any more: its slot goes back holding the placeholder, so
    // the template, children, listeners and transform are let go now.
    SpriteInstance* slot = this;
    slot->~SpriteInstance();
    Pool().Give(new (slot) SpriteInstance());
}

void SpriteInstance::getSpriteBounds(AABB& box) const {
    box.extendPoint(template_->boundsLeft, template_->boundsTop);
    box.extendPoint(template_->boundsRight, template_->boundsBottom);
}

void SpriteInstance::doOwnRender(Render2D& render) {
    template_->render(render);
}

bool SpriteInstance::doOwnHitTest(double x, double y) {
    const SpriteTemplate& t = *template_;
    return t.left <= x && x <= t.right && t.top <= y && y <= t.bottom;
}

void SpriteInstance::updateOwnAABB(AABB& box) {
    box.extendPoint(template_->left, template_->top);
    box.extendPoint(template_->right, template_->bottom);
}

}  // namespace kestrel
