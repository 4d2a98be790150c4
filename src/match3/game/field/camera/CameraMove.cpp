/*
 * Plans a timed flight along a spline and samples it as time passes. solveLinear and solvePath
 * fill the spline and share solve, which works out the phase times and path fractions; update then
 * turns elapsed time into a fraction and the fraction into a centre. alignToTotalTime has to
 * follow planning, because solve resets the sleep.
 */
#include "match3/game/field/camera/CameraMove.h"

#include <cmath>
#include <string>

#include "data/Value.h"
#include "log/Logger.h"
#include "match3/game/GameConstants.h"

namespace match3 {

CameraMove::CameraMove(const GameConstants& constants) : constants_(constants) {}

void CameraMove::clear() {
    state_ = STATE_IDLE;
}

void CameraMove::solveLinear(double sourceX, double sourceY, double targetX, double targetY) {
    spline_.clear();
    spline_.addPoint(sourceX, sourceY);
    spline_.addPoint(targetX, targetY);
    solve();
}

void CameraMove::solvePath(const std::vector<double>& path) {
    spline_.clear();
    // Stops before an unpaired last value.
    for (size_t i = 0; i + 1 < path.size(); i += 2)
        spline_.addPoint(path[i], path[i + 1]);
    solve();
}

void CameraMove::solve() {
    spline_.calculate();
    localTime_ = 0;
    sleepTime_ = 0;
    // Stays 0 for a move that ends at once, so it does not lengthen the common plan time.
    totalTime_ = 0;
    state_ = STATE_IDLE;
    centerX_ = spline_.getStartX();
    centerY_ = spline_.getStartY();
    const double length = spline_.getLength();
    if (length == 0)
        return;
    accel_ = constants_.CameraAccel;
    maxSpeed_ = constants_.CameraMaxSpeed;
    // Written as a negated comparison so that NaN is caught too.
    const bool accelBad = !(accel_ > 0);
    const bool speedBad = !(maxSpeed_ > 0);
    if (accelBad || speedBad) {
        const char* name = accelBad && speedBad ? "CameraAccel and CameraMaxSpeed"
                           : accelBad           ? "CameraAccel"
                                                : "CameraMaxSpeed";
        kestrel::Log.warning("camera",
                             "$(name) is not a number above 0: the camera move ends at its "
                             "target at once",
                             kestrel::Record{{"name", std::string(name)}});
        finish();
        return;
    }
    const double half = length / 2;
    accelTime_ = maxSpeed_ / accel_;
    const double accelDistance = maxSpeed_ * accelTime_ / 2;
    if (accelDistance <= half) {
        // The profile is symmetric, so it is planned for one half and doubled. Length 1000 with
        // acceleration 500 and top speed 500 gives accelTime_ 1 over 250 pixels, cruise 0.5,
        // totalTime_ 3, deaccelStart_ 2, and fractions 0.25 and 0.75.
        const double cruise = (half - accelDistance) / maxSpeed_;
        totalTime_ = 2 * (accelTime_ + cruise);
        accelP_ = accelDistance / length;
        deaccelP_ = (accelDistance + 2 * (half - accelDistance)) / length;
        deaccelStart_ = accelTime_ + 2 * cruise;
    } else {
        // Too short to reach top speed, so it accelerates to the midpoint and brakes from there.
        // Length 125 at acceleration 500 gives accelTime_ 0.5 and totalTime_ 1.
        accelTime_ = std::sqrt(2 * half / accel_);
        deaccelStart_ = accelTime_;
        totalTime_ = 2 * accelTime_;
        accelP_ = deaccelP_ = 0.5;
    }
    state_ = STATE_MOVING;
}

void CameraMove::alignToTotalTime(double totalTime) {
    sleepTime_ = (totalTime - totalTime_) / 2;
}

void CameraMove::finish() {
    state_ = STATE_IDLE;
    centerX_ = spline_.getEndX();
    centerY_ = spline_.getEndY();
}

void CameraMove::update(double dt) {
    if (state_ != STATE_MOVING)
        return;
    if (sleepTime_ > 0) {
        sleepTime_ -= dt;
        if (sleepTime_ >= 0)
            return;
        // The part of the step beyond the sleep goes into the move: 0.01 left and a step of 0.03
        // move it by 0.02.
        dt = -sleepTime_;
    }
    localTime_ += dt;
    if (localTime_ >= totalTime_) {
        finish();
        return;
    }
    const double p = pathFraction(localTime_);
    centerX_ = spline_.sampleX(p);
    centerY_ = spline_.sampleY(p);
}

double CameraMove::pathFraction(double t) const {
    if (t < accelTime_) {
        const double r = t / accelTime_;
        return accelP_ * r * r;
    }
    // Without a cruise deaccelStart_ equals accelTime_, so this branch is not entered and its
    // division by zero cannot occur.
    if (t < deaccelStart_)
        return accelP_ + (deaccelP_ - accelP_) * (t - accelTime_) / (deaccelStart_ - accelTime_);
    const double u = (t - deaccelStart_) / (totalTime_ - deaccelStart_);
    // Mirrors the acceleration curve: with fractions 0.25 and 0.75, halfway through braking gives
    // 0.9375.
    return deaccelP_ + (1 - deaccelP_) * (1 - (1 - u) * (1 - u));
}

}  // namespace match3
