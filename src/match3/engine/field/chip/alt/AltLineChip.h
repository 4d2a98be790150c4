#pragma once
// The line of the alternate bonus set: a colourless chip with a direction. Activated, it waits
// its explode time, fires two alternate arrows from its cell along its direction, hits its own
// cell and decays at the same tick. Melded with another alternate line it fires along both
// axes; melded with an alternate bomb it fires large arrows along both axes. Pooled.

#include <cstdint>

#include "match3/engine/field/chip/alt/AltBonusChip.h"

namespace match3 {

class Direction;

class AltLineChip final : public AltBonusChip {
public:
    static constexpr int32_t STATE_NORMAL = 0;
    static constexpr int32_t STATE_ACTIVATED = 1;

    static constexpr int32_t TYPE_NORMAL = 0;
    static constexpr int32_t TYPE_CROSS = 2;
    static constexpr int32_t TYPE_LARGE = 3;

    static const ChipEventID PreExplodeID;
    static const ChipEventID FireArrowsID;
    static const ChipEventID DecayID;
    static const ChipEventID FireFirstLargeArrowsID;

    static AltLineChip* Make(Field& field, const Direction& direction);
    // "dir" (default true): true for horizontal.
    static AltLineChip* Read(Field& field, kestrel::IRead& read);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<AltLineChip>;
    }
    std::string getID() const override { return "altline"; }
    std::string getDescription() const override { return "altline"; }
    const ChipKind* getKind() const override;
    // The base keys, then "dir".
    void save(kestrel::IStore& store) const override;

    // The melds of the combos: the partner's and the own cell's source flags, and the hard
    // lock.
    void meldWithLine(Field& field, const Chip& line);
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
    void valeSplash(Field& field, PostTurnQueue& queue) override;
    bool needValeSplash(Field&) const override { return true; }
    bool isAllowedToGenerateOnValeSplash() const override { return false; }
    int32_t willAcceptChocolate() const override { return 1; }

    int32_t state() const { return state_; }
    const Direction* direction() const { return direction_; }
    int32_t type() const { return type_; }
    int32_t explosionTag() const { return explosionTag_; }
    int32_t explodeTime() const { return explodeTime_; }
    bool hardLock() const { return hardLock_; }

protected:
    void initialize(Field& field) override;

private:
    void preExplode(Field& field);
    void fireArrows(Field& field);

    int32_t state_ = STATE_NORMAL;
    const Direction* direction_ = nullptr;
    int32_t explodeTime_ = 0;
    bool hardLock_ = false;
    int32_t type_ = TYPE_NORMAL;
    int32_t explosionTag_ = 0;
};

}  // namespace match3
