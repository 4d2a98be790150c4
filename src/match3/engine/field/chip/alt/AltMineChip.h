#pragma once
// The mine of the alternate bonus set. Activated, it waits its explode time, sets off the
// AltMine explosion around its cell (unless an omni's supercharge fired it), hits its cell and
// launches a missile; melded with another alternate mine it launches three, with an
// alternate line or bomb one missile that lands as that bonus. An activated mine keeps falling
// and explodes wherever it then stands. Draws no random numbers. Pooled.

#include <cstdint>

#include "match3/engine/field/chip/alt/AltBonusChip.h"

namespace match3 {

class Direction;
class Side;

class AltMineChip final : public AltBonusChip {
public:
    static constexpr int32_t STATE_NORMAL = 0;
    static constexpr int32_t STATE_ACTIVATED = 1;

    static constexpr int32_t TYPE_NORMAL = 0;
    static constexpr int32_t TYPE_MINE = 1;
    static constexpr int32_t TYPE_LINE_H = 2;
    static constexpr int32_t TYPE_LINE_V = 3;
    static constexpr int32_t TYPE_BOMB = 4;

    // Missile types of the alternate set.
    static constexpr int32_t MISSILE_ALT_NORMAL = 1;
    static constexpr int32_t MISSILE_ALT_LINE_H = 2;
    static constexpr int32_t MISSILE_ALT_LINE_V = 3;
    static constexpr int32_t MISSILE_ALT_BOMB = 4;

    static const ChipEventID PreExplodeID;
    static const ChipEventID MineExplodeID;

    static AltMineChip* Make(Field& field);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<AltMineChip>;
    }
    std::string getID() const override { return "altmine"; }
    std::string getDescription() const override { return "altmine"; }
    const ChipKind* getKind() const override;

    // The melds of the combos; each remembers the partner's cell, takes the source flags of
    // both cells and hard-locks. The alternate line gives its direction.
    void meldWithMine(Field& field, const AltMineChip& mine);
    void meldWithLine(Field& field, const Chip& line, const Direction& direction);
    void meldWithBomb(Field& field, const Chip& bomb);
    // The side from the combo's first cell towards its second, and the combo's inverse flag.
    void setCombo(const EngineCell& fromCell, const EngineCell& toCell, bool inverse);

    bool activate(Field& field, int32_t delay, int32_t sourceId, int32_t tag) override;
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const ChipEventID& id) override;
    bool isReactive() const override { return Chip::isReactive() && state_ == STATE_NORMAL; }
    bool isReadyToFall() const override { return !supercharged && Chip::isReadyToFall(); }
    bool canLeaveActiveFrame() const override {
        return state_ == STATE_NORMAL && Chip::canLeaveActiveFrame();
    }
    void onLeaveActiveFrame() override;
    void valeSplash(Field& field, PostTurnQueue& queue) override;
    bool needValeSplash(Field&) const override { return true; }
    bool isAllowedToGenerateOnValeSplash() const override { return false; }
    int32_t willAcceptChocolate() const override { return 1; }

    int32_t state() const { return state_; }
    int32_t type() const { return type_; }
    int32_t explosionTag() const { return explosionTag_; }
    EngineCell* fusedCell() const { return fusedCell_; }
    int32_t explodeTime() const { return explodeTime_; }
    bool hardLock() const { return hardLock_; }
    bool crossExplode() const { return crossExplode_; }
    const Side* comboDirection() const { return comboDirection_; }
    bool comboReverse() const { return comboReverse_; }

protected:
    void initialize(Field& field) override;

private:
    void meld(Field& field, const Chip& partner, int32_t type);
    void explode(Field& field);

    int32_t state_ = STATE_NORMAL;
    int32_t type_ = TYPE_NORMAL;
    int32_t explosionTag_ = 0;
    EngineCell* fusedCell_ = nullptr;
    int32_t explodeTime_ = 0;
    bool hardLock_ = false;
    const Side* comboDirection_ = nullptr;
    bool comboReverse_ = false;
    bool crossExplode_ = true;
};

}  // namespace match3
