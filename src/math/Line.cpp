/*
 * Solves the two line equations by Cramer's rule.
 */
#include "math/Line.h"

#include <cmath>

namespace kestrel {

bool Line::Intersects(double a1, double b1, double c1, double a2, double b2, double c2,
                      Point2D& pt) {
    const double det = a1 * b2 - a2 * b1;
    // Written as a negation so that a NaN determinant also returns false.
    if (!(std::fabs(det) > 0.000001))
        return false;
    pt.x = (b1 * c2 - b2 * c1) / det;
    pt.y = (a2 * c1 - a1 * c2) / det;
    return true;
}

}  // namespace kestrel
