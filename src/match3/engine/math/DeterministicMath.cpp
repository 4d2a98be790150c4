#include "match3/engine/math/DeterministicMath.h"

#include <cmath>
#include <limits>

namespace match3 {

namespace {

// ln 2 split so that k * Ln2High is exact for the k that occur (|k| < 2048).
constexpr double Ln2High = 6.93147180369123816490e-01;
constexpr double Ln2Low = 1.90821492927058770002e-10;
constexpr double InvLn2 = 1.44269504088896338700e+00;

}  // namespace

double DeterministicMath::exp(double x) {
    if (std::isnan(x))
        return x;
    if (x > 709.78)
        return std::numeric_limits<double>::infinity();
    if (x < -745.2)
        return 0.0;
    // x = k ln2 + r with |r| <= ln2 / 2 (plus rounding); floor and ldexp are exact.
    const double k = std::floor(x * InvLn2 + 0.5);
    const double r = (x - k * Ln2High) - k * Ln2Low;
    // Taylor series to r^14 / 14!, by Horner's rule from the highest term.
    double sum = 1.0;
    for (int n = 14; n >= 1; --n)
        sum = 1.0 + sum * r / n;
    return std::ldexp(sum, static_cast<int>(k));
}

}  // namespace match3
