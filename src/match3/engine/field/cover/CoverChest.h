#pragma once
// A chest: a blocker that hits never wear down. Every hit it accepts sends one coin to the
// nearest bank that still takes coins; when the last bank is gone the chests are removed one
// after another. Shares the chest layer with the banks. Saved as "chest", without keys.

#include <cstdint>
#include <string>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverEventID.h"

namespace match3 {

class CoverChest : public PooledCover<CoverChest> {
public:
    static constexpr const char* ID = "chest";
    static const CoverEventID DoDestroyID;

    static CoverChest* Make(Field& field);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    std::string getDescription() const override { return "chest"; }

    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool isHoldingChip() const override { return true; }
    bool canActThrough(Field&) const override { return false; }
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return true; }
    void onSyncToField(Field& field) override;
    bool isBlocker() const override { return true; }
    bool willRespondToSuperchargeSplash(Field&) const override { return true; }
    bool canSeeThrough(Field&) const override { return true; }
    bool isChest() const override { return true; }

    // Schedules the chest's removal after the delay; nothing when it is already scheduled.
    void destroyAfter(Field& field, int32_t delay);

    bool removing = false;
};

}  // namespace match3
