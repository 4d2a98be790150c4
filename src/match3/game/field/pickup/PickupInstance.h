#pragma once
// One score pickup in flight: the template id, the carried score, the start point in board
// pixels, the picture, the particle tint, the caller's flag and extra delay, and the target
// that takes the score when the flight arrives (after its wait and its flight time, in pickup
// time). Pooled: Make takes one, dispose returns it.
//
// Stand-in: the flight is a clock only. It waits flyDelay, flies totalTime (both set by the
// layer; 0 makes an instant pickup, which arrives on its first update), then hands the score
// to its target and is dead. The curve, the scales, the particles, the template callback and
// its effect functions are not built yet; the pickup layer builds the rest.
// Issue 63 builds the rest.

#include <cstdint>
#include <string>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/pickup/PickupTransform2D.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class GameField;
class IPickupScoreTarget;
class PickupController;

class PickupInstance {
public:
    static constexpr int32_t AttachAlign = 0;
    static constexpr int32_t AttachFollow = 1;
    static constexpr int32_t OrderFront = 0;
    static constexpr int32_t OrderBack = 1;
    static constexpr int32_t StateLive = 0;
    static constexpr int32_t StateDying = 1;
    static constexpr int32_t StateDead = 2;
    static constexpr int32_t StateStay = 3;

    // What a flight is made from; field and target must outlive it.
    struct Request {
        GameField* field = nullptr;
        std::string id;
        int32_t score = 0;
        double x = 0;
        double y = 0;
        kestrel::DisplayObjectRef visual;
        uint32_t color = 0xFFFFFF;
        bool flag = false;
        int32_t extraDelay = 0;
    };

    // A flight of the request to the target, staying at its start for flyDelay seconds and
    // flying totalTime seconds of pickup time.
    static PickupInstance* Make(const Request& request, IPickupScoreTarget& target,
                                PickupController* controller, double flyDelay, double totalTime);

    // Advances the flight by dt seconds of pickup time; on arrival the target takes the
    // carried score once.
    void update(double dt);
    bool isDead() const { return state_ == StateDead; }
    // Forgets everything and returns to the pool, whatever the state: a flight disposed early
    // delivers nothing. A second dispose raises "double free".
    void dispose();

    GameField* field() const { return field_; }
    const std::string& id() const { return id_; }
    double x() const { return x_; }
    double y() const { return y_; }
    // The picture; null for the template's own.
    kestrel::DisplayObject* visual() const { return visual_.get(); }
    uint32_t color() const { return color_; }
    bool flag() const { return flag_; }
    int32_t extraDelay() const { return extraDelay_; }
    int32_t carriedScore() const { return carriedScore_; }
    void setCarriedScore(int32_t score) { carriedScore_ = score; }
    double totalTime() const { return totalTime_; }
    double flyDelay() const { return flyDelay_; }
    double time() const { return time_; }
    int32_t state() const { return state_; }
    PickupTransform2D& pickupTransform() { return pickupTransform_; }
    kestrel::PropTransform2D& particleTransform() { return particleTransform_; }

private:
    friend class kestrel::FreeList<PickupInstance>;
    PickupInstance() = default;
    ~PickupInstance() = default;

    void arrive();

    GameField* field_ = nullptr;
    IPickupScoreTarget* target_ = nullptr;
    PickupController* controller_ = nullptr;
    std::string id_;
    double x_ = 0;
    double y_ = 0;
    kestrel::DisplayObjectRef visual_;
    uint32_t color_ = 0xFFFFFF;
    bool flag_ = false;
    int32_t extraDelay_ = 0;
    int32_t carriedScore_ = 0;
    double totalTime_ = 0;
    double flyDelay_ = 0;
    double time_ = 0;
    int32_t state_ = StateDead;
    PickupTransform2D pickupTransform_;
    kestrel::PropTransform2D particleTransform_;
};

}  // namespace match3
