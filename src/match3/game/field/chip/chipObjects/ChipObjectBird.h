#pragma once
// The chip object of the engine's bird. The bird sleeps while the engine bird keeps its
// protective level (state 1) and is awake without it (state 0). A hit that takes the level
// wakes it; awake, it breathes (BirdBreath: period 2 s, strength 0.015, anchored 70 px below
// its centre) and lurks when an idle nudge plans it; the level given back puts it to sleep.
// The states and their animations are BirdStates', which it shares with the nest's sleepy
// birds; the engine bird's state decides what follows an animation. The waking and the sleep
// switch the chip view's level. The engine bird is held by generation: once the engine disposed it
// (or for a bird made from a look), the bird follows the last level change it was told of. Pooled:
// dispose of an object already disposed raises "double dispose".

#include <cstdint>

#include "match3/engine/event/PoolRef.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/nest/BirdBreath.h"
#include "match3/game/field/nest/BirdStates.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class ChipViewBird;
class EffectObject;
class EngineChipBird;

class ChipObjectBird final : public ChipObject, private BirdStates::Bird {
public:
    static constexpr int32_t STATE_SLEEPING = BirdStates::STATE_SLEEPING;
    static constexpr int32_t STATE_WAKING_UP = BirdStates::STATE_WAKING_UP;
    static constexpr int32_t STATE_AWAKE = BirdStates::STATE_AWAKE;
    static constexpr int32_t STATE_LURKING = BirdStates::STATE_LURKING;
    static constexpr int32_t STATE_GOING_TO_SLEEP = BirdStates::STATE_GOING_TO_SLEEP;

    static constexpr double BreathAwakePeriod = BirdBreath::Period;
    static constexpr double BreathAwakePower = BirdBreath::Power;
    static constexpr double BreathOffsetY = BirdBreath::OffsetY;
    static constexpr double WakeUpSeconds = BirdStates::WakeUpSeconds;
    static constexpr double ToSleepSeconds = BirdStates::ToSleepSeconds;
    static constexpr double LurkSeconds = BirdStates::LurkSeconds;
    static constexpr double ViewScale = BirdStates::ViewScale;
    // Where an animation's effect sits in the bird's view.
    static constexpr double EffectOffsetY = BirdStates::EffectOffsetY;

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

    int32_t state() const { return states_.state(); }
    bool breathing() const { return states_.breath().breathing(); }
    double breathPhase() const { return states_.breath().phase(); }
    double animationTimer() const { return states_.animationTimer(); }
    bool willLurk() const { return states_.willLurk(); }
    const BirdBreath& breath() const { return states_.breath(); }
    // The effect of the running animation, or null.
    EffectObject* activeEffect() const { return states_.activeEffect(); }
    ChipViewBird* birdView() const;
    // Null for a bird made from a look, and once the engine disposed its bird.
    const EngineChipBird* chip() const { return chip_.get(); }

private:
    friend class kestrel::FreeList<ChipObjectBird>;
    ChipObjectBird();
    ~ChipObjectBird() override = default;

    static ChipObjectBird* Take(const EngineChipBird* chip, int32_t state);
    // The engine bird's level: 1 asleep, 0 awake.
    int32_t engineState() const;

    bool birdWantsSleep() const override { return engineState() != 0; }
    void showBird(bool visible) override;
    void birdStartsWaking() override;
    void birdStartsSleeping() override;

    PoolRef<EngineChipBird> chip_;
    // The level last told of, read when no engine bird is held.
    int32_t knownState_ = 1;
    BirdStates states_;
    bool disposed_ = true;
};

}  // namespace match3
