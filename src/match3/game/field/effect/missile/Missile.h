#pragma once
// The field object of one engine missile: it rises from the chip that launched it to a hover
// point on a circle around it, hovers until the engine has chosen its target, then flies
// along its flight curve to the target, following it if it moves, timed so that it arrives
// "MissileHitOffset" seconds before the engine's hit.
//
// Built so far: the timing laws the flight is drawn by (the speed profile along the curve,
// the eased rise and the share each update cuts off the curve). Not built yet: the field
// object itself (Make, launch, onHitBegin, the phases, the hover point, the view and the hit
// and end effects), so the presenter shows no missiles.
// Issue 70 builds the rest.

#include <cstdint>

#include "match3/game/field/object/FieldObject.h"

namespace match3 {

class Missile final : public FieldObject {
public:
    static constexpr int32_t PhaseDelay = 0;
    static constexpr int32_t PhaseGoToOrbit = 1;
    static constexpr int32_t PhaseOrbit = 2;
    static constexpr int32_t PhaseFlyDelay = 3;
    static constexpr int32_t PhaseFly = 4;

    // "MissileFlySpeedHalf" outside these bounds makes the profile leave [0, 1] and turn back.
    static constexpr double MinSpeedHalf = 0.125;
    static constexpr double MaxSpeedHalf = 0.5;

    // The progress along the curve (its parameter) after tau of a flight lasting T, with
    // `half` the progress at half time: 0 before the start, 1 from T on, and
    // (2 - 8H) u^3 + (8H - 1) u^2 between (u = tau / T), starting at zero speed.
    static double SpeedProfile(double tau, double T, double half);
    // "MissileFlySpeedHalf" clamped into [1/8, 1/2]; a value outside (or not a number) logs a
    // warning naming the key.
    static double SpeedHalf(double configured);
    // The share of the remaining curve one update cuts off to move from progress f0 to f1:
    // (f1 - f0) / (1 - f0), or 1 (onto the curve's end) once nothing remains.
    static double CutShare(double f0, double f1);
    // Symmetric ease-in and ease-out of a progress p in [0, 1]: A(2p) / 2 up to one half,
    // 1 - A(2 (1 - p)) / 2 above, with A(x) = x ^ accel.
    static double RiseEase(double p, double accel);

    std::string className() const override { return "match3::Missile"; }

private:
    Missile() = default;
    ~Missile() override = default;
};

}  // namespace match3
