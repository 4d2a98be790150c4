#pragma once
// The chip object of the engine's bird. The bird sleeps while the engine bird keeps its
// protective level (state 1) and is awake without it (state 0). A hit that takes the level
// wakes it (1.5 s, "BirdWakingUp"); awake, it breathes (BirdBreath: period 2 s, strength
// 0.015, anchored 70 px below its centre) and, when an idle nudge plans it, lurks at the end
// of a breathing cycle (2 s, "BirdLurking"); the level given back puts it to sleep (0.7 s,
// "BirdToSleep"). Each animation hides the chip view and plays an effect object riding on it,
// drawn right after it; only the next animation cuts an effect short. When an animation ends,
// the engine bird's state decides what follows:
//   waking up         asleep: falls asleep       awake: breathes, shown
//   lurking           asleep: falls asleep       awake: breathes, shown (the lurk plan ends)
//   going to sleep    asleep: sleeps, shown      awake: wakes up
// The engine bird is held by generation: once the engine disposed it (or for a bird made from
// a look), the bird follows the last level change it was told of.
// Pooled: dispose of an object already disposed raises "double dispose".

#include <cstdint>

#include "match3/engine/event/PoolRef.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/nest/BirdBreath.h"
#include "match3/game/field/resources/FieldResourceCatalogue.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class ChipViewBird;
class EffectObject;
class EngineChipBird;

class ChipObjectBird final : public ChipObject {
public:
    static constexpr int32_t STATE_SLEEPING = 0;
    static constexpr int32_t STATE_WAKING_UP = 1;
    static constexpr int32_t STATE_AWAKE = 2;
    static constexpr int32_t STATE_LURKING = 3;
    static constexpr int32_t STATE_GOING_TO_SLEEP = 4;

    static constexpr double BreathAwakePeriod = BirdBreath::Period;
    static constexpr double BreathAwakePower = BirdBreath::Power;
    static constexpr double BreathOffsetY = BirdBreath::OffsetY;
    static constexpr double WakeUpSeconds = 1.5;
    static constexpr double ToSleepSeconds = 0.7;
    static constexpr double LurkSeconds = 2;
    static constexpr double ViewScale = 0.9;
    // Where an animation's effect sits in the bird's view.
    static constexpr double EffectOffsetY = 7;

    // Sleeping when the engine bird has its level, else awake and breathing from a random
    // phase.
    static ChipObjectBird* Make(const EngineChipBird& chip);
    // A bird the engine does not hold, in the state of the look (1 asleep, else awake).
    static ChipObjectBird* MakeShowing(int32_t state);

    // An awake bird with no lurk planned plans one with the board's lurking chance and then
    // answers the board's lurking delay; otherwise NaN.
    double nudge() override;
    // The breath, then the timer of a running animation.
    void preupdate(double dt) override;
    void onDisposed(FieldObject& object) override;
    void destroy() override;
    void dispose() override;
    std::string className() const override { return "match3::ChipObjectBird"; }

    // The engine took the bird's level: a sleeping or falling-asleep bird wakes up.
    void onLevelDestroyed();
    // The engine gave the level back: the lurk plan is dropped and an awake, waking or
    // lurking bird falls asleep.
    void onLevelRestored();

    int32_t state() const { return state_; }
    bool breathing() const { return breath_.breathing(); }
    double breathPhase() const { return breath_.phase(); }
    double animationTimer() const { return animationTimer_; }
    bool willLurk() const { return willLurk_; }
    const BirdBreath& breath() const { return breath_; }
    // The effect of the running animation, or null.
    EffectObject* activeEffect() const { return activeEffect_; }
    ChipViewBird* birdView() const;
    // Null for a bird made from a look, and once the engine disposed its bird.
    const EngineChipBird* chip() const { return chip_.get(); }

private:
    friend class kestrel::FreeList<ChipObjectBird>;
    ChipObjectBird() = default;
    ~ChipObjectBird() override = default;

    static ChipObjectBird* Take(const EngineChipBird* chip, int32_t state);
    // The engine bird's level: 1 asleep, 0 awake.
    int32_t engineState() const;
    bool engineAwake() const { return engineState() == 0; }

    using Template = FieldResourceCatalogue::Template;
    void startAnimation(Template FieldResourceCatalogue::*effect, int32_t state, double seconds);
    void startWakingUp();
    void startGoingToSleep();
    void startLurking();
    void becomeAwake();
    void animationEnded();
    void dropEffect();

    PoolRef<EngineChipBird> chip_;
    // The level last told of, read when no engine bird is held.
    int32_t knownState_ = 1;
    int32_t state_ = STATE_SLEEPING;
    double animationTimer_ = 0;
    bool willLurk_ = false;
    BirdBreath breath_;
    EffectObject* activeEffect_ = nullptr;
    bool disposed_ = true;
};

}  // namespace match3
