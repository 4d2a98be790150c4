/*
 * Passes drawing on to a nine-slice template together with the scale of its own transform, and
 * answers hits and box from the template's left, top, right and bottom.
 */
#include "display/sprite/SpriteSlice9Instance.h"

#include "error/Error.h"

namespace kestrel {

SpriteSlice9Instance::SpriteSlice9Instance(SpriteSlice9TemplatePtr symbol)
    : template_(std::move(symbol)) {
    // Checked once here, since the other methods dereference template_ without a test.
    if (!template_)
        throw Error("a nine-slice instance needs a template");
}

// Reads the bounds fields, which the template keeps apart from the rectangle used by the hit test
// and updateOwnAABB.
void SpriteSlice9Instance::getSpriteBounds(AABB& box) const {
    box.extendPoint(template_->boundsLeft, template_->boundsTop);
    box.extendPoint(template_->boundsRight, template_->boundsBottom);
}

void SpriteSlice9Instance::doOwnRender(Render2D& render) {
    template_->render(render, transform().scaleX(), transform().scaleY());
}

bool SpriteSlice9Instance::doOwnHitTest(double x, double y) {
    const SpriteSlice9Template& t = *template_;
    return t.left <= x && x <= t.right && t.top <= y && y <= t.bottom;
}

void SpriteSlice9Instance::updateOwnAABB(AABB& box) {
    box.extendPoint(template_->left, template_->top);
    box.extendPoint(template_->right, template_->bottom);
}

}  // namespace kestrel
