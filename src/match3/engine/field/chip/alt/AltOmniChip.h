#pragma once
// The colour bomb of the alternate bonus set, standing for both the omni and the tint of the
// default set. Fired, it chooses one colour and builds a singularity that links and charges
// every chip of it; melded with an alternate mine, line or bomb it first turns those chips
// into alternate mines, lines or bombs that explode in a staggered order, and at the end fires
// the melded line or bomb from its own cell. Two melded together wind up and set off one
// board-wide nuke. Pooled.

#include <cstdint>
#include <vector>

#include "match3/engine/field/chip/alt/AltBonusChip.h"

namespace match3 {

class AltLineChip;
class Direction;
class SingularityTrigger;

class AltOmniChip final : public AltBonusChip {
public:
    static constexpr int32_t STATE_NORMAL = 0;
    static constexpr int32_t STATE_ACTIVATED = 1;
    static constexpr int32_t STATE_EXPLODING = 2;

    static constexpr int32_t TYPE_NORMAL = 0;
    static constexpr int32_t TYPE_PUT_MINE = 1;
    static constexpr int32_t TYPE_PUT_LINE = 2;
    static constexpr int32_t TYPE_PUT_BOMB = 3;
    static constexpr int32_t TYPE_NUKE = 4;

    static const ChipEventID PreExplodeID;
    static const ChipEventID ExplodeID;
    static const ChipEventID WindupEndID;
    static const ChipEventID NukeSelfDestroyID;
    static const ChipEventID PlanRealExplosionID;

    static AltOmniChip* Make(Field& field);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<AltOmniChip>;
    }
    std::string getID() const override { return "altomni"; }
    std::string getDescription() const override { return "altomni"; }
    const ChipKind* getKind() const override;

    // The melds: each records the partner's cell and takes its colour mask (0 for the
    // colourless alternate bonuses) and the source flags of both cells.
    void meldWithRegular(Field& field, Chip& regular);
    void meldWithMine(Field& field, const Chip& mine);
    void meldWithLine(Field& field, const AltLineChip& line);
    void meldWithBomb(Field& field, const Chip& bomb);
    void meldWithOmni(Field& field, const AltOmniChip& omni);
    // The preferred colours: replaces, does not add.
    void touchWithColorMask(int32_t mask) { colorMask_ = mask; }
    int32_t get_fused_color_mask() const { return colorMask_; }
    // The singularity's fire-fuse action: the melded line's arrows or the melded bomb's
    // explosion from the omni's own cell.
    void fireFusedBonus(Field& field, int32_t tag);

    // A swap melds with the other chip (when there is one) and fires after the swap time.
    void onStartSwap(Field& field, EngineCell* fromCell, EngineCell* toCell, Chip* otherChip,
                     bool activate, int32_t delay) override;
    bool activate(Field& field, int32_t delay, int32_t sourceId, int32_t tag) override;
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const ChipEventID& id) override;
    bool isReactive() const override { return Chip::isReactive() && state_ == STATE_NORMAL; }
    bool isReadyToFall() const override {
        return state_ != STATE_EXPLODING && Chip::isReadyToFall();
    }
    bool canSwap() const override { return Chip::canSwap() && state_ == STATE_NORMAL; }
    void valeSplash(Field& field, PostTurnQueue& queue) override;
    bool needValeSplash(Field&) const override { return true; }
    bool isAllowedToGenerateOnValeSplash() const override { return false; }
    int32_t willAcceptChocolate() const override { return 1; }

    int32_t state() const { return state_; }
    int32_t type() const { return type_; }
    int32_t colorMask() const { return colorMask_; }
    EngineCell* fusedCell() const { return fusedCell_; }
    bool willLockClams() const { return willLockClams_; }
    const Direction* dir() const { return dir_; }

protected:
    void initialize(Field& field) override;

private:
    void meld(Field& field, const Chip& partner, int32_t type);
    void preExplode(Field& field);
    void explodeSingularity(Field& field);
    void buildSingularity(Field& field, SingularityTrigger& singularity);
    // Row or column tags of the targets, drawn and then balanced between rows and columns.
    void tagRowsAndColumns(Field& field, const std::vector<Chip*>& chips, int32_t n);
    void explodeNuke(Field& field);
    void fireNuke(Field& field);
    void selfDestroy(Field& field);

    // Scratch of every build: counts per row and per column of the active frame, and the
    // row or column tag of each target.
    static std::vector<int32_t> RowCounts;
    static std::vector<int32_t> ColumnCounts;
    static std::vector<int32_t> Tags;

    int32_t state_ = STATE_NORMAL;
    int32_t type_ = TYPE_NORMAL;
    int32_t colorMask_ = 0;
    EngineCell* fusedCell_ = nullptr;
    bool willLockClams_ = false;
    const Direction* dir_ = nullptr;
};

}  // namespace match3
