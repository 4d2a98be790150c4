/*
 * Covers a rectangle in black with a stencil hole and leaves the same hole in the hit test. Both
 * paths walk the cut object from the overlay's own space, showing it for the scope and restoring
 * its flags afterwards. They also raise throughCut_ meanwhile, so an overlay met again inside its
 * cut object returns at once. Drawing stamps the hole first, because the quad is then tested
 * against that stamp.
 */
#include "adaptive/ui/ShadowOverlayWidget.h"

#include <cmath>

#include "display/render/Render2D.h"
#include "math/Transform2D.h"

namespace kestrel {

namespace {

// Sets a node's visibility and hit flag for a scope and restores both afterwards.
class ShownForTheMoment {
public:
    ShownForTheMoment(DisplayObject& node, bool hit)
        : node_(node), visible_(node.visible()), hit_(node.hitEnabled()) {
        node_.setVisible(true);
        if (hit)
            node_.setHitEnabled(true);
    }
    ~ShownForTheMoment() {
        node_.setVisible(visible_);
        node_.setHitEnabled(hit_);
    }
    ShownForTheMoment(const ShownForTheMoment&) = delete;
    ShownForTheMoment& operator=(const ShownForTheMoment&) = delete;

private:
    DisplayObject& node_;
    bool visible_, hit_;
};

// Marks the overlay as working through its cut object for a scope.
class ThroughCut {
public:
    explicit ThroughCut(bool& flag) : flag_(flag) { flag_ = true; }
    // Clears the flag instead of restoring it: drawing and hit testing both return early while it
    // is set, so these scopes never nest.
    ~ThroughCut() { flag_ = false; }
    ThroughCut(const ThroughCut&) = delete;
    ThroughCut& operator=(const ThroughCut&) = delete;

private:
    bool& flag_;
};

}  // namespace

void ShadowOverlayWidget::doOwnRender(Render2D& render) {
    const double w = width(), h = height();
    // The size is not a number until the first repaint, so there is no rectangle to draw before
    // that.
    if (!std::isfinite(w) || !std::isfinite(h) || throughCut_)
        return;
    RenderDevice& device = render.device();
    if (cut_) {
        render.set_custom_stencil(true);
        stampCutObject(render);
        // Only pixels whose stencil differs from the stamped reference take the black, and keeping
        // the stencil leaves the stamp intact while the quad is drawn.
        device.set_stencil_actions(RenderDevice::COMPARE_NOT_EQUAL, RenderDevice::STENCIL_KEEP,
                                   RenderDevice::STENCIL_KEEP, RenderDevice::STENCIL_KEEP);
    }
    render.pushColor(0, 0, 0, 1, 1);
    render.setTexture(0, render.empty_texture());
    render.drawQuad(0, 0, w, h, 0, 0, 0, 0);
    render.popColor();
    if (cut_)
        render.set_custom_stencil(false);
}

void ShadowOverlayWidget::stampCutObject(Render2D& render) {
    RenderDevice& device = render.device();
    device.set_stencil_reference(render.takeNextUnusedReferenceValue(), 255, 255);
    // Compare never rejects every fragment, so the cut object leaves no colour here, while the set
    // action on failure still writes the reference.
    device.set_stencil_actions(RenderDevice::COMPARE_NEVER, RenderDevice::STENCIL_SET,
                               RenderDevice::STENCIL_SET, RenderDevice::STENCIL_SET);
    const ShownForTheMoment shown(*cut_, false);
    const ThroughCut through(throughCut_);
    Transform2D relative;
    cut_->getTransformRelativeTo(this, relative);
    render.pushMatrix(relative.matrix());
    cut_->render(render);
    render.popMatrix();
}

bool ShadowOverlayWidget::doOwnHitTest(double x, double y) {
    if (!containsPoint(x, y) || throughCut_)
        return false;
    if (!cut_)
        return true;
    Point2D p(x, y);
    localToTarget(cut_.get(), p);
    const ShownForTheMoment shown(*cut_, true);
    const ThroughCut through(throughCut_);
    // A hidden cut object is left out of the tree's bounds pass.
    cut_->precomputeTree();
    return cut_->hitTest(p.x, p.y) == nullptr;
}

}  // namespace kestrel
