#pragma once
// The pickup layer of a match screen: every score pickup flies here, whatever its target
// (score bars, padlock icons, drills). It owns the running flights, the animations that drive
// them (a list of its own on the field resources' Lua thread) and the display object that
// holds their pictures and particles. Pickup time runs at 1.25 times the frame time: the
// widget's update rate for its particles, and updateGame's own scaling for the flights.
//
// The scripts make it with "CreateGameScreenPickupLayer" of "core.game.match3" and hand it to
// the screen controller ("attachPickup").

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "adaptive/ui/Widget.h"
#include "fx/list/FXList.h"
#include "match3/game/field/action/PickupHandle.h"
#include "match3/game/field/pickup/PickupInstance.h"

namespace match3 {

class GameField;
class GameFieldResources;
class IPickupScoreTarget;
class PickupConfig;

class PickupController : public kestrel::Widget {
public:
    static constexpr double UpdateRate = 1.25;
    static constexpr const char* LogSender = "pickups";

    // The regular or the tutorial configuration of the resources.
    void initialize(bool isTutorial);
    // A flight of the request into the target carrying the request's score; null for an
    // empty id (the caller applies the score itself) and before initialize (warned). A target
    // without a display object leaves the flight to the goal's icon, when one is given.
    PickupInstance* pickup(const PickupInstance::Request& request, IPickupScoreTarget& target,
                           kestrel::DisplayObject* goalIcon = nullptr);
    // The animations by dt × 1.25, then every flight; those found dead are disposed after.
    void updateGame(double dt);
    // The effect function id along the theme chain, called with the pickup's transform,
    // flyTime + flyDelay, flyDelay and the seed; its node, counted (the empty animation when
    // the function is missing, fails or returns no node).
    kestrel::FX* startFX(const std::string& id, PickupInstance& pickup, bool pickupTransform,
                         double flyTime, double flyDelay, int32_t seed);
    // Runs a ready node in the layer's list.
    kestrel::FXWrap* wrapFX(kestrel::FX* fx);
    // Forgets a flight (its dispose calls this).
    void erasePickup(PickupInstance* pickup);
    // Disposes the field's flights at once, without delivering their scores.
    void onFieldReset(const GameField& field);
    // Ends the animations, disposes the flights unscored, then the widget.
    void dispose() override;

    GameFieldResources& resources() const { return resources_; }
    const PickupConfig* config() const { return config_; }
    kestrel::DisplayObject& pickupLayer() const { return *pickupLayer_; }
    kestrel::FXList& fxList() { return fxList_; }
    size_t pickupCount() const { return pickups_.size(); }
    const std::vector<PickupInstance*>& pickups() const { return pickups_; }
    // The layer's centre, which the flight curves bow towards or away from.
    PickupInstance::Point centre() const;
    // The layer's size where no layout gives it one.
    void setLayerSize(double width, double height) {
        layerWidth_ = width;
        layerHeight_ = height;
    }

protected:
    explicit PickupController(GameFieldResources& resources);
    ~PickupController() override;
    friend class kestrel::DisplayObject;

private:
    void disposeAll(const GameField* field);

    GameFieldResources& resources_;
    const PickupConfig* config_ = nullptr;
    kestrel::FXList fxList_;
    kestrel::DisplayObjectRef pickupLayer_;
    std::vector<PickupInstance*> pickups_;
    // Scratch lists of one pass, kept to allocate nothing once warm.
    std::vector<PickupHandle> passPickups_;
    std::vector<PickupHandle> deadPickups_;
    double layerWidth_ = 0;
    double layerHeight_ = 0;
};

}  // namespace match3
