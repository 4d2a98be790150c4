#pragma once
// The pickup layer of a match screen: every score pickup flies here, whatever its target
// (score bars, padlock icons, drills). It owns the running flights and advances them at 1.25
// times the frame time; a flight found dead is disposed in that update.
//
// Stand-in: a flight waits and flies the layer's set times (both 0 unless set: it arrives on
// its first update) with no picture drawn; the widget, the configuration's templates and
// their callbacks, the curves and the particles are not built yet; the pickup layer builds
// the rest.
// Issue 63 builds the rest.

#include <cstddef>
#include <vector>

#include "match3/game/field/pickup/PickupInstance.h"

namespace match3 {

class GameField;
class IPickupScoreTarget;

class PickupController {
public:
    static constexpr double UpdateRate = 1.25;

    PickupController() = default;
    // Disposes the flights still running, without delivering them.
    ~PickupController();
    PickupController(const PickupController&) = delete;
    PickupController& operator=(const PickupController&) = delete;

    // A flight of the request to the target, carrying the request's score; null for an empty
    // id, whose score the target takes at once (with no pickup).
    PickupInstance* createPickup(const PickupInstance::Request& request,
                                 IPickupScoreTarget& target);
    // Advances every flight by dt × 1.25; those found dead are disposed.
    void update(double dt);
    // Disposes the field's flights without delivering them (the field is reset).
    void disposeFieldPickups(const GameField& field);

    // The wait and the flight time of the flights made from now on, in pickup seconds.
    void setFlightTimes(double flyDelay, double totalTime) {
        flyDelay_ = flyDelay;
        totalTime_ = totalTime;
    }
    size_t pickupCount() const { return pickups_.size(); }
    const std::vector<PickupInstance*>& pickups() const { return pickups_; }

private:
    std::vector<PickupInstance*> pickups_;
    std::vector<PickupInstance*> deadPickups_;
    double flyDelay_ = 0;
    double totalTime_ = 0;
};

}  // namespace match3
