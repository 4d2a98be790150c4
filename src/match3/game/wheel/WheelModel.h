#pragma once
// The small physical model behind a fortune wheel: a wheel with pins on its rim turning under
// a flexible arrow at the top. The wheel slows down by friction and by the pins pushing the
// arrow aside, and precompute simulates a whole spin at once in steps of 1/60 s, recording
// every frame, so the sector it stops on is known before the spin is shown.
//
// Lengths are pixels, angles radians, times seconds. A positive speed turns the wheel
// clockwise on screen; the rotation grows with the spin. A pin's normalised angle is its angle
// clockwise from the top of the wheel at rotation 0, in [0, 2 pi); the pins are kept sorted by
// it, and sector i is the arc from pin i to pin i + 1 (the last pin to the first for the last
// sector).

#include <cstdint>
#include <vector>

#include "match3/game/wheel/WheelSpinData.h"

namespace match3 {

class WheelModel {
public:
    static constexpr double radius = 290;
    // Pins stand this far inside the rim.
    static constexpr double pinOffset = 50;
    // The arrow's pivot is this far outside the rim.
    static constexpr double arrowOffset = 30;
    static constexpr double maxArrowOffset = 0.42;
    // The deflection while a pin slides off the arrow's tip.
    static constexpr double tipArrowOffset = 0.4;
    // Pin offsets at which a pin starts to push the arrow, pushes it fully, releases it.
    static constexpr double arrowOffsetA = 0.07;
    static constexpr double arrowOffsetB = -0.07;
    static constexpr double arrowOffsetC = -0.14;
    // The arrow's linear return (radians per second) and exponential return (per second).
    static constexpr double arrowReturnSpeed = 2;
    static constexpr double arrowReturnFactor = 0.2;
    // Braking of the wheel by a fully and by a barely pushed arrow, per second.
    static constexpr double arrowMaxStoppingPower = 0.1;
    static constexpr double arrowMinStoppingPower = 0.06;
    // The part of a sudden deflection taken off the speed at once.
    static constexpr double arrowPressbackPower = 0.1;
    // Constant friction (radians per second per second) and exponential damping (per second).
    static constexpr double friction = 0.01;
    static constexpr double frictionFactor = 0.6;

    static constexpr double StepTime = 1.0 / 60;
    // Recorded frames from the finish frame to the track's end.
    static constexpr int32_t FinishOffset = 120;
    // A spin that has not stopped after this many frames (ten minutes) is refused: only a
    // start far outside a wheel's range (an infinite speed, a rotation so large that a step
    // cannot change it) gets there.
    static constexpr int32_t MaxFrames = 36000;

    // A pin at `angle` degrees, counter-clockwise from the right with y up.
    void addPin(double angle);
    // Simulates the spin from the start rotation at the initial speed `spin`: the track, its
    // finish frame and its final sector. Needs at least one pin; refuses ("the wheel did not
    // stop within 36000 frames") a spin that does not end.
    WheelSpinData precompute(double startRotation, double spin);

    // The pins' drawing angles (screen, y down) in the order they were added.
    std::vector<double> angles;

    const std::vector<double>& pins() const { return pins_; }
    double speed() const { return speed_; }
    double rotation() const { return rotation_; }
    double arrowRotation() const { return arrowRotation_; }

private:
    // The normalised wheel angle under the arrow.
    double arrowPoint() const;
    // The index of the pin nearest to the arrow point.
    int32_t pinArea() const;
    // The arrow point less the nearest pin's angle, in [-pi, pi].
    double pinOffsetAt() const;
    // One step of dt; false when the spin has ended.
    bool step(double dt);

    std::vector<double> pins_;
    double speed_ = 0;
    double rotation_ = 0;
    double arrowRotation_ = 0;
    double lastPinOffset_ = 0;
    int32_t lastPinArea_ = 0;
};

}  // namespace match3
