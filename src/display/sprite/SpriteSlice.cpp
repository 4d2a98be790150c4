/*
 * Cuts one sub-rectangle out of a template's quad for drawing, hit testing and the box. partX and
 * partY turn the fractions into local corners, and drawing interpolates the texture coordinates by
 * the same fractions, so the picture is cropped rather than squeezed. The fractions are read at
 * every call, so a changed value shows at the next draw.
 */
#include "display/sprite/SpriteSlice.h"

#include "display/render/Render2D.h"
#include "error/Error.h"

namespace kestrel {

SpriteSlice::SpriteSlice(SpriteTemplatePtr symbol) : template_(std::move(symbol)) {
    if (!template_)
        throw Error("a sprite slice needs a template");
}

double SpriteSlice::partX(double fraction) const {
    // With x1 = 10, x2 = 50 and a fraction of 0.25 the corner is 10 + 40 * 0.25 = 20.
    return template_->x1 + (template_->x2 - template_->x1) * fraction;
}

double SpriteSlice::partY(double fraction) const {
    return template_->y1 + (template_->y2 - template_->y1) * fraction;
}

void SpriteSlice::doOwnRender(Render2D& render) {
    const SpriteTemplate& t = *template_;
    if (empty() || !t.texture || t.texture->texture_id() == 0)
        return;
    const double du = t.u2 - t.u1;
    const double dv = t.v2 - t.v1;
    render.setTexture(0, t.texture->texture_id());
    render.drawQuad(partX(sliceLeft), partY(sliceTop), partX(sliceRight), partY(sliceBottom),
                    t.u1 + du * sliceLeft, t.v1 + dv * sliceTop, t.u1 + du * sliceRight,
                    t.v1 + dv * sliceBottom);
}

bool SpriteSlice::doOwnHitTest(double x, double y) {
    if (empty())
        return false;
    return partX(sliceLeft) <= x && x <= partX(sliceRight) && partY(sliceTop) <= y &&
           y <= partY(sliceBottom);
}

void SpriteSlice::updateOwnAABB(AABB& box) {
    if (empty())
        return;
    box.extendPoint(partX(sliceLeft), partY(sliceTop));
    box.extendPoint(partX(sliceRight), partY(sliceBottom));
}

}  // namespace kestrel
