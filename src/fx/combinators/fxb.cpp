#include "fx/combinators/fxb.h"

#include <limits>

#include "fx/easing/Spline.h"

namespace kestrel {

fxb::SplinePoint::SplinePoint(double v)
    : t(std::numeric_limits<double>::quiet_NaN()),
      x(v),
      dx(std::numeric_limits<double>::quiet_NaN()) {}

EasingPtr fxb::spline(std::initializer_list<SplinePoint> points) {
    SplineSolver solver;
    for (const SplinePoint& p : points)
        solver.addPoint(p.t, p.x, p.dx);
    return EasingSpline::Make(solver.solve());
}

}  // namespace kestrel
