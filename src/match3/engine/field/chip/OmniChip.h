#pragma once
// The colourless bonus of the default set that clears one colour through a singularity: it
// captures every reachable chip of the colour it was touched with (or the most plentiful one)
// and links, charges and destroys them one by one; melded with a mine, line or bomb it also
// fires missiles or turns the captured chips into lines or bombs first. Melded with another
// omni or a tint it winds up and sets off a board-wide nuke instead. Pooled.

#include "match3/engine/field/chip/MundaneChip.h"

namespace match3 {

class BombChip;
class ChipEvent;
class LineChip;
class MineChip;
class NukePattern;
class SingularityTrigger;
class TintChip;

class OmniChip final : public MundaneChip {
public:
    static constexpr int32_t STATE_NORMAL = 0;
    static constexpr int32_t STATE_ACTIVATED = 1;
    static constexpr int32_t STATE_EXPLODING = 2;

    static constexpr int32_t TYPE_NORMAL = 0;
    static constexpr int32_t TYPE_PUT_MINE = 1;
    static constexpr int32_t TYPE_PUT_LINE = 2;
    static constexpr int32_t TYPE_PUT_BOMB = 3;
    static constexpr int32_t TYPE_NUKE = 4;
    static constexpr int32_t TYPE_MEGANUKE = 5;

    static const ChipEventID PreExplodeID;
    static const ChipEventID ExplodeID;
    static const ChipEventID PlanRealExplosionID;
    static const ChipEventID WindupEndID;
    static const ChipEventID NukeSelfDestroyID;
    static const ChipEventID MeganukeSecondWaveID;

    static OmniChip* Make(Field& field);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<OmniChip>;
    }
    std::string getDescription() const override { return "omni"; }
    std::string getID() const override { return "omni"; }
    const ChipKind* getKind() const override;

    // Melds before a combo activates the omni; each records the partner's cell.
    void meldWithRegular(Field& field, Chip& regular);
    void meldWithMine(const MineChip& mine);
    void meldWithLine(const LineChip& line);
    void meldWithBomb(const BombChip& bomb);
    void meldWithOmni(const OmniChip& omni);
    void meldWithTint(const TintChip& tint);
    // The preferred colours: replaces, does not add.
    void touchWithColorMask(int32_t mask) { colorMask_ = mask; }
    int32_t get_fused_color_mask() const { return colorMask_; }

    bool isReactive() const override { return MundaneChip::isReactive() && state_ == STATE_NORMAL; }
    bool canSwap() const override { return MundaneChip::canSwap() && state_ == STATE_NORMAL; }
    bool isReadyToFall() const override {
        return state_ != STATE_EXPLODING && MundaneChip::isReadyToFall();
    }
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    bool activate(Field& field, int32_t delay, int32_t sourceId, int32_t tag) override;
    void processTick(int32_t timestamp, Field& field, const ChipEventID& id) override;
    void valeSplash(Field& field, PostTurnQueue& queue) override;
    bool needValeSplash(Field&) const override { return true; }
    bool isAllowedToGenerateOnValeSplash() const override { return false; }
    int32_t willAcceptChocolate() const override { return 1; }

    int32_t state() const { return state_; }
    int32_t type() const { return type_; }
    int32_t colorMask() const { return colorMask_; }
    EngineCell* fusedCell() const { return fusedCell_; }
    const EngineColor* secondColor() const { return secondColor_; }

protected:
    void initialize(Field& field) override;

private:
    void planRealExplosion(Field& field);
    void preExplode(Field& field);
    // Types 0 to 3: the singularity over the chosen colour.
    void explodeSingularity(Field& field);
    void buildSingularity(Field& field, SingularityTrigger& singularity);
    // Types 4 and 5: the windup before the nuke.
    void explodeNuke(Field& field);
    void fireNuke(Field& field, const ChipEvent& event, const NukePattern& nuke);
    void selfDestroy(Field& field);
    int32_t hitFlags(Field& field) const;

    int32_t state_ = STATE_NORMAL;
    int32_t type_ = TYPE_NORMAL;
    int32_t colorMask_ = 0;
    EngineCell* fusedCell_ = nullptr;
    const EngineColor* secondColor_ = nullptr;
};

}  // namespace match3
