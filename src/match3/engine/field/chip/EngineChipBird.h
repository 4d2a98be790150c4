#pragma once
// The bird: awake (state 0) or sleepy (state 1). A hit wakes a sleepy bird, which is then
// protected for a while; only a hit on an awake bird (or a destroying hit) destroys it. The
// bird manager puts an awake bird back to sleep at the end of a turn in which it was on the
// active board and not hit. Pooled.
//
// A bird has these two states only. A generator step asks for state v (its level tag v1 to
// v5, sleepy without one); the producer makes every such bird sleepy and warns "Bird state is
// clamped to sleepy" when v asked for a state beyond it.

#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/LiveCount.h"

namespace match3 {

class EngineChipBird final : public Chip {
public:
    static constexpr int32_t STATE_AWAKE = 0;
    static constexpr int32_t STATE_SLEEPY = 1;

    static EngineChipBird* Make(Field& field, int32_t state);
    // "state" (default 0); "invalid_chip_level" outside 0 and 1.
    static EngineChipBird* Read(Field& field, kestrel::IRead& read);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<EngineChipBird>;
    }
    std::string getDescription() const override { return "bird"; }
    std::string getID() const override { return "bird"; }
    int32_t getLevels() const override { return state + 1; }
    // Awake, it is gone with the next hit unless hit again before it falls asleep.
    bool isTimeSensitive(int32_t levels) const override { return levels < 2; }
    bool isBadGuy() const override { return true; }
    bool canSwap() const override { return true; }
    bool willRespondToNearMatch(const EngineColor*) const override { return true; }
    bool willRespondToSuperchargeSplash(int32_t) const override { return true; }
    void onPreMove(Field& field) override;
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    // "state".
    void save(kestrel::IStore& store) const override;
    // Falls asleep again unless the bird was hit since the turn began.
    void wakeUp(Field& field);

    int32_t state = STATE_AWAKE;
    bool shouldSleep = false;

private:
    // The managers skip their walk over the board while no bird lives.
    LiveCount<EngineChipBird> live_;
};

}  // namespace match3
