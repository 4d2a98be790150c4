#pragma once
// Intersection of two lines given as a*x + b*y + c = 0.

#include "math/Point2D.h"

namespace kestrel {

class Line {
public:
    Line() = delete;

    // Writes the intersection into pt and returns true; returns false and leaves pt as it was
    // when the lines are parallel or nearly so (|a1*b2 - a2*b1| <= 0.000001).
    static bool Intersects(double a1, double b1, double c1, double a2, double b2, double c2,
                           Point2D& pt);
};

}  // namespace kestrel
