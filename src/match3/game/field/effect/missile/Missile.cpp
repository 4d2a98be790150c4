/*
 * Flies a pooled missile from its launcher to a hover point and on to its target, setting off the
 * end, hit and pre-hit effects by time. update drives the phases delay, rise, orbit, fly delay and
 * fly. They share the clock time_, from which a finished phase subtracts its own length, so one
 * long frame can pass through several phases. The orbit is left only after launch, which takes
 * target and flight time from the trigger. The target is listened to while held, so it is let go
 * through releaseTarget, or by onDisposed when it goes first.
 */
#include "match3/game/field/effect/missile/Missile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/trigger/MissileTrigger.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellObject.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/level/FieldFrame.h"
#include "platform/Platform.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

constexpr double TicksPerSecond = 10000;

kestrel::FreeList<Missile>& Pool() {
    return kestrel::FreeList<Missile>::Shared();
}

// One start angle shared by all missiles. chooseHoverPoint draws it anew for launchID 0, so that
// missile has to be made before the others of its group.
double& Seed() {
    static double seed = 0;
    return seed;
}

double Uniform() {
    return kestrel::platform::Platform::random().uniform();
}

bool OnFrame(GameField& field, double x, double y) {
    const double cell = field.constants.CellSize;
    // floor, unlike a plain cast, puts y = -1 in row -1 and not in row 0, so points just outside
    // the board are not taken for its first cells.
    const double row = std::floor(y / cell);
    const double column = std::floor(x / cell);
    // Keeps the casts below within int32_t; the negated form also turns away NaN.
    if (!(std::abs(row) < 1e9) || !(std::abs(column) < 1e9))
        return false;
    return field.requireEngine().field().activeFrame.contains(static_cast<int32_t>(row),
                                                              static_cast<int32_t>(column));
}

}  // namespace

// The cubic passes through 0, `half` at mid-time and 1: with half 0.25 a quarter of the way is
// done at tau = T / 2. The early returns also keep a T of zero or less from reaching the division.
double Missile::SpeedProfile(double tau, double T, double half) {
    if (tau < 0)
        return 0;
    if (tau >= T)
        return 1;
    const double u = tau / T;
    return (2 - 8 * half) * u * u * u + (8 * half - 1) * u * u;
}

// Between 0.125 (pure u^3) and 0.5 (3u^2 - 2u^3) the profile never runs backwards. Below that
// range it would start in reverse, above it it would overshoot 1 and come back.
double Missile::SpeedHalf(double configured) {
    if (configured >= MinSpeedHalf && configured <= MaxSpeedHalf)
        return configured;
    const double clamped = configured > MaxSpeedHalf ? MaxSpeedHalf : MinSpeedHalf;
    // Every flying missile asks each frame: a value is reported once, until another comes.
    static double reported = std::numeric_limits<double>::quiet_NaN();
    if (configured == reported || (std::isnan(configured) && std::isnan(reported)))
        return clamped;
    reported = configured;
    kestrel::Log.warning(LogSender,
                         "Tunable 'MissileFlySpeedHalf' $(value) lies outside 0.125 to 0.5: "
                         "the missiles fly with $(clamped)",
                         kestrel::Record{{"value", configured}, {"clamped", clamped}});
    return clamped;
}

// Turns two progress values of the whole flight into a share of what is still left: from 0.25 to
// 0.5 is 0.25 / 0.75, a third of the rest. With nothing left the share is 1.
double Missile::CutShare(double f0, double f1) {
    const double rest = 1 - f0;
    if (!(rest > 0))
        return 1;
    return (f1 - f0) / rest;
}

// Two mirrored halves that meet at 0.5. With accel 2, p = 0.25 gives 0.125 and p = 0.75 gives
// 0.875.
double Missile::RiseEase(double p, double accel) {
    if (p <= 0.5)
        return std::pow(2 * p, accel) / 2;
    return 1 - std::pow(2 * (1 - p), accel) / 2;
}

double Missile::SeedRotation() {
    return Seed();
}

Missile* Missile::Make(GameField& field, MissileTrigger& trigger, FieldObject& launcher,
                       double delay) {
    Missile* missile = Pool().Take();
    // If the setup throws, the missile goes back to the pool before the exception travels on,
    // otherwise it would be lost to it.
    try {
        missile->initializeMissile(field, trigger, launcher, delay);
    } catch (...) {
        Pool().Give(missile);
        throw;
    }
    return missile;
}

void Missile::initializeMissile(GameField& field, MissileTrigger& trigger, FieldObject& launcher,
                                double delay) {
    trigger_ = &trigger;
    type_ = trigger.type;
    delayTime_ = delay;
    initializeFieldObject();
    // A pooled missile still carries the state of its last flight, so a member added to the class
    // needs its reset here too.
    targetCell_ = nullptr;
    target_ = nullptr;
    targetX_ = 0;
    targetY_ = 0;
    flyTime_ = 0;
    phase_ = PhaseDelay;
    time_ = 0;
    launched_ = false;
    missileHit_ = false;
    missilePreHit_ = false;
    missileEndFX_ = false;
    originX_ = launcher.x();
    originY_ = launcher.y();
    placeContainer(originX_, originY_);
    chooseHoverPoint(field, trigger);
    // The control point of the rise is the midpoint moved sideways by a share of the distance: for
    // dx = 100, dy = 0 and an offset of 0.2 it lies at (50, -20) from the origin.
    const double dx = launchX_ - originX_;
    const double dy = launchY_ - originY_;
    const double offset = field.constants.MissileOrbitTrajectoryOffset;
    orbitMidX_ = (originX_ + launchX_) / 2 + dy * offset;
    orbitMidY_ = (originY_ + launchY_) / 2 - dx * offset;
    if (!view_)
        view_ = std::make_unique<MissileView>();
    view_->initialize(field, trigger);
    // The curve's class depends on the type, which can change between uses of a pooled missile, so
    // it is made anew while the view is kept.
    if (type_ == MissileTrigger::TYPE_NORMAL)
        flyBezier_ = std::make_unique<MissileBezier>();
    else
        flyBezier_ = std::make_unique<MissileQuadBezier>();
}

void Missile::chooseHoverPoint(GameField& field, const MissileTrigger& trigger) {
    const double radius = field.constants.MissileOrbitRadius;
    if (type_ == MissileTrigger::TYPE_ALT_NORMAL) {
        if (trigger.launchID == 0)
            Seed() = Uniform() * 2 * std::numbers::pi;
        const int32_t total = std::max(1, trigger.launchedTotal);
        // Spreads the group evenly around the circle: with four missiles, launchID 0 sits at the
        // seed plus 45 degrees, 1 at plus 135.
        const double a = Seed() + 2 * std::numbers::pi / total * (0.5 + trigger.launchID);
        launchX_ = originX_ + radius * std::cos(a);
        launchY_ = originY_ + radius * std::sin(a);
        return;
    }
    // Draws from a half circle until a point lies on the active frame. When every attempt fails,
    // the last point drawn stays, on the frame or not.
    for (int32_t attempt = 0; attempt < HoverAttempts; ++attempt) {
        const double a = -Uniform() * std::numbers::pi;
        launchX_ = originX_ + radius * std::cos(a);
        launchY_ = originY_ + radius * std::sin(a);
        if (OnFrame(field, launchX_, launchY_))
            return;
    }
}

MissileTrigger* Missile::trigger() const {
    return trigger_.get();
}

void Missile::placeContainer(double x, double y) {
    containerTransform()->x.setBase(x);
    containerTransform()->y.setBase(y);
}

void Missile::releaseTarget() {
    if (target_)
        target_->unlisten(*this);
    target_ = nullptr;
}

void Missile::launch() {
    MissileTrigger* engine = trigger();
    GameField* owner = field();
    if (!engine || !owner)
        return;
    releaseTarget();
    launched_ = true;
    // The chip's object is preferred and the cell is the fallback. With neither mapped, the aim
    // keeps its last coordinates.
    FieldObject* next = nullptr;
    if (engine->targetChip)
        next = owner->cells().getObjectMapping(*engine->targetChip);
    if (!next && engine->target)
        next = owner->cells().getCellMapping(*engine->target);
    // A new launch in mid-flight steps back to the orbit with its wait already served, so the next
    // update solves a fresh curve from the current position to the new target.
    if (phase_ == PhaseFly) {
        phase_ = PhaseOrbit;
        time_ = owner->constants.MissileReadyTime;
    }
    // The trigger counts in ticks: 15000 become 1.5 seconds.
    flyTime_ = engine->flyTime / TicksPerSecond;
    target_ = next;
    if (target_) {
        target_->listen(*this);
        targetX_ = target_->x();
        targetY_ = target_->y();
    }
}

// The trigger is let go here, so the cell is kept for fly, which needs it if the hit effect is
// still to come.
void Missile::onHitBegin(EngineCell* cell) {
    targetCell_ = cell;
    trigger_.reset();
}

void Missile::update(double dt) {
    GameField* owner = field();
    if (!owner)
        return;
    const GameConstants& c = owner->constants;
    if (target_) {
        targetX_ = target_->x();
        targetY_ = target_->y();
    }
    time_ += dt;
    if (phase_ == PhaseDelay) {
        const double start = std::min(c.MissileStartDelay, delayTime_);
        if (time_ >= start) {
            time_ -= start;
            phase_ = PhaseGoToOrbit;
        }
    }
    if (phase_ == PhaseGoToOrbit) {
        // The rise gets what the total delay leaves: with a delay of 1, a start delay of 0.2 and a
        // ready time of 0.3 it lasts 0.5, so the missile is ready exactly at 1. With nothing left
        // it goes into orbit where it is.
        const double rise = delayTime_ - c.MissileReadyTime - c.MissileStartDelay;
        if (!(rise > 0)) {
            phase_ = PhaseOrbit;
        } else {
            double p = time_ / rise;
            if (time_ >= rise) {
                p = 1;
                time_ -= rise;
                phase_ = PhaseOrbit;
            }
            const double e = RiseEase(p, c.MissileOrbitTrajectoryAccel);
            const double u = 1 - e;
            placeContainer(u * u * originX_ + 2 * e * u * orbitMidX_ + e * e * launchX_,
                           u * u * originY_ + 2 * e * u * orbitMidY_ + e * e * launchY_);
        }
    }
    // time_ runs on while the missile waits for its launch, and whatever exceeds the ready time
    // counts towards the fly delay.
    if (phase_ == PhaseOrbit && time_ >= c.MissileReadyTime && launched_) {
        time_ -= c.MissileReadyTime;
        phase_ = PhaseFlyDelay;
        flyBezier_->solveFor(*owner, containerTransform()->x.base(), containerTransform()->y.base(),
                             targetX_, targetY_);
    }
    if (phase_ == PhaseFlyDelay && time_ >= c.MissileFlyStartDelay) {
        time_ -= c.MissileFlyStartDelay;
        phase_ = PhaseFly;
    }
    if (phase_ == PhaseFly)
        fly(dt);
    view_->setOffset(x() - originX_, y() - originY_);
    view_->updateFlight(*owner, dt);
}

void Missile::fly(double dt) {
    GameField& owner = *field();
    const GameConstants& c = owner.constants;
    const double flight = flyTime_ - c.MissileFlyStartDelay - c.MissileHitOffset;
    // Done on each step, before the curve is advanced, so that the flight bends after a moving
    // target.
    flyBezier_->updateEnd(targetX_, targetY_);
    // A flight of zero or negative length also lands here and puts the missile on its target at
    // once.
    if (time_ >= flight) {
        placeContainer(targetX_, targetY_);
        releaseTarget();
    } else {
        const double half = SpeedHalf(c.MissileFlySpeedHalf);
        // On the first step time_ - dt can be negative, which the profile answers with 0, so the
        // curve is cut from its very start.
        const double f0 = SpeedProfile(time_ - dt, flight, half);
        const double f1 = SpeedProfile(time_, flight, half);
        placeContainer(flyBezier_->getStartX(), flyBezier_->getStartY());
        flyBezier_->advance(CutShare(f0, f1));
    }
    // The three effects count back from this moment, each with its own lead, and their flags let
    // each play once. With a hit at 0.9 and an end offset of 0.2 the end starts at 0.7.
    const double hit = flyTime_ - c.MissileFlyStartDelay;
    const bool normal = type_ == MissileTrigger::TYPE_NORMAL;
    if (!missileEndFX_ && time_ >= hit - c.MissileEndFxOffset) {
        missileEndFX_ = true;
        view_->startEnd(c.MissileEndFxOffset);
        setDeadFX(runFX(normal ? "MissileEnd" : "MissileAltEnd"));
    }
    if (!missileHit_ && time_ >= hit - c.MissileHitEffectOffset) {
        missileHit_ = true;
        MissileTrigger* engine = trigger();
        EngineCell* cell = engine ? engine->target : targetCell_;
        CellObject* at = cell ? owner.cells().getCellMapping(*cell) : nullptr;
        const char* id = type_ == MissileTrigger::TYPE_ALT_BOMB     ? "MissileHitAltBomb"
                         : type_ == MissileTrigger::TYPE_ALT_LINE_H ? "MissileHitAltLineH"
                         : type_ == MissileTrigger::TYPE_ALT_LINE_V ? "MissileHitAltLineV"
                                                                    : nullptr;
        // The bomb and line types play on the cell's object and show nothing without one; the
        // other types use the aimed position and need no cell.
        if (id) {
            if (at)
                at->runFX(id);
        } else if (owner.resources.missileHit) {
            owner.createEffect(owner.resources.missileHit)->placeAt(targetX_, targetY_);
        }
    }
    if (!missilePreHit_ && time_ >= hit - c.MissilePreHitParticleOffset) {
        missilePreHit_ = true;
        if (owner.resources.missilePreHit)
            owner.createEffect(owner.resources.missilePreHit)
                ->attachToObject(*this, BaseFieldObject::ATTACH_TO_CONTAINER);
    }
}

void Missile::prerender() {
    // The view is drawn from the field's view container, so it is handed the missile's full matrix
    // and alpha each frame.
    getConcatenatedMatrix(view_->matrix());
    view_->setAlpha(concatenatedAlpha());
}

void Missile::onOrderTokenChanged(OrderToken* token) {
    FieldObject::onOrderTokenChanged(token);
    if (view_)
        view_->setToken(token);
}

void Missile::invalidateViewSorts() {
    if (view_)
        view_->invalidateSort();
}

void Missile::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    field.viewContainer.addView(*view_);
}

void Missile::onRemovedFromField() {
    releaseTarget();
    if (GameField* owner = field())
        if (view_->container())
            owner->viewContainer.removeView(*view_);
    FieldObject::onRemovedFromField();
}

// Only the pointer is cleared, with no unlisten on an object that is going away.
void Missile::onDisposed(FieldObject& object) {
    // Its last position stays the aim.
    if (&object == target_)
        target_ = nullptr;
}

void Missile::destroy() {
    releaseTarget();
    if (view_)
        view_->destroy();
    FieldObject::destroy();
}

void Missile::dispose() {
    // Checked before anything is touched, since a missile already given back may be in use again.
    if (!kestrel::FreeList<Missile>::isLive(this))
        throw kestrel::Error("double free");
    FieldObject::dispose();
    trigger_.reset();
    targetCell_ = nullptr;
    // Last, because from here on the pool may hand this object out again.
    Pool().Give(this);
}

}  // namespace match3
