#pragma once
// The bomb of the alternate bonus set: a colourless chip that, activated, waits its explode
// time and sets off the AltBomb explosion around its cell, then decays; melded with another
// alternate bomb it sets off the larger AltBombBomb explosion. Pooled.

#include <cstdint>

#include "match3/engine/field/chip/alt/AltBonusChip.h"

namespace match3 {

class ExplosionPattern;

class AltBombChip final : public AltBonusChip {
public:
    static constexpr int32_t STATE_NORMAL = 0;
    static constexpr int32_t STATE_ACTIVATED = 1;
    static constexpr int32_t STATE_EXPLODED = 2;

    static constexpr int32_t TYPE_NORMAL = 0;
    static constexpr int32_t TYPE_SUPER = 1;

    static const ChipEventID PreExplosionID;
    static const ChipEventID FirstExplosionID;

    static AltBombChip* Make(Field& field);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<AltBombChip>;
    }
    std::string getID() const override { return "altbomb"; }
    std::string getDescription() const override { return "altbomb"; }
    const ChipKind* getKind() const override;

    // The meld of two alternate bombs: the partner's and the own cell's source flags, and the
    // hard lock.
    void meldWithBomb(Field& field, const Chip& bomb);

    bool activate(Field& field, int32_t delay, int32_t sourceId, int32_t tag) override;
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const ChipEventID& id) override;
    bool isReactive() const override { return Chip::isReactive() && state_ == STATE_NORMAL; }
    bool isReadyToFall() const override {
        return state_ != STATE_ACTIVATED && Chip::isReadyToFall();
    }
    bool canLeaveActiveFrame() const override {
        return state_ == STATE_NORMAL && Chip::canLeaveActiveFrame();
    }
    bool canSwap() const override { return Chip::canSwap() && state_ == STATE_NORMAL; }
    void onLeaveActiveFrame() override;
    void valeSplash(Field& field, PostTurnQueue& queue) override;
    bool needValeSplash(Field&) const override { return true; }
    bool isAllowedToGenerateOnValeSplash() const override { return false; }
    int32_t willAcceptChocolate() const override { return 1; }

    int32_t state() const { return state_; }
    int32_t type() const { return type_; }
    int32_t explosionTag() const { return explosionTag_; }
    int32_t explodeTime() const { return explodeTime_; }
    bool hardLock() const { return hardLock_; }

protected:
    void initialize(Field& field) override;

private:
    const ExplosionPattern& pattern(Field& field) const;
    void explode(Field& field);

    int32_t state_ = STATE_NORMAL;
    int32_t type_ = TYPE_NORMAL;
    int32_t explodeTime_ = 0;
    bool hardLock_ = false;
    int32_t explosionTag_ = 0;
};

}  // namespace match3
