#pragma once
// The view transform of a field object: an animatable transform with a height, bound to the
// object that owns it while it is out of its pool.

#include "fx/props/PropTransform2D.h"

namespace match3 {

class FieldObject;

class PropTransform2DObject final : public kestrel::PropTransform2D {
public:
    PropTransform2DObject() { countChangesOf(z); }

    // The height above the board; scales the drawn view through the height limit.
    kestrel::NumberProperty z{0};

    // The base reset, and the height back to 0.
    void reset();
    // No animation layer on the placing properties, no offset, height or turn, scales 1: the
    // view sits plainly in its container.
    bool isPlain() const {
        // Alpha does not place the view; every object's frame asks this, so it stays inline.
        return !x.hasLayers() && !y.hasLayers() && !z.hasLayers() && !angle.hasLayers() &&
               !scaleX.hasLayers() && !scaleY.hasLayers() && x.base() == 0 && y.base() == 0 &&
               z.base() == 0 && angle.base() == 0 && scaleX.base() == 1 && scaleY.base() == 1;
    }
    void bind(FieldObject* owner) { owner_ = owner; }
    // Null while pooled.
    FieldObject* owner() const { return owner_; }

private:
    FieldObject* owner_ = nullptr;
};

}  // namespace match3
