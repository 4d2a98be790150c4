/*
 * Works out lengths, distances and blends in plain double arithmetic, writing results into the
 * point itself.
 */
#include "math/Point2D.h"

#include <cmath>

namespace kestrel {

void Point2D::normalize() {
    const double length = std::sqrt(x * x + y * y);
    if (length > 0) {
        x /= length;
        y /= length;
    }
}

// t is not clamped: 1.5 lands half the distance beyond p2.
void Point2D::fromLerp(double t, const Point2D& p1, const Point2D& p2) {
    x = p1.x + (p2.x - p1.x) * t;
    y = p1.y + (p2.y - p1.y) * t;
}

double Point2D::distanceTo(const Point2D& p) const {
    const double dx = p.x - x;
    const double dy = p.y - y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace kestrel
