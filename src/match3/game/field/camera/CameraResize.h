#pragma once
// The change of the camera's window size during a camera plan: it first expands to the larger
// of the two sizes on each axis, holds that size for the spare time of the plan, then shrinks
// to the target size, each phase eased in and out at a fixed acceleration.

namespace match3 {

class CameraResize {
public:
    // Pixels per second squared.
    static constexpr double EXPAND_ACCEL = 4000;
    static constexpr double SHRINK_ACCEL = 4000;

    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_EXPAND = 1;
    static constexpr int STATE_SLEEP = 2;
    static constexpr int STATE_SHRINK = 3;

    void clear() { state_ = STATE_IDLE; }
    bool isRunning() const { return state_ != STATE_IDLE; }
    // Holds the size: idle, total time 0.
    void solveConstant(double width, double height);
    void solveMoveResize(double fromWidth, double fromHeight, double toWidth, double toHeight);
    // The spare time (totalTime - this resize's total time) is spent at the maximum size.
    void alignToTotalTime(double totalTime) { sleepTime_ = totalTime - totalTime_; }
    void update(double dt);

    double currentWidth() const { return currentWidth_; }
    double currentHeight() const { return currentHeight_; }
    double totalTime() const { return totalTime_; }
    double expandTime() const { return expandTime_; }
    double sleepTime() const { return sleepTime_; }
    double shrinkTime() const { return shrinkTime_; }
    double maxWidth() const { return maxWidth_; }
    double maxHeight() const { return maxHeight_; }
    int state() const { return state_; }

private:
    void blend(double fromWeight, double fromWidth, double fromHeight, double toWidth,
               double toHeight);

    int state_ = STATE_IDLE;
    double fromWidth_ = 0;
    double fromHeight_ = 0;
    double toWidth_ = 0;
    double toHeight_ = 0;
    double maxWidth_ = 0;
    double maxHeight_ = 0;
    double expandTime_ = 0;
    double sleepTime_ = 0;
    double shrinkTime_ = 0;
    double totalTime_ = 0;
    double localTime_ = 0;
    double currentWidth_ = 0;
    double currentHeight_ = 0;
};

}  // namespace match3
