#include "match3/game/field/padlock/PadlockTaskWrapper.h"

#include <algorithm>
#include <cmath>

#include "math/Transform2D.h"

namespace match3 {

PadlockTaskWrapper::PadlockTaskWrapper(int32_t current, int32_t target)
    : root_(kestrel::DisplayObject::Make()), current_(current), target_(target) {}

PadlockTaskWrapper::~PadlockTaskWrapper() {
    dispose();
}

void PadlockTaskWrapper::setPosition(double x, double y, double scale) {
    if (!root_)
        return;
    root_->transform().setPosition(x, y + DownShift);
    root_->transform().setUniformScale(scale);
}

void PadlockTaskWrapper::onProgress(int32_t current, double delay) {
    // A negative or non-finite delay is no reason to hold a count back for ever.
    const double d = std::isfinite(delay) && delay > 0 ? delay : 0;
    pending_.push_back({time_ + d, current});
    lastStepAt_ = std::max(lastStepAt_, time_ + d);
    if (completed_)
        completeAt_ = std::max(completeAt_, lastStepAt_ + CompletionHold);
    settle();
}

void PadlockTaskWrapper::onCompleted() {
    if (completed_)
        return;
    completed_ = true;
    completeAt_ = std::max(time_, lastStepAt_) + CompletionHold;
}

void PadlockTaskWrapper::onTargetChanged(int32_t target) {
    target_ = target;
}

void PadlockTaskWrapper::onPadlockRemoved() {
    padlockRemoved_ = true;
    if (!completed_ || completedShown_)
        dispose();
}

void PadlockTaskWrapper::dispose() {
    if (disposed_)
        return;
    disposed_ = true;
    pending_.clear();
    if (root_) {
        root_->removeFromParent();
        if (!root_->disposed())
            root_->dispose();
        root_.reset();
    }
}

void PadlockTaskWrapper::update(double dt) {
    if (disposed_)
        return;
    if (std::isfinite(dt) && dt > 0)
        time_ += dt;
    settle();
    if (completed_ && !completedShown_ && time_ >= completeAt_) {
        completedShown_ = true;
        if (padlockRemoved_)
            dispose();
    }
}

void PadlockTaskWrapper::settle() {
    // Steps in the order they were told; each one waits for its own time.
    size_t done = 0;
    while (done < pending_.size() && pending_[done].at <= time_) {
        current_ = pending_[done].current;
        ++done;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
}

std::string PadlockTaskWrapper::text() const {
    return std::to_string(current_) + "/" + std::to_string(target_);
}

}  // namespace match3
