#include "match3/game/field/pickup/PickupController.h"

#include <algorithm>

#include "match3/game/field/pickup/IPickupScoreTarget.h"

namespace match3 {

PickupController::~PickupController() {
    for (PickupInstance* pickup : pickups_)
        pickup->dispose();
}

PickupInstance* PickupController::createPickup(const PickupInstance::Request& request,
                                               IPickupScoreTarget& target) {
    if (request.id.empty()) {
        target.addScoreFromPickup(nullptr, request.score);
        return nullptr;
    }
    PickupInstance* pickup = PickupInstance::Make(request, target, this, flyDelay_, totalTime_);
    pickups_.push_back(pickup);
    return pickup;
}

void PickupController::update(double dt) {
    const double step = dt * UpdateRate;
    // A target told of an arrival may start new flights: those join from the next update.
    const size_t count = pickups_.size();
    for (size_t i = 0; i < count; ++i)
        pickups_[i]->update(step);
    deadPickups_.clear();
    for (PickupInstance* pickup : pickups_)
        if (pickup->isDead())
            deadPickups_.push_back(pickup);
    if (deadPickups_.empty())
        return;
    pickups_.erase(std::remove_if(pickups_.begin(), pickups_.end(),
                                  [](PickupInstance* pickup) { return pickup->isDead(); }),
                   pickups_.end());
    for (PickupInstance* pickup : deadPickups_)
        pickup->dispose();
    deadPickups_.clear();
}

void PickupController::disposeFieldPickups(const GameField& field) {
    deadPickups_.clear();
    for (PickupInstance* pickup : pickups_)
        if (pickup->field() == &field)
            deadPickups_.push_back(pickup);
    pickups_.erase(
        std::remove_if(pickups_.begin(), pickups_.end(),
                       [&field](PickupInstance* pickup) { return pickup->field() == &field; }),
        pickups_.end());
    for (PickupInstance* pickup : deadPickups_)
        pickup->dispose();
    deadPickups_.clear();
}

}  // namespace match3
