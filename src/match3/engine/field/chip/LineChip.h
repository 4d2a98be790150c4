#pragma once
// The line bonus of the default set: a coloured chip with a direction. Activated, it waits
// its explode time and fires two arrows from its cell in opposite directions along it. Melded
// in a combo it fires along both axes (with a line), fires three-lane arrows along both axes
// (with a bomb), or fires two missiles besides its arrows (with a mine). Pooled.

#include "match3/engine/field/chip/ColorChip.h"

namespace match3 {

class BombChip;
class ChipEventID;
class Direction;
class MineChip;

class LineChip final : public ColorChip {
public:
    static constexpr int32_t STATE_NORMAL = 0;
    static constexpr int32_t STATE_ACTIVATED = 1;

    static constexpr int32_t TYPE_NORMAL = 0;
    static constexpr int32_t TYPE_WINGED = 1;
    static constexpr int32_t TYPE_CROSS = 2;
    static constexpr int32_t TYPE_LARGE = 3;

    static const ChipEventID PreExplodeID;
    static const ChipEventID FireArrowsID;
    static const ChipEventID FireFirstLargeArrowsID;
    static const ChipEventID FireMineID;
    static const ChipEventID DecayID;

    static LineChip* Make(Field& field, const Direction& direction);
    // "dir" (default true): true for horizontal; the colour and the fish come afterwards
    // through read.
    static LineChip* Read(Field& field, kestrel::IRead& read);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<LineChip>;
    }
    std::string getDescription() const override { return "line"; }
    std::string getID() const override { return "line"; }
    const ChipKind* getKind() const override;
    // The colour keys, then "dir".
    void save(kestrel::IStore& store) const override;

    // Melds for combos: the partner's colour and current cell, and the hard lock.
    void meldWithMine(const MineChip& mine);
    void meldWithLine(const LineChip& line);
    void meldWithBomb(const BombChip& bomb);

    bool isReactive() const override { return ColorChip::isReactive() && state_ == STATE_NORMAL; }
    bool isReadyToFall() const override {
        return state_ != STATE_ACTIVATED && ColorChip::isReadyToFall();
    }
    bool canLeaveActiveFrame() const override {
        return state_ == STATE_NORMAL && ColorChip::canLeaveActiveFrame();
    }
    // Activates the chip; a hit never destroys it directly.
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    // True when the chip was idle; the tag is not used (the chip draws its own).
    bool activate(Field& field, int32_t delay, int32_t sourceId, int32_t tag) override;
    void processTick(int32_t timestamp, Field& field, const ChipEventID& id) override;
    void valeSplash(Field& field, PostTurnQueue& queue) override;
    bool needValeSplash(Field&) const override { return true; }
    bool isAllowedToGenerateOnValeSplash() const override { return false; }
    int32_t willAcceptChocolate() const override { return 1; }

    const Direction* direction() const { return direction_; }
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
    void fireArrows(Field& field);
    void fireMine(Field& field);
    // The hit flags of the chip's cell and of the fused cell.
    int32_t hitFlags(Field& field) const;

    const Direction* direction_ = nullptr;
    int32_t state_ = STATE_NORMAL;
    int32_t type_ = TYPE_NORMAL;
    const EngineColor* secondColor_ = nullptr;
    EngineCell* fusedCell_ = nullptr;
    int32_t explosionTag_ = 0;
    int32_t explodeTime_ = 0;
    bool hardLock_ = false;
};

}  // namespace match3
