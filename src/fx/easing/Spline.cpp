/*
 * Builds and samples piecewise cubics. The solver first fills in missing times and slopes and
 * makes the points span 0 to 1, then turns each pair of neighbours into four coefficients.
 * Sampling finds the interval that holds t and evaluates its cubic from the interval's start.
 */
#include "fx/easing/Spline.h"

#include <cmath>
#include <limits>

#include "error/Error.h"

namespace kestrel {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// An interval includes its start but not its end: with knots 0, 0.5, 1 a t of 0.5 gives interval
// 1. At a jump the later value therefore applies.
size_t Spline::intervalAt(double t) const {
    const size_t intervals = ts.size() - 1;
    if (t >= 1)
        return intervals - 1;
    if (t <= 0)
        return 0;
    size_t low = 0, high = ts.size() - 1;
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (ts[middle] > t)
            high = middle;
        else if (ts[middle + 1] <= t)
            low = middle + 1;
        else
            return middle;
    }
    // Knots that do not rise (or end before t) leave the search past the last interval.
    return low < intervals ? low : intervals - 1;
}

double Spline::getSample(double t) const {
    const size_t i = intervalAt(t);
    const double s = t - ts[i];
    const double* c = &ss[4 * i];
    return ((c[0] * s + c[1]) * s + c[2]) * s + c[3];
}

EasingPtr EasingSpline::Make(std::shared_ptr<const Spline> spline) {
    return std::make_shared<EasingSpline>(std::move(spline));
}

std::shared_ptr<Spline> SplineSolver::Solve(const std::vector<std::vector<double>>& points) {
    SplineSolver solver;
    for (const auto& p : points)
        solver.addPoint(p.size() > 0 ? p[0] : NaN, p.size() > 1 ? p[1] : NaN,
                        p.size() > 2 ? p[2] : NaN);
    return solver.solve();
}

void SplineSolver::addPoint(double t, double x, double dx) {
    points_.push_back(Point{t, x, dx});
}

void SplineSolver::normalise() {
    auto& p = points_;
    // The ends are settled first, since the gap filling below needs a known time on both sides. A
    // single point without a time lands at 0 and is then repeated at 1, which gives a constant if
    // its slope is unspecified too.
    if (std::isnan(p.front().t))
        p.front().t = 0;
    if (std::isnan(p.back().t))
        p.back().t = 1;
    if (std::isnan(p.front().dx))
        p.front().dx = 0;
    if (std::isnan(p.back().dx))
        p.back().dx = 0;

    if (p.back().t != 1)
        p.push_back(Point{1, p.back().x, 0});
    if (p.front().t != 0)
        p.insert(p.begin(), Point{0, p.front().x, 0});

    for (size_t i = 1; i < p.size(); ++i) {
        if (!std::isnan(p[i].t))
            continue;
        // A run of missing times is spread evenly between its known neighbours: two of them
        // between 0 and 1 get 1/3 and 2/3.
        size_t end = i;
        while (std::isnan(p[end].t))
            ++end;
        const double a = p[i - 1].t, b = p[end].t;
        const double n = static_cast<double>(end - i);
        for (size_t k = 1; k <= end - i; ++k)
            p[i + k - 1].t = a + (b - a) / (n + 1) * static_cast<double>(k);
        i = end;
    }

    // Repeated points merge, and a known slope wins over an unspecified one. Points with the same
    // time but different values both stay and form a jump.
    std::vector<Point> kept{p.front()};
    for (size_t i = 1; i < p.size(); ++i) {
        Point& last = kept.back();
        const Point& q = p[i];
        if (q.t == last.t && q.x == last.x &&
            (q.dx == last.dx || std::isnan(q.dx) || std::isnan(last.dx))) {
            if (std::isnan(last.dx))
                last.dx = q.dx;
            continue;
        }
        kept.push_back(q);
    }
    p = std::move(kept);

    for (size_t i = 1; i < p.size(); ++i)
        if (p[i - 1].t == p[i].t) {
            if (std::isnan(p[i - 1].dx))
                p[i - 1].dx = 0;
            if (std::isnan(p[i].dx))
                p[i].dx = 0;
        }
    // Interior points without a slope are passed with a flat tangent.
    for (Point& q : p)
        if (std::isnan(q.dx))
            q.dx = 0;
}

std::shared_ptr<Spline> SplineSolver::solve() {
    if (points_.empty())
        throw Error("spline has no points");
    normalise();
    auto spline = std::make_shared<Spline>();
    spline->ts.push_back(0);
    for (size_t i = 1; i < points_.size(); ++i) {
        const Point& p0 = points_[i - 1];
        const Point& p1 = points_[i];
        // A jump has no width, and h would be 0 in the divisions below; the next interval simply
        // starts from the later point.
        if (p0.t == p1.t)
            continue;
        spline->ts.push_back(p1.t);
        const double h = p1.t - p0.t;
        // e is what the start slope alone leaves of the rise, f the change in slope. From 0 to 1
        // over h = 1 with flat ends, e is 1 and f is 0, giving -2, 3, 0, 0, which is 0.5 halfway.
        const double e = p1.x - p0.x - h * p0.dx;
        const double f = p1.dx - p0.dx;
        spline->ss.push_back(f / (h * h) - 2 * e / (h * h * h));
        spline->ss.push_back(3 * e / (h * h) - f / h);
        spline->ss.push_back(p0.dx);
        spline->ss.push_back(p0.x);
    }
    return spline;
}

}  // namespace kestrel
