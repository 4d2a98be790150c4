#pragma once
// The clam: opens and closes once a turn on the clam manager's toggle; only an open clam takes
// hits, and one accepted hit collects it. A missile aimed at it holds it open until it lands.
// Pooled.

#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/LiveCount.h"

namespace match3 {

class EngineChipClam final : public Chip {
public:
    static const ChipEventID LockID;
    static const ChipEventID UnlockID;

    static EngineChipClam* Make(Field& field, bool open);
    // "open" (default false).
    static EngineChipClam* Read(Field& field, kestrel::IRead& read);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<EngineChipClam>;
    }
    std::string getDescription() const override { return "clam"; }
    std::string getID() const override { return "clam"; }
    bool isBadGuy() const override { return true; }
    bool canSwap() const override { return true; }
    bool isReactive() const override { return open && Chip::isReactive(); }
    bool willRespondToNearMatch(const EngineColor*) const override { return open; }
    bool willRespondToSuperchargeSplash(int32_t) const override { return open; }
    // A missile hit also needs the clam to stay open until it lands: no close pending, or a
    // missile aimed at it arriving now or later.
    bool willAcceptHit(Field& field, const HitSource& hitSource) const override;
    void onSyncToField(Field& field) override;
    void processTick(int32_t timestamp, Field& field, const ChipEventID& id) override;
    void onTargetedByMissile(Field& field, int32_t hitTimestamp) override;
    // "open" (boolean).
    void save(kestrel::IStore& store) const override;
    // Starts the change to the other state, which takes effect after the lock or unlock time.
    void toggle(Field& field);

    bool open = false;
    // Whether the clam is open once its pending toggle has taken effect.
    bool willOpen = false;
    int32_t targetedByMissileAt = 0;

private:
    // The managers skip their walk over the board while no clam lives.
    LiveCount<EngineChipClam> live_;
};

}  // namespace match3
