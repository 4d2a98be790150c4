#include "match3/engine/math/DragEquation.h"

#include <cmath>

#include "match3/engine/math/DeterministicMath.h"

namespace match3 {

DragEqSample DragEqSample::Tmp;

namespace {

// floor(x + 0.5) for results in the 32-bit range: truncation, one less below a negative value.
int32_t roundHalfUp(double x) {
    const double y = x + 0.5;
    const auto truncated = static_cast<int32_t>(y);
    return truncated - (static_cast<double>(truncated) > y ? 1 : 0);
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

namespace {

// A known e^(-point / tau), within a few units in the last place, from which the exponential
// at nearby times follows by its series; farther away the library's is taken and known.
struct KnownExponential {
    double point = NAN;
    double value = NAN;

    // e^(-t / tau): the series of e^d to its sixth power when d = (point - t) / tau is below
    // 1e-2, its remainder (below (1e-2)^7 / 7!) far below the rounding.
    double at(double tau, double t) {
        const double d = (point - t) / tau;
        if (!(std::fabs(d) < 1e-2)) {
            point = t;
            value = std::exp(-t / tau);
            return value;
        }
        return value *
               (1 + d * (1 + d * (1.0 / 2 +
                                  d * (1.0 / 6 + d * (1.0 / 24 + d * (1.0 / 120 + d / 720))))));
    }
};

// Where the bisection below must evaluate the drag law to know which way to go. The distance
// s(t) grows with t (its slope is the velocity, positive for t > 0), so away from the root r
// of s(t) = x the sign of s(t) - x is certain: the rounding in s(t) is at most `error`, and
// beyond `reach` of r the exact value is more than that away from x. Inside [low, high] the
// step is decided by the same evaluation as before, so the result is the same to the bit.
// r is found by Newton's method from a start near the root, above or below it, stopping after
// a step small enough that the error it leaves is bounded by its square (below). Its
// exponential is the library's or follows from a known one nearby, since only the width of
// the window depends on it. The root is also handed back (NaN when Newton's method gave up),
// as the start for a fall that starts faster, with the exponential at the last point.
struct RootWindow {
    double low = -HUGE_VAL;
    double high = HUGE_VAL;
    double root = NAN;
    KnownExponential last;
};

RootWindow findRootWindow(double tau, double vt, double x, double v0, double start,
                          KnownExponential& known) {
    const RootWindow everywhere;
    double r = start;
    double slope = 0;
    double step = HUGE_VAL;
    KnownExponential last;
    for (int32_t i = 0; i < 60 && !(std::fabs(step) < 1e-6); ++i) {
        const double e = known.at(tau, r);
        last = {r, e};
        const double distance = vt * r + v0 * tau * (1 - e) + vt * tau * (e - 1);
        slope = v0 * e + vt * (1 - e);
        if (!(slope > 0))
            return everywhere;
        step = (distance - x) / slope;
        r -= step;
    }
    const double root = r;
    // The velocity changes by at most |vt - v0| / tau per second, a bound on |s''|. While it
    // keeps half of the slope at the last point, that point was within 2 |step| of the root,
    // and the root is within curvature / (2 slope) (2 step)^2 of r (here with a factor of two
    // to spare).
    const double curvature = std::fabs(vt - v0) / tau;
    const double newtonError = 4 * curvature * step * step / slope;
    // A fall that takes longer than the bisection's upper end: the window sits at that end.
    if (r > 1) {
        r = 1;
        slope = v0 * std::exp(-1 / tau) + vt * (1 - std::exp(-1 / tau));
    }
    // A generous bound on the rounding of s(t) for t <= 1, from the magnitudes of its terms; it
    // also bounds the root's error from the rounding in the last step's s(t).
    const double error = 1e-13 * (vt + std::fabs(v0) * tau + vt * tau + std::fabs(x));
    const double reach = 8 * error / slope + newtonError;
    // Across the step and the window the velocity must keep at least half of the slope at the
    // last point, or every step is evaluated.
    if (!std::isfinite(reach) || curvature * (2 * std::fabs(step) + reach) > slope / 2)
        return {-HUGE_VAL, HUGE_VAL, root, last};
    return {r - reach, r + reach, root, last};
}

// The state of a bisection for one distance after its first Steps steps (or fewer, when it
// ended sooner). Every bisection for the distance starts from the same interval, and one whose
// window lies strictly inside the interval of this state takes the same steps to it: above
// each of their midpoints it went up and below it down, where the midpoint is certain and
// needs no evaluation. So it starts from the state, with the same midpoints after it.
struct SharedStart {
    static constexpr int32_t Steps = 9;
    double lo = NAN;
    double hi = NAN;
    double mid = NAN;
};

// The bisection of solve_drag_eq, with Newton's method started at start, from the shared state
// when it can; its window is left in window, with the root for the next sample.
double bisect(double tau, double vt, double x, double v0, double start, KnownExponential& known,
              SharedStart& shared, RootWindow& window) {
    const RootWindow found = findRootWindow(tau, vt, x, v0, start, known);
    window = found;
    const auto step = [&](double& lo, double& hi, double& mid) {
        mid = (hi + lo) * 0.5;
        if (mid < found.low ||
            (mid <= found.high && DragEquation::distanceAt(tau, vt, v0, mid) < x))
            lo = mid;
        else
            hi = mid;
    };
    double lo = shared.lo;
    double hi = shared.hi;
    double mid = shared.mid;
    if (!(lo < found.low && found.high < hi)) {
        lo = x / vt;
        hi = 1;
        mid = lo;
        for (int32_t i = 0; i < SharedStart::Steps && hi - lo > 1e-8; ++i)
            step(lo, hi, mid);
        shared = {lo, hi, mid};
    }
    while (hi - lo > 1e-8)
        step(lo, hi, mid);
    return mid;
}

// The velocity on arrival in 1/divisor cells per second, rounded half up. An exponential within
// a few units in the last place of e^x gives it when the rounding cannot depend on which such
// exponential is used (far inside the margin); else the deterministic one decides, as it
// always would.
int32_t roundedVelocity(double tau, double vt, double v0, double t, int32_t divisor,
                        KnownExponential near) {
    const double e = near.at(tau, t);
    const double scaled = (v0 * e + vt * (1 - e)) * divisor + 0.5;
    const double margin = 1e-12 * (std::fabs(v0) + std::fabs(vt)) * divisor;
    const double whole = std::floor(scaled);
    if (scaled - whole > margin && whole + 1 - scaled > margin)
        return static_cast<int32_t>(whole);
    return roundHalfUp(DragEquation::velocityAt(tau, vt, v0, t) * divisor);
}

// The roots found for the last samples, newest first: Newton's method for the next sample
// starts on the parabola through three of them (close enough that two steps mostly do), on
// the line through two, or at the guess. Its exponentials follow from one known nearby, and
// its bisections share their first steps.
struct RootTrail {
    double guess;
    double roots[3] = {NAN, NAN, NAN};
    KnownExponential known = {};
    SharedStart shared = {};

    double start() const {
        if (std::isnan(roots[0]))
            return guess;
        if (std::isnan(roots[1]))
            return roots[0];
        if (std::isnan(roots[2]))
            return 2 * roots[0] - roots[1];
        return 3 * roots[0] - 3 * roots[1] + roots[2];
    }

    // A root Newton's method gave up on (NaN) starts the trail again from the guess.
    void push(double root) {
        roots[2] = std::isnan(root) ? NAN : roots[1];
        roots[1] = std::isnan(root) ? NAN : roots[0];
        roots[0] = root;
    }
};

}  // namespace

double DragEquation::solve_drag_eq(double tau, double vt, double x, double v0) {
    KnownExponential known = {};
    SharedStart shared;
    RootWindow window;
    return bisect(tau, vt, x, v0, x / vt, known, shared, window);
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
    // The roots change smoothly from one sample to the next, so Newton's method starts where
    // the last roots point; the window, and so the result, does not depend on the start.
    RootTrail full{distance / vt};
    RootTrail halfway{half / vt};
    for (int32_t i = 0; i <= sampleCount; ++i) {
        const double v0 = i * dv;
        RootWindow window;
        const double t =
            bisect(tau, vt, distance, v0, full.start(), full.known, full.shared, window);
        full.push(window.root);
        const int32_t v = roundedVelocity(tau, vt, v0, t, divisorV, window.last);
        const double th =
            bisect(tau, vt, half, v0, halfway.start(), halfway.known, halfway.shared, window);
        halfway.push(window.root);
        samples.push_back(roundHalfUp(t * divisorT));
        samples.push_back(roundHalfUp(th * divisorT));
        samples.push_back(v);
    }
    keepStarts();
}

void DragEquation::keepStarts() {
    starts_.fill({NoStart, interpolated(NoStart)});
    int32_t v0 = 0;
    // The chain grows toward maxV; it ends where a velocity comes again (its arrival velocity is
    // itself) or at a quarter of the slots, which falls of that many cells hardly reach.
    for (size_t n = 0; n < StartSlots / 4 && !findStart(v0); ++n) {
        size_t slot = StartSlot(v0);
        while (starts_[slot].v0 != NoStart)
            slot = (slot + 1) % StartSlots;
        starts_[slot] = {v0, interpolated(v0)};
        v0 = starts_[slot].sample.v;
    }
}

// Inline into the interpolations: the samplers take one for every velocity the kept starts miss.
[[gnu::always_inline]] inline DragEquation::Point DragEquation::locate(int32_t v0) const {
    const int32_t last = static_cast<int32_t>(samples.size() / 3) - 1;
    if (last < 1 || stepV <= 0)
        return {};
    int32_t i = v0 > 0 ? v0 / stepV : 0;
    int64_t f = v0 > 0 ? v0 - static_cast<int64_t>(stepV) * i : 0;
    if (i >= last) {
        i = last - 1;
        f = stepV;
    }
    return {&samples[static_cast<size_t>(i) * 3], f, stepV - f};
}

int32_t DragEquation::interpolate(const Point& point, int32_t column) const {
    if (!point.below)
        return 0;
    const int64_t a = point.below[column];
    const int64_t b = point.below[3 + column];
    return static_cast<int32_t>((a * point.g + b * point.f) / stepV);
}

DragEqSample DragEquation::interpolated(int32_t v0) const {
    const Point point = locate(v0);
    DragEqSample out;
    out.t = interpolate(point, 0);
    out.half_t = interpolate(point, 1);
    out.v = interpolate(point, 2);
    return out;
}

int32_t DragEquation::interpolatedTime(int32_t v0) const {
    return interpolate(locate(v0), 0);
}

}  // namespace match3
