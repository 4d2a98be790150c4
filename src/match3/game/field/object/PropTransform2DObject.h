#pragma once
// The view transform of a field object: an animatable transform with a height, bound to the
// object that owns it while it is out of its pool.

#include "fx/props/PropTransform2D.h"

namespace match3 {

class FieldObject;

class PropTransform2DObject final : public kestrel::PropTransform2D {
public:
    // The height above the board; scales the drawn view through the height limit.
    kestrel::NumberProperty z{0};

    // The base reset, and the height back to 0.
    void reset();
    void bind(FieldObject* owner) { owner_ = owner; }
    // Null while pooled.
    FieldObject* owner() const { return owner_; }

private:
    FieldObject* owner_ = nullptr;
};

}  // namespace match3
