#include "match3/game/field/pickup/PickupInstance.h"

#include "error/Error.h"
#include "match3/game/field/pickup/IPickupScoreTarget.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<PickupInstance>& Pool() {
    return kestrel::FreeList<PickupInstance>::Shared();
}

}  // namespace

PickupInstance* PickupInstance::Make(const Request& request, IPickupScoreTarget& target,
                                     PickupController* controller, double flyDelay,
                                     double totalTime) {
    PickupInstance* pickup = Pool().Take();
    pickup->field_ = request.field;
    pickup->target_ = &target;
    pickup->controller_ = controller;
    pickup->id_ = request.id;
    pickup->x_ = request.x;
    pickup->y_ = request.y;
    pickup->visual_ = request.visual;
    pickup->color_ = request.color;
    pickup->flag_ = request.flag;
    pickup->extraDelay_ = request.extraDelay;
    pickup->carriedScore_ = request.score;
    pickup->flyDelay_ = flyDelay;
    pickup->totalTime_ = totalTime;
    pickup->time_ = 0;
    pickup->state_ = StateStay;
    pickup->pickupTransform_.reset();
    pickup->pickupTransform_.bind(pickup);
    pickup->particleTransform_.reset();
    return pickup;
}

void PickupInstance::update(double dt) {
    switch (state_) {
        case StateStay:
            // At least one update at the start, even with no wait.
            time_ += dt;
            if (time_ >= flyDelay_) {
                time_ = 0;
                state_ = StateLive;
            }
            break;
        case StateLive:
            time_ += dt;
            if (time_ >= totalTime_)
                arrive();
            break;
        case StateDying:
            // No particles to wait for yet.
            state_ = StateDead;
            break;
        default:
            break;
    }
}

void PickupInstance::arrive() {
    state_ = StateDying;
    visual_.reset();
    if (target_)
        target_->addScoreFromPickup(this, carriedScore_);
}

void PickupInstance::dispose() {
    if (!kestrel::FreeList<PickupInstance>::isLive(this))
        throw kestrel::Error("double free");
    field_ = nullptr;
    target_ = nullptr;
    controller_ = nullptr;
    visual_.reset();
    id_.clear();
    state_ = StateDead;
    pickupTransform_.reset();
    pickupTransform_.bind(nullptr);
    Pool().Give(this);
}

}  // namespace match3
