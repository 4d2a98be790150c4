#pragma once
// Piecewise cubic Hermite splines of t, and the solver that builds them from points
// (t, x, dx) whose time or slope may be unspecified (NaN).

#include <memory>
#include <vector>

#include "fx/easing/Easing.h"

namespace kestrel {

class Spline {
public:
    // The knot times, first 0, one more than there are intervals.
    std::vector<double> ts;
    // a, b, c, d per interval: ((a·s + b)·s + c)·s + d with s = t − ts[i].
    std::vector<double> ss;

    // Outside [0, 1] the end cubics are extrapolated.
    double getSample(double t) const;
    size_t intervalAt(double t) const;
};

class EasingSpline : public Easing {
public:
    static EasingPtr Make(std::shared_ptr<const Spline> spline);
    explicit EasingSpline(std::shared_ptr<const Spline> spline) : spline_(std::move(spline)) {}
    double getSample(const ISampler*, double t) const override { return spline_->getSample(t); }

private:
    std::shared_ptr<const Spline> spline_;
};

class SplineSolver {
public:
    struct Point {
        double t, x, dx;
    };

    // Each point is [t, x, dx]; a missing time or slope is unspecified.
    static std::shared_ptr<Spline> Solve(const std::vector<std::vector<double>>& points);
    void addPoint(double t, double x, double dx);
    // Normalises the points in place and returns a spline through them.
    std::shared_ptr<Spline> solve();
    void clear() { points_.clear(); }
    const std::vector<Point>& points() const { return points_; }

private:
    void normalise();

    std::vector<Point> points_;
};

}  // namespace kestrel
