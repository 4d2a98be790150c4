/*
 * Steps a wheel and its arrow through time until the wheel rests free of the arrow. precompute
 * resets the motion state and repeats step, which turns the wheel, derives the arrow's deflection
 * from the nearest pin and takes the arrow's resistance off the speed. The pin lookups work from
 * rotation_ and the sorted pins_, so the pins must be added before a spin.
 */
#include "match3/game/wheel/WheelModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "error/Error.h"

namespace match3 {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double TwoPi = 2 * std::numbers::pi;

// x mod 2 pi in [0, 2 pi).
double WrapTurn(double x) {
    // fmod keeps the sign of x: -1 stays -1 and is then lifted to about 5.28.
    const double r = std::fmod(x, TwoPi);
    return r < 0 ? r + TwoPi : r;
}

}  // namespace

void WheelModel::addPin(double angle) {
    const double a = -angle * Pi / 180;
    angles.push_back(a);
    const double n = WrapTurn(a + TwoPi + Pi / 2);
    pins_.insert(std::upper_bound(pins_.begin(), pins_.end(), n), n);
}

double WheelModel::arrowPoint() const {
    return TwoPi - WrapTurn(rotation_);
}

int32_t WheelModel::pinArea() const {
    const double p = arrowPoint();
    int32_t best = 0;
    double bestDistance = 0;
    for (size_t i = 0; i < pins_.size(); ++i) {
        double distance = std::abs(p - pins_[i]);
        // Takes the shorter way round: a point at 6.2 and a pin at 0.1 are about 0.18 apart, not
        // 6.1.
        if (distance > Pi)
            distance = TwoPi - distance;
        if (i == 0 || distance < bestDistance) {
            best = static_cast<int32_t>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// Needs at least one pin. The offset falls as the wheel turns forwards, so a pin meets the arrow
// at a positive offset and leaves it at a negative one.
double WheelModel::pinOffsetAt() const {
    double d = arrowPoint() - pins_[static_cast<size_t>(pinArea())];
    if (d > Pi)
        d -= TwoPi;
    else if (d < -Pi)
        d += TwoPi;
    return d;
}

bool WheelModel::step(double dt) {
    const int32_t count = static_cast<int32_t>(pins_.size());
    const int32_t area = pinArea();
    rotation_ += dt * speed_;
    const double d = pinOffsetAt();

    // The arrow's target deflection: rising while the pin pushes it, then a little lower while
    // the pin slides off its tip.
    double target = 0;
    // At d = 0 the target is half of 0.42, 0.21. At d = -0.105 the second branch gives 0.41, and
    // both branches meet at 0.42 for d = -0.07.
    if (arrowOffsetB <= d && d < arrowOffsetA)
        target = (1 - (d - arrowOffsetB) / (arrowOffsetA - arrowOffsetB)) * maxArrowOffset;
    else if (arrowOffsetC <= d && d <= arrowOffsetB)
        target =
            (d - arrowOffsetC) / (arrowOffsetB - arrowOffsetC) * (maxArrowOffset - tipArrowOffset) +
            tipArrowOffset;
    // Full deflection where a step skipped the pushing: more than one pin in one step, an area
    // jump or a turn back, a pin past the point of full deflection within the step.
    if (dt * speed_ > TwoPi / count)
        target = maxArrowOffset;
    else if ((lastPinArea_ - area + 10 * count) % count > 1)
        target = maxArrowOffset;
    else if ((area == lastPinArea_ || lastPinArea_ == (area + 1) % count) &&
             lastPinOffset_ > arrowOffsetB && d < arrowOffsetB)
        target = maxArrowOffset;
    // Stored only after the tests above, which compare with the previous step.
    lastPinOffset_ = d;
    lastPinArea_ = area;

    double press = 0;
    // The arrow jumps to its target and the wheel pays a tenth of the gap, whatever dt is: a jump
    // of 0.42 costs 0.042 rad/s.
    if (arrowRotation_ < target) {
        press = (target - arrowRotation_) * arrowPressbackPower;
        arrowRotation_ = target;
    }
    arrowRotation_ -= arrowReturnSpeed * dt;
    arrowRotation_ *= std::pow(arrowReturnFactor, dt);
    if (arrowRotation_ < 0)
        arrowRotation_ = 0;
    double push = 0;
    // The return has just pulled the arrow back below a pin that still holds it. The shortfall
    // sets the braking, between the minimum and maximum stopping power.
    if (arrowRotation_ < target) {
        push = target - arrowRotation_;
        arrowRotation_ = target;
    }
    if (push > 0)
        speed_ -= (arrowMinStoppingPower +
                   push / maxArrowOffset * (arrowMaxStoppingPower - arrowMinStoppingPower)) *
                  dt;
    speed_ -= press;

    const double sign = speed_ > 0 ? 1 : -1;
    // The min lets friction bring the speed to zero but never reverse it.
    speed_ -= sign * std::min(std::abs(speed_), friction * dt);
    speed_ *= std::pow(frictionFactor, dt);
    // A still wheel with a pin against the arrow goes on: the arrow's braking of at least 0.06
    // exceeds the friction of 0.01, so the speed turns negative and the wheel rolls back off the
    // arrow.
    return std::abs(speed_) > 0.0001 || target != 0;
}

WheelSpinData WheelModel::precompute(double startRotation, double spin) {
    if (pins_.empty())
        throw kestrel::Error("a wheel needs a pin to spin");
    speed_ = spin;
    rotation_ = startRotation;
    arrowRotation_ = 0;
    lastPinOffset_ = 0;
    lastPinArea_ = 0;
    WheelSpinData data;
    data.addPoint(rotation_, arrowRotation_);
    while (step(StepTime)) {
        if (data.frames() >= static_cast<size_t>(MaxFrames))
            throw kestrel::Error("the wheel did not stop within " + std::to_string(MaxFrames) +
                                 " frames");
        data.addPoint(rotation_, arrowRotation_);
    }
    data.setFinished(FinishOffset);
    const int32_t k = pinArea();
    const int32_t count = static_cast<int32_t>(pins_.size());
    // With the arrow at or past pin k it is in sector k, otherwise in the one before: k = 0 with a
    // negative offset gives 6 of 7.
    data.setFinalSector(pinOffsetAt() >= 0 ? k : (k + count - 1) % count);
    return data;
}

}  // namespace match3
