#pragma once
// A bank: a blocker that takes no hits of its own and is emptied by the coins of hit chests.
// Its level is the coins it still takes; the coins on their way are counted, so no more are
// sent than it can take, and consumed one by one. At level 0 it raises its goal event and is
// destroyed; when the last bank goes, every chest on the board is removed in turn. Saved as
// "bank" with its "level".

#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverEventID.h"

namespace match3 {

class CoverChest;

class CoverBank : public PooledCover<CoverBank> {
public:
    static constexpr const char* ID = "bank";
    static const CoverEventID FeedID;
    static const CoverEventID DoDestroyID;

    static CoverBank* Make(Field& field, int32_t level);
    // "level" of the archive's current object (0 when absent).
    static CoverBank* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    void save(kestrel::IStore& store) const override;
    std::string getDescription() const override { return "bank"; }

    bool applyHit(HitQueue&, EngineCell&, HitSource&) override { return false; }
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool isHoldingChip() const override { return true; }
    bool canActThrough(Field&) const override { return false; }
    bool willAcceptHit(Field&, const HitSource&) const override { return false; }
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return false; }
    void onSyncToField(Field& field) override;
    bool isBlocker() const override { return true; }
    bool willRespondToSuperchargeSplash(Field&) const override { return false; }
    bool canSeeThrough(Field&) const override { return true; }
    bool isBank() const override { return true; }
    // While the level is above the coins on their way.
    bool willFeed(Field&) const override { return level > queuedFeed; }

    // Sends one coin from the chest: consumed BankCoinConsumeTime from now, and at least
    // BankCoinConsumeDelay after the bank's previous coin.
    void feed(Field& field, CoverChest& chest);
    int32_t getQueuedFeed() const { return queuedFeed; }
    int32_t getNextConsumeTimestamp() const { return nextConsumeTimestamp; }

    int32_t level = 0;

private:
    void consumeCoin(Field& field);
    void doDestroy(Field& field);

    int32_t queuedFeed = 0;
    int32_t nextConsumeTimestamp = 0;
};

}  // namespace match3
