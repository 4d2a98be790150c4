#pragma once
// The view of one missile: its particle trail and, for the alternate line and bomb missiles,
// the idle effect of the bonus it carries. The alternate missiles grow as they appear; those
// with a bonus show the trail and the bonus circling each other like a pair of bodies seen at
// a slant (half-axes 58 and 15 pixels, a turn a second), swapping which is in front every half
// turn, banking into the turns of the flight and closing in as the missile ends. Both hang
// under `root`, which stays where the missile started while they move inside it to the
// missile's position, so particles already emitted stay behind as a trail.

#include <cstdint>

#include "display/atlas/DisplayTemplate.h"
#include "display/tree/DisplayObject.h"
#include "match3/game/field/view/ObjectView.h"

namespace match3 {

class MissileTrigger;
class Side;

class MissileView final : public ObjectView {
public:
    static constexpr int32_t StateDiverge = 0;
    static constexpr int32_t StateSwing1 = 1;
    static constexpr int32_t StateSwing2 = 2;
    static constexpr double DivergeTime = 0.2;
    static constexpr double PhaseTime = 0.5;
    static constexpr double GrowthTime = 0.3;

    MissileView();
    ~MissileView() override;

    // Resets the view for a new missile of the trigger's type.
    void initialize(GameField& field, const MissileTrigger& trigger);
    // The missile's offset from its origin; `root` stands at minus it.
    void setOffset(double x, double y);
    void updateFlight(GameField& field, double dt);
    // The swing shrinks to nothing over the time; a time of 0 (or less) ends it at once.
    void startEnd(double time);
    // Disposes the display tree under root, then the view base.
    void destroy() override;
    void doOwnRender(GameField* field, kestrel::Render2D& render) override;

    // The growth of an appearing alternate missile at its age (1 to 1.5 over 0.3 s).
    static double Growth(double globalTime);
    // The swing's displacement of the trail (the bonus takes the opposite) at the state's
    // phase, before orientation and banking: (X, -Y) of the Parts' splines.
    static void Swing(int32_t state, double phase, double endFactor, double& x, double& y);
    // The target bank angle from the offset's velocity w and the previous velocity, over dt.
    static double BankAngle(double wx, double wy, double prevVX, double prevVY, double dt);

    int32_t type() const { return type_; }
    int32_t state() const { return state_; }
    double phase() const { return phase_; }
    double followRotation() const { return followRotation_; }
    const Side* rotateDirection() const { return rotateDirection_; }
    bool phaseOffsetByHalf() const { return phaseOffsetByHalf_; }
    kestrel::DisplayObject* root() const { return root_.get(); }
    kestrel::DisplayObject* effect() const { return effect_.get(); }
    kestrel::DisplayObject* bonus() const { return bonus_.get(); }
    // Whether the bonus is drawn in front of the trail.
    bool bonusInFront() const;

private:
    void releaseTree();
    void orient(double x, double y, double& outX, double& outY) const;
    void putBonus(bool front);

    int32_t type_ = 0;
    kestrel::DisplayObjectRef root_;
    kestrel::DisplayObjectRef effect_;
    kestrel::DisplayObjectRef bonus_;
    double globalTime_ = 0;
    int32_t state_ = StateDiverge;
    double phase_ = 0;
    double offsetX_ = 0;
    double offsetY_ = 0;
    bool ending_ = false;
    double endT_ = 0;
    double endTime_ = 0;
    const Side* rotateDirection_ = nullptr;
    bool phaseOffsetByHalf_ = false;
    double prevX_ = 0;
    double prevY_ = 0;
    double prevVX_ = 0;
    double prevVY_ = 0;
    bool hasPrev_ = false;
    bool hasPrevV_ = false;
    double followRotation_ = 0;
    const kestrel::DisplayTemplate* flyTemplate_ = nullptr;
};

}  // namespace match3
