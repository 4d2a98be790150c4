#pragma once
// A planar curve through a list of points: two cubic splines (x and y) over the running chord
// length between the points, with an arc-length table that turns a fraction of the curve's
// length into the spline parameter, so that the camera's speed profile holds in pixels.
//
// Fill with addPoint, then calculate, then sample. A spline calculated without a point, or with
// one, has length 0 and samples its start point (0, 0 without a point).

#include <vector>

#include "match3/game/field/camera/SplineCube.h"

namespace match3 {

class Spline2D {
public:
    // Steps of the arc-length table.
    static constexpr int IntegrateSamples = 10000;

    Spline2D();

    void clear();
    // The first point starts the curve. A later point counts only when it moves the running
    // parameter on, that is when its distance from the last accepted point is above 0 and a
    // number (a repeated point is dropped).
    void addPoint(double x, double y);
    // Solves both splines and fills the arc-length table.
    void calculate();

    // The length measured by the table; 0 with fewer than two points.
    double getLength() const { return arcLength_; }
    int pointCount() const { return pointCount_; }
    // The sum of the straight distances between the accepted points.
    double parameterLength() const { return parameterLength_; }
    double getStartX() const { return startX_; }
    double getStartY() const { return startY_; }
    double getEndX() const { return endX_; }
    double getEndY() const { return endY_; }
    // The curve's x or y at the fraction p (0 to 1) of its length.
    double sampleX(double p) const { return splineX_.sample(parameterAt(p)); }
    double sampleY(double p) const { return splineY_.sample(parameterAt(p)); }

    const SplineCube& splineX() const { return splineX_; }
    const SplineCube& splineY() const { return splineY_; }

private:
    double parameterAt(double p) const;

    int pointCount_ = 0;
    double parameterLength_ = 0;
    double startX_ = 0;
    double startY_ = 0;
    double endX_ = 0;
    double endY_ = 0;
    double arcLength_ = 0;
    std::vector<double> table_;
    SplineCube splineX_;
    SplineCube splineY_;
};

}  // namespace match3
