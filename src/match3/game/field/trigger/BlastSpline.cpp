/*
 * Computes the weight from two polynomials that meet at value 1 with zero slope, so the push turns
 * smoothly.
 */
#include "match3/game/field/trigger/BlastSpline.h"

namespace match3 {

BlastSpline::BlastSpline(double s) : sharpness(s), a_(-1 / (s * s)), b_(2 / s), w_(1 / (1 - s)) {}

double BlastSpline::getSample(const kestrel::ISampler*, double t) const {
    if (t < sharpness)
        return (a_ * t + b_) * t;
    const double u = (t - sharpness) * w_;
    return 1 + (2 * u - 3) * u * u;
}

}  // namespace match3
