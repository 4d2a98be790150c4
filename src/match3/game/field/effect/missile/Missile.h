#pragma once
// The field object of one engine missile: it rises from the chip that launched it to a hover
// point on a circle around it, hovers until the engine has chosen its target, then flies
// along its flight curve to the target, following it if it moves, timed so that it arrives
// "MissileHitOffset" seconds before the engine's hit, and plays its end, hit and pre-hit
// effects against the moment of that hit. Its look is its MissileView.
//
// The trigger is read only until the hit begins, and only while the engine's pool still
// holds it as the same object: the engine recycles triggers. The missile stays on the board
// until the presenter has dropped its engine reference and its end effect has completed.
// Pooled with its view; random draws come from the platform's random source.

#include <cstdint>
#include <memory>

#include "match3/engine/event/PoolRef.h"
#include "match3/game/field/effect/missile/MissileBezier.h"
#include "match3/game/field/effect/missile/MissileView.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/object/IFieldObjectListener.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class EngineCell;
class MissileTrigger;

class Missile final : public FieldObject, public IFieldObjectListener {
public:
    static constexpr int32_t PhaseDelay = 0;
    static constexpr int32_t PhaseGoToOrbit = 1;
    static constexpr int32_t PhaseOrbit = 2;
    static constexpr int32_t PhaseFlyDelay = 3;
    static constexpr int32_t PhaseFly = 4;
    static constexpr int32_t HoverAttempts = 100;

    // "MissileFlySpeedHalf" outside these bounds makes the profile leave [0, 1] and turn back.
    static constexpr double MinSpeedHalf = 0.125;
    static constexpr double MaxSpeedHalf = 0.5;

    // A ready missile for the trigger launched by the chip's object, `delay` seconds before
    // the engine chooses its target. The caller adds it to the field.
    static Missile* Make(GameField& field, MissileTrigger& trigger, FieldObject& launcher,
                         double delay);

    // The progress along the curve (its parameter) after tau of a flight lasting T, with
    // `half` the progress at half time: 0 before the start, 1 from T on, and
    // (2 - 8H) u^3 + (8H - 1) u^2 between (u = tau / T), starting at zero speed.
    static double SpeedProfile(double tau, double T, double half);
    // "MissileFlySpeedHalf" clamped into [1/8, 1/2]; a value outside (or not a number) logs a
    // warning naming the key, once until another such value comes.
    static double SpeedHalf(double configured);
    // The share of the remaining curve one update cuts off to move from progress f0 to f1:
    // (f1 - f0) / (1 - f0), or 1 (onto the curve's end) once nothing remains.
    static double CutShare(double f0, double f1);
    // Symmetric ease-in and ease-out of a progress p in [0, 1]: A(2p) / 2 up to one half,
    // 1 - A(2 (1 - p)) / 2 above, with A(x) = x ^ accel.
    static double RiseEase(double p, double accel);
    // The common turn of the current salvo of alternate normal missiles.
    static double SeedRotation();

    // Binds the target the trigger names and takes its flight time; a launch during the
    // flight hovers again and flies a new curve. Nothing once the hit has begun.
    void launch();
    // Keeps the hit cell and lets go of the trigger for good.
    void onHitBegin(EngineCell* cell);

    void update(double dt) override;
    void prerender() override;
    void destroy() override;
    // A second dispose raises "double free".
    void dispose() override;
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;

    void onDisposed(FieldObject& object) override;
    void onTagNotified(FieldObject&, const std::string&, const std::string&) override {}
    void onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) override {}
    std::string className() const override { return "match3::Missile"; }

    int32_t type() const { return type_; }
    int32_t phase() const { return phase_; }
    double time() const { return time_; }
    double originX() const { return originX_; }
    double originY() const { return originY_; }
    double launchX() const { return launchX_; }
    double launchY() const { return launchY_; }
    double orbitMidX() const { return orbitMidX_; }
    double orbitMidY() const { return orbitMidY_; }
    double targetX() const { return targetX_; }
    double targetY() const { return targetY_; }
    FieldObject* target() const { return target_; }
    EngineCell* targetCell() const { return targetCell_; }
    bool launched() const { return launched_; }
    double flyTime() const { return flyTime_; }
    bool missileHit() const { return missileHit_; }
    bool missilePreHit() const { return missilePreHit_; }
    bool missileEndFX() const { return missileEndFX_; }
    // The live trigger, or null once the hit began or the engine recycled it.
    MissileTrigger* trigger() const;
    IMissileBezier& flyBezier() const { return *flyBezier_; }
    MissileView& view() const { return *view_; }

protected:
    void onOrderTokenChanged(OrderToken* token) override;
    void invalidateViewSorts() override;

private:
    friend class kestrel::FreeList<Missile>;
    Missile() = default;
    ~Missile() override = default;

    void initializeMissile(GameField& field, MissileTrigger& trigger, FieldObject& launcher,
                           double delay);
    void chooseHoverPoint(GameField& field, const MissileTrigger& trigger);
    void releaseTarget();
    void fly(double dt);
    void placeContainer(double x, double y);

    PoolRef<MissileTrigger> trigger_;
    int32_t type_ = 0;
    double delayTime_ = 0;
    int32_t phase_ = PhaseDelay;
    double time_ = 0;
    double originX_ = 0, originY_ = 0;
    double launchX_ = 0, launchY_ = 0;
    double orbitMidX_ = 0, orbitMidY_ = 0;
    FieldObject* target_ = nullptr;
    double targetX_ = 0, targetY_ = 0;
    EngineCell* targetCell_ = nullptr;
    bool launched_ = false;
    double flyTime_ = 0;
    std::unique_ptr<IMissileBezier> flyBezier_;
    bool missileHit_ = false;
    bool missilePreHit_ = false;
    bool missileEndFX_ = false;
    std::unique_ptr<MissileView> view_;
};

}  // namespace match3
