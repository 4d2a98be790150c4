#pragma once
// The animatable transform of a flying score pickup's picture (x, y, angle in degrees,
// scales, alpha), bound to its pickup while the pickup is out of its pool, with a visible
// flag. The pickup's effect functions receive it; the flight reads it every update, its
// offsets fading out as the pickup nears its target.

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
    // The picture the pickup flies; null without one (pooled, or arrived).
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
