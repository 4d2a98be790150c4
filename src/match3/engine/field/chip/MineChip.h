#pragma once
// The mine bonus of the default set. Activated, it waits its fuse time, hits its own cell and
// launches a homing missile (three for a super mine, melded with a second mine), then
// decays. Pooled.

#include "match3/engine/field/chip/ColorChip.h"

namespace match3 {

class MineChip final : public ColorChip {
public:
    static constexpr int32_t STATE_NORMAL = 0;
    static constexpr int32_t STATE_ACTIVATED = 1;

    static const ChipEventID PreExplodeID;
    static const ChipEventID MineExplodeID;

    static MineChip* Make(Field& field);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<MineChip>;
    }
    std::string getDescription() const override { return "mine"; }
    std::string getID() const override { return "mine"; }
    const ChipKind* getKind() const override;
    // Mine with mine: a super mine with the other's colour and cell, hard-locked.
    void meldWithMine(const MineChip& mine);
    bool activate(Field& field, int32_t delay, int32_t sourceId, int32_t tag) override;
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const ChipEventID& id) override;
    bool isReactive() const override { return ColorChip::isReactive() && state_ == STATE_NORMAL; }
    bool isReadyToFall() const override { return !isFalling() && !supercharged; }
    bool canLeaveActiveFrame() const override {
        return state_ == STATE_NORMAL && ColorChip::canLeaveActiveFrame();
    }
    void onLeaveActiveFrame() override;
    void valeSplash(Field& field, PostTurnQueue& queue) override;
    bool needValeSplash(Field&) const override { return true; }
    int32_t willAcceptChocolate() const override { return 1; }
    bool isAllowedToGenerateOnValeSplash() const override { return false; }
    // The own colour's mask, plus the second colour's when melded.
    int32_t get_fused_color_mask() const;

    int32_t state() const { return state_; }
    int32_t explodeTime() const { return explodeTime_; }
    bool supermine() const { return supermine_; }
    const EngineColor* secondColor() const { return secondColor_; }
    int32_t explosionTag() const { return explosionTag_; }
    EngineCell* fusedCell() const { return fusedCell_; }
    bool hardLock() const { return hardLock_; }

protected:
    void initialize(Field& field) override;

private:
    void explode(Field& field);

    int32_t state_ = STATE_NORMAL;
    int32_t explodeTime_ = 0;
    bool supermine_ = false;
    const EngineColor* secondColor_ = nullptr;
    int32_t explosionTag_ = 0;
    EngineCell* fusedCell_ = nullptr;
    bool hardLock_ = false;
};

}  // namespace match3
