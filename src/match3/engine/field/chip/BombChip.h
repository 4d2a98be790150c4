#pragma once
// The bomb bonus of the default set: a coloured chip that explodes twice. Activated, it waits
// its explode time and explodes around its cell; spent, it stays on the board and falls with
// the others until the turn's post-turn phase, when it explodes once more and is destroyed.
// Melded with a mine it also fires two missiles; melded with a bomb it explodes with the larger
// pattern; after either meld its second explosion carries the partner's colour. Pooled.

#include "match3/engine/field/chip/ColorChip.h"

namespace match3 {

class ChipEventID;
class ExplosionPattern;
class MineChip;

class BombChip final : public ColorChip {
public:
    static constexpr int32_t STATE_NORMAL = 0;
    static constexpr int32_t STATE_ACTIVATED = 1;
    static constexpr int32_t STATE_EXPLODED = 2;
    static constexpr int32_t STATE_EXPLODED_ACTIVATED = 3;

    static constexpr int32_t TYPE_NORMAL = 0;
    static constexpr int32_t TYPE_WINGED = 1;
    static constexpr int32_t TYPE_SUPER = 2;

    static const ChipEventID PreExplosionID;
    static const ChipEventID FirstExplosionID;
    static const ChipEventID SecondExplosionID;
    static const ChipEventID MineExplosionID;

    static BombChip* Make(Field& field);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<BombChip>;
    }
    std::string getDescription() const override { return "bomb"; }
    std::string getID() const override { return "bomb"; }
    const ChipKind* getKind() const override;

    // Melds for combos: the partner's colour and current cell, and the hard lock.
    void meldWithBomb(const BombChip& bomb);
    void meldWithMine(const MineChip& mine);

    bool isReactive() const override { return ColorChip::isReactive() && state_ == STATE_NORMAL; }
    bool canSwap() const override { return ColorChip::canSwap() && state_ == STATE_NORMAL; }
    // A spent bomb (state 2) falls; a bomb waiting for an explosion does not.
    bool isReadyToFall() const override {
        return state_ != STATE_ACTIVATED && state_ != STATE_EXPLODED_ACTIVATED &&
               ColorChip::isReadyToFall();
    }
    bool canLeaveActiveFrame() const override {
        return state_ == STATE_NORMAL && ColorChip::canLeaveActiveFrame();
    }
    void onLeaveActiveFrame() override;
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    // True when the chip was idle; the tag is not used (the chip draws its own).
    bool activate(Field& field, int32_t delay, int32_t sourceId, int32_t tag) override;
    // A spent bomb plans its second explosion at the queue's next delay.
    void postTurn(Field& field, PostTurnQueue& queue) override;
    void processTick(int32_t timestamp, Field& field, const ChipEventID& id) override;
    void valeSplash(Field& field, PostTurnQueue& queue) override;
    bool needValeSplash(Field&) const override { return true; }
    bool isAllowedToGenerateOnValeSplash() const override { return false; }
    int32_t willAcceptChocolate() const override { return 1; }

    // Bomb for types 0 and 1, BombBomb for type 2.
    const ExplosionPattern& pattern(const Field& field) const;

    int32_t state() const { return state_; }
    int32_t type() const { return type_; }
    const EngineColor* secondColor() const { return secondColor_; }
    EngineCell* fusedCell() const { return fusedCell_; }
    int32_t explosionTag() const { return explosionTag_; }
    int32_t explodeTime() const { return explodeTime_; }
    bool hardLock() const { return hardLock_; }

protected:
    void initialize(Field& field) override;

private:
    void meld(int32_t type, const ColorChip& partner);
    void preExplode(Field& field);
    void explode(Field& field, bool first);
    void fireMine(Field& field);

    int32_t state_ = STATE_NORMAL;
    int32_t type_ = TYPE_NORMAL;
    const EngineColor* secondColor_ = nullptr;
    EngineCell* fusedCell_ = nullptr;
    int32_t explosionTag_ = 0;
    int32_t explodeTime_ = 0;
    bool hardLock_ = false;
};

}  // namespace match3
