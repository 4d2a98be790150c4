#pragma once
// A dog: a one-cell cover that eats the chains of sausage links pointing at it, one chain per
// straight side. Hits on a chain (or on the dog, which passes each hit on to one chain)
// schedule bites; each feeding eats one link from every side with bites pending. When no link
// lies next to it any more, the dog leaves. Saved as "dog" without keys: pending bites, hits
// and the feeding state are not saved, so a dog read back starts idle.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverEventID.h"

namespace match3 {

class CoverSausage;
class Side;

class CoverDog : public PooledCover<CoverDog> {
public:
    static constexpr const char* ID = "dog";

    static const CoverEventID DistributeHitID;
    static const CoverEventID FeedBeginID;
    static const CoverEventID FeedEndID;
    static const CoverEventID FeedScoreID;

    static CoverDog* Make(Field& field);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    std::string getDescription() const override { return "sausage_dog"; }

    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return true; }
    bool willRespondToSuperchargeSplash(Field&) const override { return true; }
    bool isBlocker() const override { return true; }
    int32_t getLevels(Field& field) const override;
    void onSyncToField(Field& field) override;
    bool isOvertargetedBy(Field& field, const TargetCount& countTargeted) const override;

    // One more bite on the chain of the side; starts a feeding unless one is scheduled.
    void scheduleEat(Field& field, const Side& side, const HitSource& hitSource);
    // The links of the chain on the side (any cell, active or not).
    int32_t countChain(Field& field, const Side& side) const;
    // Appends the chain on the side, from the dog outward.
    void getChain(Field& field, std::vector<CoverSausage*>& out, const Side& side) const;

    int32_t pendingBites(const Side& side) const;
    bool isFeedScheduled() const { return feedScheduled_; }
    bool isFirst() const { return first_; }

    // The chain list handed to the listener; valid only during the call that fills it.
    static std::vector<CoverSausage*>& SharedChain();

private:
    void distributeHit(Field& field, HitSource& hit);
    void feedBegin(Field& field);
    bool startEating(Field& field, const Side& side, int32_t feedTime);
    void feedEnd(Field& field);
    void tryLeave(Field& field);
    void clearPendingHits();
    int32_t liveLength(Field& field, const Side& side) const;

    std::array<int32_t, 8> pending_{};
    std::vector<HitSource*> pendingHits_;
    bool feedScheduled_ = false;
    bool first_ = true;
};

}  // namespace match3
