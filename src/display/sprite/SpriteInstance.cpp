#include "display/sprite/SpriteInstance.h"

#include "error/Error.h"

namespace kestrel {

SpriteInstance::SpriteInstance(SpriteTemplatePtr symbol) : template_(std::move(symbol)) {
    if (!template_)
        throw Error("a sprite instance needs a template");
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
