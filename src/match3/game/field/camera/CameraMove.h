#pragma once
// The flight of the camera's centre along a spline: it accelerates at A up to the top speed V,
// cruises, and decelerates symmetrically, so that the path fraction it has covered follows an
// exact profile in pixels. A and V are read when a move is planned (CameraAccel and
// CameraMaxSpeed of the tunables, in pixels). A move shorter than the common time of a camera
// plan sleeps half of the spare time first.
//
// A tunable that is not a number above 0 would plan an endless move; such a move ends at once
// at its target, with one warning naming the tunable.

#include <vector>

#include "match3/game/field/camera/Spline2D.h"

namespace match3 {

class GameConstants;

class CameraMove {
public:
    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_MOVING = 1;

    // The tunables must outlive the move.
    explicit CameraMove(const GameConstants& constants);

    void clear();
    bool isRunning() const { return state_ == STATE_MOVING; }
    // A straight move; idle at the source when both points are equal.
    void solveLinear(double sourceX, double sourceY, double targetX, double targetY);
    // A move along the spline through the x, y pairs in order.
    void solvePath(const std::vector<double>& path);
    // Sleeps (totalTime - this move's total time) / 2 before moving.
    void alignToTotalTime(double totalTime);
    void update(double dt);

    double centerX() const { return centerX_; }
    double centerY() const { return centerY_; }
    double totalTime() const { return totalTime_; }
    double accelTime() const { return accelTime_; }
    double deaccelStart() const { return deaccelStart_; }
    double sleepTime() const { return sleepTime_; }
    double accelP() const { return accelP_; }
    double deaccelP() const { return deaccelP_; }
    int state() const { return state_; }
    const Spline2D& spline() const { return spline_; }

private:
    // Plans the profile over the filled spline.
    void solve();
    // Ends the move at the spline's end point.
    void finish();
    double pathFraction(double t) const;

    const GameConstants& constants_;
    Spline2D spline_;
    int state_ = STATE_IDLE;
    double accel_ = 0;
    double maxSpeed_ = 0;
    double totalTime_ = 0;
    double accelTime_ = 0;
    double deaccelStart_ = 0;
    double sleepTime_ = 0;
    double localTime_ = 0;
    double accelP_ = 0;
    double deaccelP_ = 0;
    double centerX_ = 0;
    double centerY_ = 0;
};

}  // namespace match3
