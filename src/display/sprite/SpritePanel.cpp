#include "display/sprite/SpritePanel.h"

#include "display/render/Render2D.h"
#include "error/Error.h"

namespace kestrel {

namespace {

// A bundle's sprite may have bounds of no width or height: the panel then draws it flat along
// that axis rather than with an infinite scale, whose vertices would be infinities and NaNs.
double Scale(double size, double extent) {
    return extent == 0 ? 0 : size / extent;
}

}  // namespace

SpritePanel::SpritePanel(SpriteTemplatePtr symbol) : template_(std::move(symbol)) {
    if (!template_)
        throw Error("a sprite panel needs a template");
}

void SpritePanel::resize(double width, double height) {
    width_ = width;
    height_ = height;
    sized_ = true;
    const SpriteTemplate& t = *template_;
    const double a = Scale(width, t.boundsRight - t.boundsLeft);
    const double d = Scale(height, t.boundsBottom - t.boundsTop);
    content_ = Matrix2D(a, 0, -t.boundsLeft * a, 0, d, -t.boundsTop * d);
}

void SpritePanel::doOwnRender(Render2D& render) {
    if (!sized_)
        return;
    render.pushMatrix(content_);
    template_->render(render);
    render.popMatrix();
}

bool SpritePanel::doOwnHitTest(double x, double y) {
    return sized_ && 0 <= x && x <= width_ && 0 <= y && y <= height_;
}

void SpritePanel::updateOwnAABB(AABB& box) {
    if (!sized_)
        return;
    box.extendPoint(0, 0);
    box.extendPoint(width_, height_);
}

}  // namespace kestrel
