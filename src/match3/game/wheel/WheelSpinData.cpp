/*
 * Records a spin frame by frame and reads it back at any playback time, with t_ as the one cursor
 * shared by both value lists.
 */
#include "match3/game/wheel/WheelSpinData.h"

#include <algorithm>
#include <cmath>

namespace match3 {

void WheelSpinData::addPoint(double rotation, double arrowRotation) {
    rotations_.push_back(rotation);
    arrows_.push_back(arrowRotation);
}

void WheelSpinData::setFinished(int32_t offset) {
    if (finishFrame_ != -1)
        return;
    // 600 frames with an offset of 120 finish at frame 480; 50 frames finish at 0.
    const int64_t frame = static_cast<int64_t>(rotations_.size()) - offset;
    finishFrame_ = static_cast<int32_t>(std::max<int64_t>(frame, 0));
}

bool WheelSpinData::isFinished() const {
    // Compared as doubles: a long playback's frame number need not fit an integer.
    const double frame = std::floor(t_ * FrameRate);
    return (finishFrame_ != -1 && frame > finishFrame_) ||
           frame >= static_cast<double>(rotations_.size());
}

void WheelSpinData::advanceToFinish() {
    // An unset finish frame of -1 gives a negative time, so t_ stays.
    t_ = std::max(t_, finishFrame_ / FrameRate);
}

double WheelSpinData::valueAt(const std::vector<double>& values) const {
    if (values.empty())
        return 0;
    const double at = t_ * FrameRate;
    const double frame = std::floor(at);
    // Keeps f + 1 below in range.
    if (frame >= static_cast<double>(values.size() - 1))
        return values.back();
    if (frame < 0)
        return values.front();
    const double w = at - frame;
    const size_t f = static_cast<size_t>(frame);
    // At t = 0.025 the position is 1.5, halfway between frames 1 and 2.
    return values[f] * (1 - w) + values[f + 1] * w;
}

}  // namespace match3
