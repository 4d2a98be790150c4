#pragma once
// An animatable 2D transform: six properties made with the object and never replaced. The
// angle is in degrees here and in radians in a Transform2D.

#include <cstdint>
#include <initializer_list>

#include "fx/props/NumberProperty.h"

namespace kestrel {

class Transform2D;

class PropTransform2D {
    // The count of changes; first, so that it outlives the properties counting in it.
    uint32_t changes_ = 0;

public:
    PropTransform2D() {
        for (NumberProperty* p : {&x, &y, &angle, &scaleX, &scaleY, &alpha})
            p->alsoCountIn(&changes_);
    }
    virtual ~PropTransform2D() = default;
    PropTransform2D(const PropTransform2D&) = delete;
    PropTransform2D& operator=(const PropTransform2D&) = delete;

    // 0, 0, 0, 1, 1, 1 with every layer dropped.
    void reset();
    // Each base becomes the other transform's rendered value; this transform's layers stay.
    void copyFrom(PropTransform2D& other);
    // The rendered position, rotation (radians) and scales; alpha is not written.
    void fillTransform(Transform2D& transform);
    // x, y, scaleX and scaleY reset to the transform's, angle to its rotation in degrees;
    // alpha is untouched.
    void resetToTransform(Transform2D& transform);
    void setPosition(double px, double py);
    // The changes of all its properties (NumberProperty::changes), a subclass's too: the same
    // count means the same values.
    uint32_t changes() const { return changes_; }

    NumberProperty x{0};
    NumberProperty y{0};
    NumberProperty angle{0};
    NumberProperty scaleX{1};
    NumberProperty scaleY{1};
    NumberProperty alpha{1};

protected:
    // Whether any of the six properties has layers.
    bool hasAffectors() const;
    // A property a subclass adds joins the count of changes.
    void countChangesOf(NumberProperty& property) { property.alsoCountIn(&changes_); }
};

}  // namespace kestrel
