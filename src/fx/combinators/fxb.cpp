/*
 * Builds interpolators and splines for native code; the three interpolator builders differ only in
 * the layer number they pass, 1 for pset, 0 for padd and 2 for pmul.
 */
#include "fx/combinators/fxb.h"

#include <limits>

#include "fx/easing/Spline.h"
#include "fx/props/InterpProp.h"

namespace kestrel {

// NaN marks time and slope as unspecified: SplinePoint(5) at the head of a list gets time 0 and
// slope 0.
fxb::SplinePoint::SplinePoint(double v)
    : t(std::numeric_limits<double>::quiet_NaN()),
      x(v),
      dx(std::numeric_limits<double>::quiet_NaN()) {}

InterpProp* fxb::pset(NumberProperty* prop, EasingPtr val, EasingPtr alpha) {
    return InterpProp::Make(prop, 1, std::move(val), std::move(alpha));
}

InterpProp* fxb::padd(NumberProperty* prop, EasingPtr val, EasingPtr alpha) {
    return InterpProp::Make(prop, 0, std::move(val), std::move(alpha));
}

InterpProp* fxb::pmul(NumberProperty* prop, EasingPtr val, EasingPtr alpha) {
    return InterpProp::Make(prop, 2, std::move(val), std::move(alpha));
}

EasingPtr fxb::spline(std::initializer_list<SplinePoint> points) {
    SplineSolver solver;
    for (const SplinePoint& p : points)
        solver.addPoint(p.t, p.x, p.dx);
    return EasingSpline::Make(solver.solve());
}

}  // namespace kestrel
