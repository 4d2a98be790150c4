#include "match3/game/field/effect/missile/Missile.h"

#include <cmath>

#include "log/Logger.h"

namespace match3 {

double Missile::SpeedProfile(double tau, double T, double half) {
    if (tau < 0)
        return 0;
    if (tau >= T)
        return 1;
    const double u = tau / T;
    return (2 - 8 * half) * u * u * u + (8 * half - 1) * u * u;
}

double Missile::SpeedHalf(double configured) {
    if (configured >= MinSpeedHalf && configured <= MaxSpeedHalf)
        return configured;
    const double clamped = configured > MaxSpeedHalf ? MaxSpeedHalf : MinSpeedHalf;
    kestrel::Log.warning(LogSender,
                         "Tunable 'MissileFlySpeedHalf' $(value) lies outside 0.125 to 0.5: "
                         "the missiles fly with $(clamped)",
                         kestrel::Record{{"value", configured}, {"clamped", clamped}});
    return clamped;
}

double Missile::CutShare(double f0, double f1) {
    const double rest = 1 - f0;
    if (!(rest > 0))
        return 1;
    return (f1 - f0) / rest;
}

double Missile::RiseEase(double p, double accel) {
    if (p <= 0.5)
        return std::pow(2 * p, accel) / 2;
    return 1 - std::pow(2 * (1 - p), accel) / 2;
}

}  // namespace match3
