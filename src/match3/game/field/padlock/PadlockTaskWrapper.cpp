/*
 * Carries one task icon through its counting, a delayed completion and its removal. onProgress
 * pushes completionDelay_ out, onCompleted only sets a flag, and update spends the delay and then
 * tells the icon once. checkEnd runs after that report and after the padlock's removal, so a
 * completed wrapper goes at whichever of the two comes last.
 */
#include "match3/game/field/padlock/PadlockTaskWrapper.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "match3/game/field/padlock/PadlockTaskOverlay.h"
#include "match3/game/widget/TaskIcon.h"
#include "math/Transform2D.h"

namespace match3 {

PadlockTaskWrapper::PadlockTaskWrapper(PadlockTaskOverlay& owner, std::unique_ptr<TaskIcon> icon)
    : owner_(owner), icon_(std::move(icon)), root_(kestrel::DisplayObject::Make()) {
    if (icon_ && icon_->root())
        root_->appendChild(icon_->root());
}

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
    if (disposed_)
        return;
    // A delay that never runs out would keep the icon, and the padlock's wrapper, for ever.
    const double d = std::isfinite(delay) && delay > 0 ? delay : 0;
    icon_->onProgress(current, d);
    // The longest wait wins: a step with delay 0.5 sets 0.8, and a step right after it with delay
    // 0 asks for 0.3 and leaves the 0.8 standing.
    completionDelay_ = std::max(completionDelay_, d + CompletionHold);
}

void PadlockTaskWrapper::onCompleted() {
    completed_ = true;
}

void PadlockTaskWrapper::onTargetChanged(int32_t target) {
    if (icon_)
        icon_->onTargetChanged(target);
}

void PadlockTaskWrapper::update(double dt) {
    if (disposed_)
        return;
    icon_->update(dt);
    if (completionReported_)
        return;
    if (completionDelay_ > 0)
        completionDelay_ -= dt;
    if (completionDelay_ <= 0 && completed_) {
        icon_->onCompleted();
        completionReported_ = true;
        checkEnd();
    }
}

void PadlockTaskWrapper::onPadlockRemoved() {
    padlockAlive_ = false;
    checkEnd();
}

void PadlockTaskWrapper::checkEnd() {
    if (!padlockAlive_ && (completionReported_ || !completed_))
        dispose();
}

void PadlockTaskWrapper::dispose() {
    if (disposed_)
        return;
    // Set first, since the destructor calls dispose again and must find nothing left to do. The
    // members are still used after removeWrapper, which relies on the layer keeping the object
    // until this call has returned.
    disposed_ = true;
    owner_.removeWrapper(*this);
    if (icon_) {
        icon_->dispose();
        icon_.reset();
    }
    if (root_) {
        if (!root_->disposed())
            root_->dispose();
        root_.reset();
    }
}

}  // namespace match3
