#pragma once
// A sleeping butterfly, red or violet. Hits take its extra layers; the hit on its last layer
// wakes it: every cover on it takes a destroying hit, it leaves, and a moment later it wakes
// the butterflies of its type beside it, so a connected group flies off in waves. Each wake
// predicts when every butterfly of its group will go, so missiles skip those. Saved as
// "butterfly".

#include <cstdint>
#include <string>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverEventID.h"

namespace match3 {

class CoverButterfly : public PooledCover<CoverButterfly> {
public:
    static constexpr int32_t TYPE_REDBUTTERFLY = 0;
    static constexpr int32_t TYPE_VIOLETBUTTERFLY = 1;
    static constexpr const char* ID = "butterfly";
    static const CoverEventID DestroyNeighbourID;

    // A type other than 0 or 1 raises "invalid_butterfly_type".
    static CoverButterfly* Make(Field& field, int32_t type, int32_t level);
    // "type" and "level" of the archive's current object.
    static CoverButterfly* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    std::string getDescription() const override;
    void save(kestrel::IStore& store) const override;

    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool isBlocker() const override { return !isDestroyed(); }
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return true; }
    bool willRespondToSuperchargeSplash(Field&) const override { return true; }
    int32_t getLevels(Field&) const override { return level + 1; }
    bool isOvertargeted(Field& field, int32_t countTargeted) const override;
    void onSyncToField(Field& field) override;

    // Sets the predicted wake-up of this butterfly and, through the group, of every same-type
    // butterfly connected to it: each step inside the group adds the activate time.
    void spreadWakeupPrediction(Field& field, int32_t timestamp);
    int32_t scheduledWakeup() const { return scheduledWakeup_; }

    int32_t butterflyType = TYPE_REDBUTTERFLY;
    int32_t level = 0;

private:
    // The destroying hits on the covers above; wakes up unless (with the check on) one of
    // them survives.
    void tryWakeUp(Field& field, bool checkCovers);
    void wakeUp(Field& field);

    int32_t scheduledWakeup_ = -1;
};

}  // namespace match3
