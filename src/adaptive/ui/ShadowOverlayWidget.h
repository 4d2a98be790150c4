#pragma once
// A widget that covers its rectangle in black except for a hole in the shape of a cut object,
// and takes the touches over its rectangle except those that hit the cut object, so they reach
// whatever lies beneath. The cut object stays wherever it is in the display tree; the overlay
// only draws and hit-tests it through its own eyes, visible and hit-enabled for the moment.
// Without a cut object the whole rectangle is covered and takes the touches. A cut object that
// contains the overlay meets it again while it is drawn or hit-tested: there the overlay draws
// nothing and takes no touch, so the walk ends.

#include "adaptive/ui/Widget.h"

namespace kestrel {

class ShadowOverlayWidget : public Widget {
public:
    DisplayObject* cutObject() const { return cut_.get(); }
    void setCutObject(DisplayObject* object) { cut_ = object; }

    void doOwnRender(Render2D& render) override;
    void updateOwnAABB(AABB& box) override { extendByRect(box); }
    bool doOwnHitTest(double x, double y) override;

protected:
    ShadowOverlayWidget() = default;
    friend class DisplayObject;

private:
    // Writes a fresh stencil reference wherever the cut object draws.
    void stampCutObject(Render2D& render);

    DisplayObjectRef cut_;
    bool throughCut_ = false;
};

}  // namespace kestrel
