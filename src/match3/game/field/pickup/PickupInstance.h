#pragma once
// One score pickup in flight: a picture and a trail particle that wait at the point where the
// board scored, fly a quadratic curve into their target while their scale goes from the
// board's to the target's, hand the carried score over on arrival and linger until their
// particles have died out. The template's callback decides the look and the waits; two
// effects animate the picture's and the particle's transforms, whose offsets fade out over
// the flight. Times are seconds of pickup time (1.25 times the frame time).
//
// Pooled: Make takes one, dispose returns it; a second dispose raises "double free".

#include <cstdint>
#include <string>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "match3/game/field/pickup/PickupTransform2D.h"

namespace kestrel {
template <class T>
class FreeList;
class FX;
class FXWrap;
}  // namespace kestrel

namespace match3 {

class GameField;
class GoalTask;
class IPickupScoreTarget;
class PickupConfig;
class PickupController;
class PickupTemplate;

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

    // What a flight is asked with; field and target must outlive it.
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
        // The goal the score counts for, or none.
        const GoalTask* task = nullptr;
    };

    // The flight's placement maths, kept apart from the display tree so that it can be
    // checked against the independent script.
    struct Point {
        double x = 0;
        double y = 0;
    };
    // The curve's control point: the midpoint moved by offset × the straight distance along
    // the normal (u.y, -u.x), towards the layer's centre when preferLarger is not 0, else
    // away from it; a centre on the line counts as on the non-negative side. Start equal to
    // end gives the midpoint.
    static Point ControlPoint(Point start, Point end, Point centre, double offset,
                              int32_t preferLarger);
    // The eased progress of p in 0..1: (2p)^powIn / 2 below 0.5, else 1 - (2(1-p))^powOut / 2.
    static double Ease(double p, double powIn, double powOut);
    // distance / mean scale / speed + extra; a time that is not finite or negative is 0.
    static double FlightTime(double distance, double startScale, double endScale, double speed,
                             double extra);
    // The product of (scaleX + scaleY) / 2 over a and its ancestors below their nearest
    // common ancestor, divided by b's; with b null, a's up to and including its root.
    static double RelativeScale(kestrel::DisplayObject* a, kestrel::DisplayObject* b);

    // A flight of the request into the target under the template, inside the controller's
    // layer; the start is a point of the field's content, or of the display root for a
    // request without a started field. The caller sets the carried score. Where the target
    // has no display object the flight ends at `goalIcon` (the goal's icon) while that stands
    // in a display tree, else where it starts.
    static PickupInstance* Make(const Request& request, const PickupConfig& config,
                                const PickupTemplate& pickupTemplate, IPickupScoreTarget& target,
                                PickupController& controller,
                                kestrel::DisplayObject* goalIcon = nullptr);

    // Advances the flight by dt seconds of pickup time; on arrival the target takes the
    // carried score once.
    void update(double dt);
    bool isDead() const { return state_ == StateDead; }
    // A new effect display object of the name at the pickup's transform, in front of
    // (OrderFront) or behind (OrderBack) the picture, left where it is (AttachAlign) or
    // following the flight (AttachFollow). Another mode raises "Unknown attach mode: <mode>".
    void createParticle(const std::string& name, int32_t attachMode, int32_t order);
    // The effect becomes the picture.
    void replaceEffect(kestrel::DisplayObjectRef effect);
    // Forgets everything and returns to the pool, whatever the state: a flight disposed
    // early delivers nothing.
    void dispose();

    GameField* field() const { return field_; }
    IPickupScoreTarget* scoreBar() const { return target_; }
    const std::string& id() const { return id_; }
    int32_t carriedScore() const { return carriedScore_; }
    void setCarriedScore(int32_t score) { carriedScore_ = score; }
    double totalTime() const { return totalTime_; }
    double flyDelay() const { return flyDelay_; }
    double startDelay() const { return startDelay_; }
    double time() const { return time_; }
    int32_t state() const { return state_; }
    uint32_t color() const { return color_; }
    int32_t seed() const { return seed_; }
    Point start() const { return {startX_, startY_}; }
    Point end() const { return {endX_, endY_}; }
    Point mid() const { return {midX_, midY_}; }
    Point current() const { return {curX_, curY_}; }
    double startScale() const { return startScale_; }
    double endScale() const { return endScale_; }
    double currentScale() const { return curScale_; }
    double angle() const { return angle_; }
    // The fade of the animated offsets: 1 before the flight, 0 after it.
    double offsetFactor() const { return k_; }
    // The picture; null once it has arrived.
    kestrel::DisplayObject* picture() const { return picture_.get(); }
    kestrel::DisplayObject* particle() const { return particle_.get(); }
    kestrel::DisplayObject* container() const { return container_.get(); }
    const std::vector<kestrel::DisplayObjectRef>& effects() const { return effects_; }
    bool animating() const { return pickupFX_ != nullptr || particleFX_ != nullptr; }
    PickupTransform2D& pickupTransform() { return pickupTransform_; }
    kestrel::PropTransform2D& particleTransform() { return particleTransform_; }

private:
    friend class kestrel::FreeList<PickupInstance>;
    PickupInstance() = default;
    ~PickupInstance() = default;

    void computeGeometry();
    void arrive();
    void dying();
    void place(double previousX, double previousY);
    // Runs the template's effect or the configuration's function on the transform, after the
    // start delay; the handle is forgotten when the animation completes.
    kestrel::FXWrap* startAnimation(kestrel::FX* given, const std::string& function,
                                    kestrel::PropTransform2D& transform, kestrel::FXWrap** slot);
    void releaseParticle();

    GameField* field_ = nullptr;
    IPickupScoreTarget* target_ = nullptr;
    kestrel::DisplayObject* pickupTarget_ = nullptr;
    // The goal's icon while it is the one flown to: held, as the icon may leave its list
    // during the flight, which then ends where the icon last stood.
    kestrel::DisplayObjectRef goalTarget_;
    PickupController* controller_ = nullptr;
    const PickupConfig* config_ = nullptr;
    std::string id_;
    uint32_t color_ = 0xFFFFFF;
    int32_t seed_ = 0;
    int32_t carriedScore_ = 0;
    double time_ = 0;
    double totalTime_ = 0;
    double flyDelay_ = 0;
    double startDelay_ = 0;
    int32_t state_ = StateDead;
    double originX_ = 0;
    double originY_ = 0;
    double startX_ = 0;
    double startY_ = 0;
    double startScale_ = 1;
    double endX_ = 0;
    double endY_ = 0;
    double endScale_ = 1;
    double midX_ = 0;
    double midY_ = 0;
    double curX_ = 0;
    double curY_ = 0;
    double curScale_ = 1;
    double angle_ = 0;
    double k_ = 1;
    kestrel::DisplayObjectRef container_;
    kestrel::DisplayObjectRef picture_;
    kestrel::DisplayObjectRef particle_;
    std::vector<kestrel::DisplayObjectRef> effects_;
    kestrel::FXWrap* pickupFX_ = nullptr;
    kestrel::FXWrap* particleFX_ = nullptr;
    PickupTransform2D pickupTransform_;
    kestrel::PropTransform2D particleTransform_;
};

}  // namespace match3
