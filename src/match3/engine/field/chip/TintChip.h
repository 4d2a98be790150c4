#pragma once
// The tint bonus of the default set: a coloured chip that opens a singularity at its cell and
// paints the chips of one or two colours into its own colour, one after another; melded with a
// line or a bomb the painted chips also become lines or bombs that fire in turn, melded with a
// mine the tint fires missiles at its end, melded with a second tint it paints every coloured
// chip. Pooled.

#include "match3/engine/event/PoolRef.h"
#include "match3/engine/field/chip/ColorChip.h"

namespace match3 {

class BombChip;
class LineChip;
class MineChip;
class SingularityTrigger;

class TintChip final : public ColorChip {
public:
    static constexpr int32_t STATE_NORMAL = 0;
    static constexpr int32_t STATE_ACTIVATED = 1;
    static constexpr int32_t STATE_EXPLODING = 2;

    static constexpr int32_t TYPE_NORMAL = 0;
    static constexpr int32_t TYPE_PUT_MINE = 1;
    static constexpr int32_t TYPE_PUT_LINE = 2;
    static constexpr int32_t TYPE_PUT_BOMB = 3;
    static constexpr int32_t TYPE_COLOR_ALL = 5;

    static const ChipEventID PreExplosionID;
    static const ChipEventID ExplosionID;
    static const ChipEventID ConstructTriggerID;
    static const ChipEventID PlanRealExplosion;

    static TintChip* Make(Field& field);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<TintChip>;
    }
    std::string getDescription() const override { return "tint"; }
    std::string getID() const override { return "tint"; }
    const ChipKind* getKind() const override;

    // Melds before a combo activates the tint.
    void meldWithRegular(Field& field, Chip& regular);
    void meldWithMine(const MineChip& mine);
    void meldWithLine(const LineChip& line);
    void meldWithBomb(const BombChip& bomb);
    void meldWithTint(const TintChip& tint);
    // The preferred colours: replaces, does not add.
    void touchWithColorMask(int32_t mask) { colorMask_ = mask; }
    // The own colour's mask joined with the touched colours.
    int32_t get_fused_color_mask() const;

    bool canSwap() const override { return ColorChip::canSwap() && state_ == STATE_NORMAL; }
    bool isReactive() const override { return ColorChip::isReactive() && state_ == STATE_NORMAL; }
    bool isReadyToFall() const override { return state_ != STATE_EXPLODING && !isFalling(); }
    bool activate(Field& field, int32_t delay, int32_t sourceId, int32_t tag) override;
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const ChipEventID& id) override;
    void valeSplash(Field& field, PostTurnQueue& queue) override;
    bool needValeSplash(Field&) const override { return true; }
    int32_t willAcceptChocolate() const override { return 1; }
    bool isAllowedToGenerateOnValeSplash() const override { return false; }

    int32_t state() const { return state_; }
    int32_t type() const { return type_; }
    int32_t colorMask() const { return colorMask_; }
    EngineCell* fusedCell() const { return fusedCell_; }
    const EngineColor* secondColor() const { return secondColor_; }
    SingularityTrigger* trigger() const { return trigger_; }
    // The melded plain chip while it is still the same chip, else none.
    Chip* activatorChip() const;

protected:
    void initialize(Field& field) override;

private:
    // Melded with an activator or a fused cell: only then are the clams held.
    bool isMelded() const;
    void queueExplosion(Field& field, int32_t delay);
    void explode(Field& field);
    void constructTrigger(Field& field);
    // Builds the singularity's schedule and locks; the times count from now.
    void buildSchedule(Field& field, SingularityTrigger& singularity);

    int32_t state_ = STATE_NORMAL;
    int32_t type_ = TYPE_NORMAL;
    int32_t colorMask_ = 0;
    EngineCell* fusedCell_ = nullptr;
    SingularityTrigger* trigger_ = nullptr;
    // The activator may be a chip of any class that may go back to its pool and be handed
    // out again: the hold checks the generation of the chip's own pool.
    BasePoolRef<Chip> activator_;
    const EngineColor* secondColor_ = nullptr;
};

}  // namespace match3
