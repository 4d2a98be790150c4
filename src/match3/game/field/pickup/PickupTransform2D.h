#pragma once
// The animatable transform of a flying score pickup's picture (x, y, angle in degrees,
// scales, alpha), bound to its pickup while the pickup is out of its pool, with a visible
// flag. The pickup's effect functions receive it.
//
// Stand-in: the flight does not read it yet (the pickups land at once or after a set time),
// so animating it changes nothing on screen; the pickup layer builds the rest.
// Issue 63 builds the rest.

#include "fx/props/PropTransform2D.h"

namespace kestrel {
class DisplayObject;
}

namespace match3 {

class PickupInstance;

class PickupTransform2D final : public kestrel::PropTransform2D {
public:
    // The pickup whose transform this is; null while the pickup is pooled.
    PickupInstance* pickupInstance() const { return pickup_; }
    // The picture the pickup flies (its owner's view); null without one.
    kestrel::DisplayObject* ownerView() const;

    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // The base reset, and visible again.
    void reset() {
        kestrel::PropTransform2D::reset();
        visible_ = true;
    }
    void bind(PickupInstance* pickup) { pickup_ = pickup; }

private:
    PickupInstance* pickup_ = nullptr;
    bool visible_ = true;
};

}  // namespace match3
