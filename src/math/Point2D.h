#pragma once
// A mutable point or vector of two doubles, used as a caller-owned output so that per-frame
// and per-cell code allocates nothing.

namespace kestrel {

class Point2D {
public:
    double x = 0;
    double y = 0;

    Point2D() = default;
    Point2D(double px, double py) : x(px), y(py) {}

    void copyFrom(const Point2D& p) {
        x = p.x;
        y = p.y;
    }
    Point2D& setXY(double px, double py) {
        x = px;
        y = py;
        return *this;
    }
    // Divides by the length when it is above 0; a zero vector stays as it is.
    void normalize();
    // Each coordinate becomes p1 + (p2 - p1) * t.
    void fromLerp(double t, const Point2D& p1, const Point2D& p2);
    double distanceTo(const Point2D& p) const;
};

}  // namespace kestrel
