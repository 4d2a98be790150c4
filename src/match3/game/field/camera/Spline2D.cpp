#include "match3/game/field/camera/Spline2D.h"

#include <cmath>

namespace match3 {

namespace {

// The straight distance, by the same formula in every build.
double Distance(double dx, double dy) {
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

Spline2D::Spline2D() : table_(IntegrateSamples + 1, 0.0) {}

void Spline2D::clear() {
    pointCount_ = 0;
    parameterLength_ = 0;
    arcLength_ = 0;
    splineX_.clear();
    splineY_.clear();
}

void Spline2D::addPoint(double x, double y) {
    if (pointCount_ == 0) {
        splineX_.add(0, x);
        splineY_.add(0, y);
        startX_ = endX_ = x;
        startY_ = endY_ = y;
        pointCount_ = 1;
        return;
    }
    const double next = parameterLength_ + Distance(x - endX_, y - endY_);
    // Also drops a distance too small to move the parameter on, which would give two knots
    // the same parameter.
    if (!(next > parameterLength_))
        return;
    splineX_.add(next, x);
    splineY_.add(next, y);
    parameterLength_ = next;
    endX_ = x;
    endY_ = y;
    ++pointCount_;
}

void Spline2D::calculate() {
    splineX_.calculate();
    splineY_.calculate();
    double sum = 0;
    double lastX = startX_;
    double lastY = startY_;
    for (int i = 0; i <= IntegrateSamples; ++i) {
        const double t = static_cast<double>(i) / IntegrateSamples * parameterLength_;
        const double x = splineX_.sample(t);
        const double y = splineY_.sample(t);
        sum += Distance(x - lastX, y - lastY);
        table_[static_cast<size_t>(i)] = sum;
        lastX = x;
        lastY = y;
    }
    arcLength_ = pointCount_ < 2 ? 0 : sum;
}

double Spline2D::parameterAt(double p) const {
    const double target = p * arcLength_;
    // The largest step below IntegrateSamples whose entry does not exceed the target (the first
    // step when none does).
    size_t lo = 0, hi = IntegrateSamples;
    while (hi - lo > 1) {
        const size_t mid = lo + (hi - lo) / 2;
        if (table_[mid] <= target)
            lo = mid;
        else
            hi = mid;
    }
    const double step = table_[lo + 1] - table_[lo];
    const double within = step > 0 ? (target - table_[lo]) / step : 0;
    return (static_cast<double>(lo) + within) / IntegrateSamples * parameterLength_;
}

}  // namespace match3
