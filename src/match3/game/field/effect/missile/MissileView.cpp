/*
 * Draws a missile as an effect and, for some types, a bonus picture that circles opposite it, both
 * children of one root object. After initialize has built this tree from the trigger, setOffset
 * supplies the flight position and updateFlight turns it into swing, scale, banking and draw
 * order. Velocity is derived from the change of offset between updates, so the offset has to be
 * set before the update it belongs to. The swing runs as a small state machine, diverging once and
 * then alternating between two half swings until startEnd makes it shrink.
 */
#include "match3/game/field/effect/missile/MissileView.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "display/atlas/DisplayTemplate.h"
#include "display/atlas/ParticleEffectTemplate.h"
#include "display/particles/ParticleEffectObject.h"
#include "display/render/Render2D.h"
#include "fx/easing/Spline.h"
#include "match3/engine/trigger/MissileTrigger.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"

namespace match3 {

namespace {

using SplinePtr = std::shared_ptr<kestrel::Spline>;

// Solved once, shared by every view.
struct Splines {
    SplinePtr growth = kestrel::SplineSolver::Solve({{0, 1, 2}, {1, 1.5, 0}});
    SplinePtr divergeX = kestrel::SplineSolver::Solve({{0, 0, 80}, {1, 116, 0}});
    // The curves join without a jump: divergeX ends at 116, where swingX starts, and swingX
    // returns to 116 at its end, so the swing can repeat.
    SplinePtr swingX = kestrel::SplineSolver::Solve(
        {{0, 116, 0}, {0.25, 0, -928}, {0.5, -116, 0}, {0.75, 0, 928}, {1, 116, 0}});
    SplinePtr swingY = kestrel::SplineSolver::Solve(
        {{0, 0, 0}, {0.25, 30, 0}, {0.5, 0, -240}, {0.75, -30, 0}, {1, 0, 0}});
    SplinePtr halfScale = kestrel::SplineSolver::Solve({{0, 0, 0}, {0.5, 0.3, 0}, {1, 0, 0}});
};

const Splines& Curves() {
    // Built on first use and never changed, so views can share it without owning it.
    static const Splines splines;
    return splines;
}

kestrel::DisplayObjectRef Instance(const kestrel::DisplayTemplate* t) {
    return t ? t->createInstance() : kestrel::DisplayObjectRef();
}

void Place(kestrel::DisplayObject& object, double x, double y, double scale, double rotation) {
    kestrel::Transform2D& transform = object.transform();
    transform.setPosition(x, y);
    transform.setRotation(rotation);
    transform.setUniformScale(scale);
}

}  // namespace

MissileView::MissileView() {
    setSortLayer(SortLayer::Missile);
}

MissileView::~MissileView() {
    releaseTree();
}

double MissileView::Growth(double globalTime) {
    // The scale runs from 1 to 1.5 and then stays there, because the sample position is capped at
    // 1.
    return Curves().growth->getSample(std::min(globalTime / GrowthTime, 1.0));
}

void MissileView::Swing(int32_t state, double phase, double endFactor, double& x, double& y) {
    if (state == StateDiverge) {
        const double u = std::min(1.0, phase / DivergeTime);
        x = Curves().divergeX->getSample(u) * 0.5;
        y = 0;
        return;
    }
    const double v = std::min(1.0, phase / PhaseTime);
    // Each swing state covers half of the shared curve: the first samples 0 to 0.5, moving x from
    // 58 to -58 after halving, the second 0.5 to 1, moving it back.
    const double s = state == StateSwing1 ? v / 2 : v / 2 + 0.5;
    x = Curves().swingX->getSample(s) * 0.5 * endFactor;
    y = -Curves().swingY->getSample(s) * 0.5 * endFactor;
}

double MissileView::BankAngle(double wx, double wy, double prevVX, double prevVY, double dt) {
    const double speed = std::hypot(wx, wy);
    // Both divisors below must be positive; the negated comparisons also turn away a value that is
    // not a number.
    if (!(dt > 0) || !(speed > 0))
        return 0;
    const double ax = (wx - prevVX) / dt;
    const double ay = (wy - prevVY) / dt;
    const double accel = std::hypot(ax, ay);
    // The cross product keeps only the sideways part of the acceleration, so speeding up or
    // braking in a straight line gives no bank. Its sign tells the side of the turn: velocity
    // going from (100, -10) to (100, 0) makes k negative, and the angle with it.
    const double k = (ax * wy - ay * wx) / speed / (1 + accel * dt / speed);
    const double angle = 0.35 * std::numbers::pi * std::tan(0.001 * std::abs(k));
    return k < 0 ? -angle : angle;
}

void MissileView::releaseTree() {
    // Tolerates an empty tree, since initialize, destroy and the destructor all come through here,
    // possibly one after another.
    if (root_)
        root_->dispose();
    root_.reset();
    effect_.reset();
    bonus_.reset();
}

void MissileView::initialize(GameField& field, const MissileTrigger& trigger) {
    initializeObjectView();
    setSortLayer(SortLayer::Missile);
    releaseTree();
    root_ = kestrel::DisplayObject::Make();
    // Every piece of flight state is set again from here on, so a view used for a second missile
    // carries over no swing phase, banking or ending from the first.
    type_ = trigger.type;
    ending_ = false;
    endT_ = 0;
    endTime_ = 0;
    globalTime_ = 0;
    followRotation_ = 0;
    hasPrev_ = false;
    hasPrevV_ = false;
    offsetX_ = 0;
    offsetY_ = 0;
    state_ = StateDiverge;
    phase_ = 0;
    rotateDirection_ = &Side::Right;
    phaseOffsetByHalf_ = false;
    const GameFieldResources& resources = field.resources;
    // A borrowed pointer: the field's resources must outlive its use in updateFlight.
    flyTemplate_ = resources.altMineFly.get();
    if (type_ == MissileTrigger::TYPE_NORMAL) {
        effect_ = Instance(resources.missileParticle.get());
    } else {
        effect_ = Instance(resources.altMineStart.get());
        const kestrel::DisplayTemplate* bonus = nullptr;
        if (type_ == MissileTrigger::TYPE_ALT_LINE_H)
            bonus = resources.altLineHorizontalIdle.get();
        else if (type_ == MissileTrigger::TYPE_ALT_LINE_V)
            bonus = resources.altLineVerticalIdle.get();
        else if (type_ == MissileTrigger::TYPE_ALT_BOMB)
            bonus = resources.altBombIdle.get();
        bonus_ = Instance(bonus);
        if (trigger.comboDirection)
            rotateDirection_ = trigger.comboDirection;
        phaseOffsetByHalf_ = trigger.comboReverse;
        // A reversed missile starts on the opposite side and with the bonus in front instead of
        // behind, which makes it the counterpart of an unreversed one with the same direction.
        if (phaseOffsetByHalf_)
            rotateDirection_ = &Side::Opposite(*rotateDirection_);
    }
    if (effect_)
        root_->appendChild(effect_.get());
    if (bonus_) {
        if (phaseOffsetByHalf_)
            root_->appendChild(bonus_.get());
        else
            root_->prependChild(bonus_.get());
    }
}

void MissileView::setOffset(double x, double y) {
    offsetX_ = x;
    offsetY_ = y;
    // The root moves by the negative offset while updateFlight places the children at the positive
    // one. The two cancel, leaving only the swing relative to the view, while the children's own
    // coordinates follow the flight.
    if (root_)
        root_->transform().setPosition(-x, -y);
}

void MissileView::startEnd(double time) {
    ending_ = true;
    endT_ = 0;
    endTime_ = time;
}

bool MissileView::bonusInFront() const {
    if (!bonus_ || !root_)
        return false;
    // Later siblings are drawn over earlier ones, so whichever of the two is met first is the one
    // behind.
    for (kestrel::DisplayObject* child = root_->firstChild(); child; child = child->nextSibling()) {
        if (child == bonus_.get())
            return false;
        if (child == effect_.get())
            return true;
    }
    return false;
}

void MissileView::putBonus(bool front) {
    if (!bonus_ || !effect_ || !root_ || bonusInFront() == front)
        return;
    kestrel::DisplayObjectRef keep = bonus_;
    if (front)
        root_->addChildAfter(bonus_.get(), effect_.get());
    else
        root_->prependChild(bonus_.get());
}

void MissileView::orient(double x, double y, double& outX, double& outY) const {
    outX = 0;
    outY = 0;
    // Sides are compared by address, so the pointer must be to one of the shared Side constants;
    // any other leaves both outputs at 0.
    if (rotateDirection_ == &Side::Right) {
        outX = x;
        outY = y;
    } else if (rotateDirection_ == &Side::Left) {
        outX = -x;
        outY = -y;
    } else if (rotateDirection_ == &Side::Bottom) {
        outX = y;
        outY = x;
    } else if (rotateDirection_ == &Side::Top) {
        outX = -y;
        outY = -x;
    }
}

void MissileView::updateFlight(GameField& field, double dt) {
    globalTime_ += dt;
    const double g = Growth(globalTime_);
    if (bonus_ && effect_) {
        if (ending_)
            endT_ += dt;
        phase_ += dt;
        // At most one state change happens per update. Subtracting the duration, rather than
        // resetting to 0, carries the excess time into the next state and keeps the rhythm
        // independent of the frame rate.
        if (state_ == StateDiverge && phase_ >= DivergeTime) {
            phase_ -= DivergeTime;
            state_ = StateSwing1;
            putBonus(!phaseOffsetByHalf_);
        } else if (state_ == StateSwing1 && phase_ >= PhaseTime) {
            phase_ -= PhaseTime;
            state_ = StateSwing2;
            putBonus(phaseOffsetByHalf_);
        } else if (state_ == StateSwing2 && phase_ >= PhaseTime) {
            phase_ -= PhaseTime;
            state_ = StateSwing1;
            putBonus(!phaseOffsetByHalf_);
        }
        // An ending of no length has no swing left at all.
        double e = 1;
        if (ending_)
            e = endTime_ > 0 ? 1 - endT_ / endTime_ : 0;
        double sx = 0;
        double sy = 0;
        Swing(state_, phase_, e, sx, sy);
        double tx = 0;
        double ty = 0;
        orient(sx, sy, tx, ty);
        double trailScale = g;
        double bonusScale = g;
        if (state_ != StateDiverge) {
            const double v = std::min(1.0, phase_ / PhaseTime);
            const double grown = g * (1 + Curves().halfScale->getSample(v));
            // This picks the part that putBonus has brought to the front. Unreversed, that is the
            // bonus in the first swing and the effect in the second; halfway through, the front
            // part is 1.3 times its normal size.
            if ((state_ == StateSwing1) == phaseOffsetByHalf_)
                trailScale = grown;
            else
                bonusScale = grown;
        }
        // Banking into the turns of the flight.
        double target = 0;
        // Banking needs two velocities, hence three positions: the first update only records a
        // position, the second a velocity, and the target angle stays 0 until the third.
        if (hasPrev_ && dt > 0) {
            const double wx = (offsetX_ - prevX_) / dt;
            const double wy = (offsetY_ - prevY_) / dt;
            if (hasPrevV_)
                target = BankAngle(wx, wy, prevVX_, prevVY_, dt);
            prevVX_ = wx;
            prevVY_ = wy;
            hasPrevV_ = true;
        }
        // Closes half of the remaining angle per unit of time, however the time is divided: two
        // steps of 0.5 towards a fixed target each leave about 0.707 of the gap, together 0.5.
        followRotation_ +=
            kestrel::MathExt::DeltaAngle(followRotation_, target) * (1 - std::pow(0.5, dt));
        prevX_ = offsetX_;
        prevY_ = offsetY_;
        hasPrev_ = true;
        const double angle = followRotation_;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        // Widens the pair's distance as it banks: a quarter turn gives 1.25.
        const double stretch = 1 + std::abs(angle) / (2 * std::numbers::pi);
        const auto turned = [&](double x, double y, double& ox, double& oy) {
            ox = (c * x - s * y) * stretch + offsetX_;
            oy = (s * x + c * y) * stretch + offsetY_;
        };
        double ex = 0;
        double ey = 0;
        double bx = 0;
        double by = 0;
        turned(tx, ty, ex, ey);
        // The bonus takes the mirrored swing, so the flight position stays midway between the two.
        turned(-tx, -ty, bx, by);
        Place(*effect_, ex, ey, trailScale, angle);
        Place(*bonus_, bx, by, bonusScale, angle);
    } else if (effect_) {
        // Without a bonus there is neither swing nor banking, and only the plain alternate type
        // grows.
        Place(*effect_, offsetX_, offsetY_, type_ == MissileTrigger::TYPE_ALT_NORMAL ? g : 1, 0);
    }
    if (root_)
        for (kestrel::DisplayObject* child = root_->firstChild(); child;
             child = child->nextSibling())
            if (child->hasOwnUpdate())
                child->update(dt);
    // Done after the loop above, which still reads a child's sibling link once that child has been
    // updated. A trail that is no particle effect makes the cast null and is kept.
    auto* trail = dynamic_cast<kestrel::ParticleEffectObject*>(effect_.get());
    if (trail && trail->isDead() && flyTemplate_) {
        kestrel::DisplayObjectRef fly = flyTemplate_->createInstance();
        if (fly) {
            fly->transform().copyFromTransform(trail->transform());
            fly->update(0);
            // Inserting next to the old trail before removing it preserves the draw order against
            // the bonus. The old trail stays referenced by effect_ until the last assignment, so
            // disposing of it here uses a live object.
            root_->addChildAfter(fly.get(), trail);
            trail->removeFromParent();
            trail->dispose();
            effect_ = fly;
        }
    }
    (void)field;
}

void MissileView::destroy() {
    releaseTree();
    ObjectView::destroy();
}

void MissileView::doOwnRender(GameField*, kestrel::Render2D& render) {
    if (!root_)
        return;
    render.prerender(root_.get());
    // The root's matrix holds the negative offset from setOffset; the push has to be matched by
    // the pop so that later drawing is unaffected.
    render.pushMatrix(root_->transform().matrix());
    render.render(root_.get());
    render.popMatrix();
}

}  // namespace match3
