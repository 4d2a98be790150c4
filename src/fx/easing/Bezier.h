#pragma once
// Cubic Bezier segments measured by arc length, and curves of them walked at constant speed.

#include <memory>
#include <vector>

#include "fx/easing/Easing.h"
#include "math/Point2D.h"

namespace kestrel {

class BezierSegment {
public:
    static constexpr double TOLERANCE = 0.01;
    // Halving stops this deep: a board-sized curve never reaches it, huge coordinates would
    // otherwise split 2^depth times.
    static constexpr int MaxDepth = 16;

    static std::shared_ptr<BezierSegment> Make(double p1x, double p1y, double c1x, double c1y,
                                               double c2x, double c2y, double p2x, double p2y);

    double x(double u) const { return polynomial(u, p1x, c1x, c2x, p2x); }
    double y(double u) const { return polynomial(u, p1y, c1y, c2y, p2y); }
    // NaN at once for a segment with a coordinate that is not finite.
    double get_length() const;
    // The parameter at which the arc length from the start is f times the whole length; a
    // segment of length zero answers f.
    double adjust(double f) const;
    // The length from the start up to parameter u.
    double lengthTo(double u) const;

    double p1x = 0, p1y = 0, c1x = 0, c1y = 0, c2x = 0, c2y = 0, p2x = 0, p2y = 0;

private:
    static double polynomial(double u, double p1, double c1, double c2, double p2);
    // The two halves of the de Casteljau split at u.
    void split(double u, BezierSegment& first, BezierSegment& second) const;
    double measure(int depth) const;
};

class BezierCurve : public std::enable_shared_from_this<BezierCurve> {
public:
    static std::shared_ptr<BezierCurve> Make();
    // Segments need not join.
    void add_segment(double p1x, double p1y, double c1x, double c1y, double c2x, double c2y,
                     double p2x, double p2y);
    // The point at arc-length fraction t of the whole curve; beyond 1 on the extension of the
    // last segment.
    void sample(double t, Point2D& out) const;
    EasingPtr get_x_sampler() const;
    EasingPtr get_y_sampler() const;
    const std::vector<double>& lengths() const { return lengths_; }

private:
    std::vector<BezierSegment> segments_;
    std::vector<double> lengths_{0.0};
};

}  // namespace kestrel
