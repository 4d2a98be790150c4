#pragma once
// The field object of a drill core: it counts the items still needed, takes every item that
// flies into it as a pickup, gives the bit a short burst of spin on each arrival (a spin for
// good once the count is used up), and runs off the board along its side once the engine has
// activated it and its effect sends the tag "drill". Pooled.
//
// The flights on their way here are held by generation-checked handles: a flight that the
// pickup layer disposed meanwhile (a reset field) is skipped when the drill goes, so no
// flight is disposed twice. The flights aim at a bare target in the field's padlock task
// overlay, which shares the field content's coordinates.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/action/PickupHandle.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/pickup/IPickupScoreTarget.h"
#include "match3/game/field/screen/IPickupController.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverDrillCore;
class DrillView;
class Side;

class DrillObject final : public CellLayerObject,
                          public IPickupController,
                          public IPickupScoreTarget {
public:
    static constexpr double LOW_FUEL_VALUE = 0.25;
    static constexpr int32_t STATE_IDLE = 0;
    static constexpr int32_t STATE_SPEEDING_UP = 1;
    static constexpr int32_t STATE_SLOWING_DOWN = 2;
    static constexpr int32_t STATE_ROLLING = 3;
    static constexpr double SPEED_UP_TIME = 0.3;
    static constexpr double SLOW_DOWN_TIME = 0.6;
    static constexpr double FULL_SPEED = 6;
    static constexpr double MIN_SPEED_SLOWDOWN = 2;
    static constexpr double MIN_SPEED_SPEEDUP = 2;

    // The bit's spin: the state, its time, the turns and the seconds of spin left.
    struct Spin {
        int32_t state = STATE_IDLE;
        double stateTime = 0;
        double phase = 0;
        double fuel = 0;

        // An arrival: a short burst while items are still needed, for good once none is.
        void refuel(bool countUsedUp) {
            fuel = countUsedUp ? std::numeric_limits<double>::infinity() : LOW_FUEL_VALUE;
        }
        // One update of step t; answers the step left after the state machine, which the
        // fuel and the base update take.
        double update(double t);
    };

    static DrillObject* Make(CoverDrillCore& cover);

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    // A flight into this drill through the field's pickup layer; without one (an empty id,
    // no layer) the score is applied at once.
    PickupInstance* pickup(const PickupInstance::Request& request) override;
    void addScoreFromPickup(PickupInstance* pickup, int32_t score) override;
    kestrel::DisplayObject* getPickupTarget() override { return pickupTarget_.get(); }
    // Activated: "DrillActivate" (0 and the side's id) as the dead effect, drawn at
    // DrillFlying; the registration is frozen.
    void activate();
    void updateRegistration(bool registered);
    // "drill" starts the run; other tags go to the base.
    void notifyTag(const std::string& tag, const std::string& action) override;
    void update(double dt) override;
    // Disposes the flights still on their way here, unscored, then destroys the object.
    void dispose() override;

    CoverDrillCore* cover() const { return cover_; }
    DrillView* drillView() const;
    int32_t count() const { return count_; }
    const Spin& spin() const { return spin_; }
    bool running() const { return running_; }
    double runningTime() const { return runningTime_; }
    bool registered() const { return registered_; }
    bool activated() const { return activated_; }
    // The flights still live among those sent here.
    size_t flightsOnTheirWay() const;

    std::string className() const override { return "match3::DrillObject"; }

private:
    friend class kestrel::FreeList<DrillObject>;
    DrillObject() = default;
    ~DrillObject() override = default;

    const char* sideId() const;
    void forget(PickupInstance* pickup);

    CoverDrillCore* cover_ = nullptr;
    const Side* side_ = nullptr;
    int32_t count_ = 0;
    Spin spin_;
    bool running_ = false;
    double runningTime_ = 0;
    bool registered_ = false;
    bool activated_ = false;
    kestrel::DisplayObjectRef pickupTarget_;
    std::vector<PickupHandle> pickups_;
};

}  // namespace match3
