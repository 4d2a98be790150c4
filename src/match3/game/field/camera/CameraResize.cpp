/*
 * Works out a window size that grows to the larger size on each axis, waits, then shrinks to the
 * target. A solve call fixes the sizes and phase times and sets the state, and update then spends
 * frame time through the phases. The spare time has to be set after solving, since solving zeroes
 * it.
 */
#include "match3/game/field/camera/CameraResize.h"

#include <cmath>

#include "match3/game/field/camera/Lerp.h"

namespace match3 {

namespace {

double PhaseTime(double distance, double accel) {
    return distance == 0 ? 0 : std::sqrt(2 * distance / accel);
}

double Larger(double x, double y) {
    return x > y ? x : y;
}

}  // namespace

void CameraResize::solveConstant(double width, double height) {
    fromWidth_ = toWidth_ = maxWidth_ = currentWidth_ = width;
    fromHeight_ = toHeight_ = maxHeight_ = currentHeight_ = height;
    expandTime_ = shrinkTime_ = totalTime_ = sleepTime_ = localTime_ = 0;
    state_ = STATE_IDLE;
}

void CameraResize::solveMoveResize(double fromWidth, double fromHeight, double toWidth,
                                   double toHeight) {
    fromWidth_ = fromWidth;
    fromHeight_ = fromHeight;
    toWidth_ = toWidth;
    toHeight_ = toHeight;
    maxWidth_ = Larger(fromWidth, toWidth);
    maxHeight_ = Larger(fromHeight, toHeight);
    // The axis with the longer way sets the time for both. From 600 × 400 to 400 × 600 the maximum
    // is 600 × 600, so each phase covers 200 pixels.
    expandTime_ = PhaseTime(Larger(maxWidth_ - fromWidth, maxHeight_ - fromHeight), EXPAND_ACCEL);
    shrinkTime_ = PhaseTime(Larger(maxWidth_ - toWidth, maxHeight_ - toHeight), SHRINK_ACCEL);
    totalTime_ = expandTime_ + shrinkTime_;
    sleepTime_ = 0;
    state_ = totalTime_ > 0 ? STATE_EXPAND : STATE_IDLE;
    currentWidth_ = fromWidth;
    currentHeight_ = fromHeight;
    localTime_ = 0;
}

void CameraResize::blend(double fromWeight, double fromWidth, double fromHeight, double toWidth,
                         double toHeight) {
    currentWidth_ = fromWidth * fromWeight + toWidth * (1 - fromWeight);
    currentHeight_ = fromHeight * fromWeight + toHeight * (1 - fromWeight);
}

void CameraResize::update(double dt) {
    if (state_ == STATE_IDLE)
        return;
    localTime_ += dt;
    if (state_ == STATE_EXPAND) {
        if (localTime_ >= expandTime_) {
            // The time left over passes to the next phase, so one update can cross several. With
            // nothing to expand this branch is taken at once, which also avoids a division by
            // zero.
            localTime_ -= expandTime_;
            state_ = STATE_SLEEP;
            currentWidth_ = maxWidth_;
            currentHeight_ = maxHeight_;
        } else {
            const double q = Lerp::qinqout(localTime_ / expandTime_);
            blend(q, maxWidth_, maxHeight_, fromWidth_, fromHeight_);
        }
    }
    if (state_ == STATE_SLEEP && localTime_ >= sleepTime_) {
        localTime_ -= sleepTime_;
        state_ = STATE_SHRINK;
    }
    if (state_ == STATE_SHRINK) {
        if (localTime_ >= shrinkTime_) {
            state_ = STATE_IDLE;
            currentWidth_ = toWidth_;
            currentHeight_ = toHeight_;
        } else {
            const double q = Lerp::qinqout(localTime_ / shrinkTime_);
            // The weight of the maximum size falls as q rises, the reverse of the expansion.
            blend(1 - q, maxWidth_, maxHeight_, toWidth_, toHeight_);
        }
    }
}

}  // namespace match3
