#pragma once
// A widget that draws nothing and, when hit-enabled, takes every touch over its rectangle.

#include "adaptive/ui/Widget.h"

namespace kestrel {

class InvisibleOverlayWidget : public Widget {
public:
    void updateOwnAABB(AABB& box) override { extendByRect(box); }
    bool doOwnHitTest(double x, double y) override { return containsPoint(x, y); }

protected:
    InvisibleOverlayWidget() = default;
    friend class DisplayObject;
};

}  // namespace kestrel
