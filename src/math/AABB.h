#pragma once
// An axis-aligned bounding box with an explicit empty state; edges are inclusive and y grows
// downward. width and height come from the stored edges whether or not the box is empty.
// A new box is empty and its edges are not numbers (NaN, so are its width and height) until
// something sets them; call clear() before collecting bounds into a reused box.

#include <limits>

#include "math/Matrix2D.h"

namespace kestrel {

class AABB {
public:
    void clear() { empty_ = true; }
    // On an empty box the point becomes all four edges; otherwise the edges move outward.
    void extendPoint(double x, double y);
    void extendTransformed(const Matrix2D& matrix, double x, double y);
    // False for an empty box.
    bool contains(double x, double y) const;

    // Cut the box at v: it becomes empty when nothing is left of it, otherwise the edge takes
    // v (also when v lies outside, so the box grows). Nothing happens to an empty box.
    void sliceLeft(double v);
    void sliceRight(double v);
    void sliceTop(double v);
    void sliceBottom(double v);

    void setFrom(double left, double top, double right, double bottom);
    void copyFrom(const AABB& other);

    bool empty() const { return empty_; }
    double left() const { return left_; }
    double top() const { return top_; }
    double right() const { return right_; }
    double bottom() const { return bottom_; }
    double width() const { return right_ - left_; }
    double height() const { return bottom_ - top_; }

private:
    static constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();

    bool empty_ = true;
    double left_ = kUnset;
    double top_ = kUnset;
    double right_ = kUnset;
    double bottom_ = kUnset;
};

}  // namespace kestrel
