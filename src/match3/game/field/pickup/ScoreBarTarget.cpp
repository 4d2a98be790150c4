/*
 * Keeps a running score and a bare display object that pickups can fly to. Scores only change the
 * number; text builds the string on request.
 */
#include "match3/game/field/pickup/ScoreBarTarget.h"

#include "math/Transform2D.h"

namespace match3 {

ScoreBarTarget::ScoreBarTarget(int32_t target)
    : root_(kestrel::DisplayObject::Make()), target_(target) {}

ScoreBarTarget::~ScoreBarTarget() {
    dispose();
}

void ScoreBarTarget::addScoreFromPickup(PickupInstance* /*pickup*/, int32_t score) {
    current_ += score;
}

void ScoreBarTarget::setPosition(double x, double y) {
    if (root_)
        root_->transform().setPosition(x, y);
}

void ScoreBarTarget::dispose() {
    // A null root_ marks the bar as disposed, so the destructor may follow an explicit dispose.
    if (!root_)
        return;
    root_->removeFromParent();
    if (!root_->disposed())
        root_->dispose();
    root_.reset();
}

std::string ScoreBarTarget::text() const {
    return std::to_string(current_) + "/" + std::to_string(target_);
}

}  // namespace match3
