/*
 * Turns a fraction of a curve's arc length into a point, so that equal steps of t cover roughly
 * equal distances. The curve keeps running sums of segment lengths to pick a segment, the segment
 * searches for the parameter that lies at the wanted length, and the cubic is evaluated there.
 * Lengths come from halving a segment until its chord and control polygon nearly agree. Two
 * samplers expose one coordinate each of the resulting point as an easing.
 */
#include "fx/easing/Bezier.h"

#include <cmath>
#include <limits>

#include "error/Error.h"

namespace kestrel {
namespace {

double Distance(double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}

double Lerp(double a, double b, double u) {
    return (b - a) * u + a;
}

// Shares ownership of the curve, so the curve outlives its samplers' use of it, and segments added
// later show up in samplers made earlier.
class CurveSampler : public Easing {
public:
    CurveSampler(std::shared_ptr<const BezierCurve> curve, bool y)
        : curve_(std::move(curve)), y_(y) {}
    double getSample(const ISampler*, double t) const override {
        static Point2D scratch;
        curve_->sample(t, scratch);
        return y_ ? scratch.y : scratch.x;
    }

private:
    std::shared_ptr<const BezierCurve> curve_;
    bool y_;
};

}  // namespace

std::shared_ptr<BezierSegment> BezierSegment::Make(double p1x, double p1y, double c1x, double c1y,
                                                   double c2x, double c2y, double p2x, double p2y) {
    auto s = std::make_shared<BezierSegment>();
    s->p1x = p1x, s->p1y = p1y, s->c1x = c1x, s->c1y = c1y;
    s->c2x = c2x, s->c2y = c2y, s->p2x = p2x, s->p2y = p2y;
    return s;
}

double BezierSegment::polynomial(double u, double p1, double c1, double c2, double p2) {
    const double v = 1 - u;
    return v * v * v * p1 + 3 * v * v * u * c1 + 3 * v * u * u * c2 + u * u * u * p2;
}

// Each round interpolates between neighbouring points of the round before, until one point on the
// curve is left. For x values 0, 0, 10, 10 and u 0.5 the rounds give 0, 5, 10, then 2.5, 7.5, then
// 5, where the halves meet. A u beyond 1 extends the curve.
void BezierSegment::split(double u, BezierSegment& first, BezierSegment& second) const {
    const double q1x = Lerp(p1x, c1x, u), q1y = Lerp(p1y, c1y, u);
    const double q2x = Lerp(c1x, c2x, u), q2y = Lerp(c1y, c2y, u);
    const double q3x = Lerp(c2x, p2x, u), q3y = Lerp(c2y, p2y, u);
    const double r1x = Lerp(q1x, q2x, u), r1y = Lerp(q1y, q2y, u);
    const double r2x = Lerp(q2x, q3x, u), r2y = Lerp(q2y, q3y, u);
    const double mx = Lerp(r1x, r2x, u), my = Lerp(r1y, r2y, u);
    const BezierSegment whole = *this;  // first or second may be this segment
    first.p1x = whole.p1x, first.p1y = whole.p1y, first.c1x = q1x, first.c1y = q1y;
    first.c2x = r1x, first.c2y = r1y, first.p2x = mx, first.p2y = my;
    second.p1x = mx, second.p1y = my, second.c1x = r2x, second.c1y = r2y;
    second.c2x = q3x, second.c2y = q3y, second.p2x = whole.p2x, second.p2y = whole.p2y;
}

// The chord is never longer than the arc and the control polygon never shorter, so their mean is a
// good estimate once they are close. The tolerance applies to each piece, not to the sum.
double BezierSegment::measure(int depth) const {
    const double chord = Distance(p1x, p1y, p2x, p2y);
    const double polygon =
        Distance(p1x, p1y, c1x, c1y) + Distance(c1x, c1y, c2x, c2y) + Distance(c2x, c2y, p2x, p2y);
    if (std::fabs(chord - polygon) < TOLERANCE || depth >= MaxDepth)
        return (chord + polygon) / 2;
    // The halves are plain numbers on the stack.
    BezierSegment first, second;
    split(0.5, first, second);
    return first.measure(depth + 1) + second.measure(depth + 1);
}

double BezierSegment::get_length() const {
    // With NaN or infinite coordinates the difference in measure is NaN and never passes the
    // tolerance test, so every branch would be halved down to MaxDepth.
    for (double c : {p1x, p1y, c1x, c1y, c2x, c2y, p2x, p2y})
        if (!std::isfinite(c))
            return std::numeric_limits<double>::quiet_NaN();
    return measure(0);
}

double BezierSegment::lengthTo(double u) const {
    BezierSegment first, second;
    split(u, first, second);
    return first.get_length();
}

double BezierSegment::adjust(double f) const {
    const double length = get_length();
    if (length == 0)
        return f;
    const double target = length * f;
    double lo = 0, hi = 1, lengthLo = 0, lengthHi = length, u = 0;
    // Each guess assumes that length grows linearly between the two known ends. With length 100
    // and f 0.25 the first guess is 0.25; if the length there is only 10, the next is 0.75 * 15 /
    // 90 + 0.25 = 0.375. A NaN length makes hi NaN in the first round, which ends the loop with
    // NaN.
    while (hi - lo >= 0.0001) {
        u = (hi - lo) * (target - lengthLo) / (lengthHi - lengthLo) + lo;
        const double at = lengthTo(u);
        if (std::fabs(at - target) <= 0.01)
            return u;
        // On long segments the lengths can be too coarse to come within 0.01 of the target:
        // the step then lands on the end it would move and every further step repeats it.
        if (at < target) {
            if (u == lo)
                return u;
            lo = u, lengthLo = at;
        } else {
            if (u == hi)
                return u;
            hi = u, lengthHi = at;
        }
    }
    return u;
}

std::shared_ptr<BezierCurve> BezierCurve::Make() {
    return std::make_shared<BezierCurve>();
}

void BezierCurve::add_segment(double p1x, double p1y, double c1x, double c1y, double c2x,
                              double c2y, double p2x, double p2y) {
    BezierSegment& s = segments_.emplace_back();
    s.p1x = p1x, s.p1y = p1y, s.c1x = c1x, s.c1y = c1y;
    s.c2x = c2x, s.c2y = c2y, s.p2x = p2x, s.p2y = p2y;
    // lengths_ starts with 0 and so stays one entry longer than segments_: entry i is the length
    // before segment i.
    lengths_.push_back(lengths_.back() + s.get_length());
}

void BezierCurve::sample(double t, Point2D& out) const {
    if (segments_.empty())
        throw Error("Bezier curve has no segments");
    // With lengths 0, 10, 40 and t 0.5 the target is 20, which falls in the second segment at f =
    // (20 - 10) / 30, a third of its length.
    const double target = t * lengths_.back();
    size_t i = 0;
    while (i + 1 < segments_.size() && lengths_[i + 1] < target)
        ++i;
    const double span = lengths_[i + 1] - lengths_[i];
    // A segment of length zero is a point: its start stands for all of it.
    const double f = span == 0 ? 0 : (target - lengths_[i]) / span;
    const BezierSegment& s = segments_[i];
    const double u = s.adjust(f);
    out.setXY(s.x(u), s.y(u));
}

EasingPtr BezierCurve::get_x_sampler() const {
    return std::make_shared<CurveSampler>(shared_from_this(), false);
}

EasingPtr BezierCurve::get_y_sampler() const {
    return std::make_shared<CurveSampler>(shared_from_this(), true);
}

}  // namespace kestrel
