#pragma once
// A magic box: a one-cell cover holding a number of magic chips. The boxes of the active
// cells share one pool (the field's magic box manager), which switches every box on while it
// holds chips. An active box counts the hits it takes and every third fires a volley of up to
// three shots from its cell at plain chips of the board; each shot takes a chip of the pool,
// always from the top-left box that still holds one. The box is never destroyed by hits.
// Saved as "magicbox" with "chips" and "hits"; the activity and held-back hits are not saved.

#include <cstdint>
#include <string>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverEventID.h"

namespace match3 {

class CoverMagicBox : public PooledCover<CoverMagicBox> {
public:
    static constexpr const char* ID = "magicbox";
    static constexpr int32_t HitsToActivate = 3;
    static constexpr int32_t ChipsToSpawn = 3;

    static const CoverEventID DelayedHitID;

    // A box holding `level` chips (none for a negative level), inactive, without hits.
    static CoverMagicBox* Make(Field& field, int32_t level);
    // "chips"; the registry's read then takes "hits".
    static CoverMagicBox* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    std::string getDescription() const override { return "magicbox"; }
    void save(kestrel::IStore& store) const override;
    void read(Match3Engine& engine, kestrel::IRead& archive) override;

    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool willAcceptHit(Field& field, const HitSource& hitSource) const override;
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return true; }
    bool willRespondToSuperchargeSplash(Field&) const override { return true; }
    bool isBlocker() const override { return true; }
    void onSyncToField(Field& field) override;
    void onBecomesActive(Field& field) override;
    void onBecomesInactive(Field& field) override;

    // Only the magic box manager switches boxes; switching off drops the counted hits.
    void setActive(Field& field, bool value);
    bool isActive() const { return active; }
    int32_t extraHits() const { return extraHits_; }

    int32_t chips = 0;
    int32_t hitCount = 0;

private:
    void countHit(Field& field);
    void volley(Field& field);
    void shoot(Field& field);

    bool active = false;
    int32_t extraHits_ = 0;
};

}  // namespace match3
