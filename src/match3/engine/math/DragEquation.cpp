#include "match3/engine/math/DragEquation.h"

#include <cmath>

#include "match3/engine/math/DeterministicMath.h"

namespace match3 {

DragEqSample DragEqSample::Tmp;

namespace {

int32_t roundHalfUp(double x) {
    return static_cast<int32_t>(std::floor(x + 0.5));
}

}  // namespace

double DragEquation::distanceAt(double tau, double vt, double v0, double t) {
    const double e = DeterministicMath::exp(-t / tau);
    return vt * t + v0 * tau * (1 - e) + vt * tau * (e - 1);
}

double DragEquation::velocityAt(double tau, double vt, double v0, double t) {
    const double e = DeterministicMath::exp(-t / tau);
    return v0 * e + vt * (1 - e);
}

double DragEquation::solve_drag_eq(double tau, double vt, double x, double v0) {
    double lo = x / vt;
    double hi = 1;
    double mid = lo;
    while (hi - lo > 1e-8) {
        mid = (hi + lo) * 0.5;
        if (distanceAt(tau, vt, v0, mid) < x)
            lo = mid;
        else
            hi = mid;
    }
    return mid;
}

void DragEquation::unsafeSolve(double acceleration, double maxVelocity, double distance,
                               int32_t sampleCount, int32_t divisorT, int32_t divisorV) {
    maxV = roundHalfUp(maxVelocity * divisorV);
    stepV = maxV / sampleCount;
    maxV = stepV * sampleCount;
    const double vt = static_cast<double>(maxV) / divisorV;
    const double dv = vt / sampleCount;
    const double tau = vt / acceleration;
    const double half = distance * 0.5;
    samples.clear();
    samples.reserve(static_cast<size_t>(sampleCount + 1) * 3);
    for (int32_t i = 0; i <= sampleCount; ++i) {
        const double v0 = i * dv;
        const double t = solve_drag_eq(tau, vt, distance, v0);
        const double v = velocityAt(tau, vt, v0, t);
        const double th = solve_drag_eq(tau, vt, half, v0);
        samples.push_back(roundHalfUp(t * divisorT));
        samples.push_back(roundHalfUp(th * divisorT));
        samples.push_back(roundHalfUp(v * divisorV));
    }
}

int32_t DragEquation::interpolate(int32_t v0, int32_t column) const {
    const int32_t last = static_cast<int32_t>(samples.size() / 3) - 1;
    if (last < 1 || stepV <= 0)
        return 0;
    int32_t i = v0 > 0 ? v0 / stepV : 0;
    int64_t f = v0 > 0 ? v0 - static_cast<int64_t>(stepV) * i : 0;
    if (i >= last) {
        i = last - 1;
        f = stepV;
    }
    const int64_t g = stepV - f;
    const int64_t a = samples[static_cast<size_t>(i) * 3 + static_cast<size_t>(column)];
    const int64_t b = samples[static_cast<size_t>(i + 1) * 3 + static_cast<size_t>(column)];
    return static_cast<int32_t>((a * g + b * f) / stepV);
}

DragEqSample& DragEquation::sample(int32_t v0, DragEqSample& out) const {
    out.t = interpolate(v0, 0);
    out.half_t = interpolate(v0, 1);
    out.v = interpolate(v0, 2);
    return out;
}

int32_t DragEquation::sampleTime(int32_t v0) const {
    return interpolate(v0, 0);
}

}  // namespace match3
