/*
 * Turns a singularity's settings into a timed list of actions on its trigger and the matching
 * locks on the field. It collects chips by colour, spaces their activations, optionally assigns
 * explosion slots through the shared helper, then adds the actions and locks cells and colours.
 * Times are ticks from the start of the schedule, and locks use the same counts, so both line up
 * when the trigger starts as this is called. The scratch vector, the helper and the field's
 * collected list are shared, so their contents hold only until the next schedule.
 */
#include "match3/engine/trigger/SingularityLauncher.h"

#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/SingularityHelper.h"
#include "match3/engine/math/Sequence.h"
#include "match3/engine/trigger/SingularityActionInstance.h"
#include "match3/engine/trigger/SingularityConfig.h"
#include "match3/engine/trigger/SingularityTrigger.h"

namespace match3 {

namespace {

// A missing sequence adds no spacing, so without an activation sequence the chips all link at tick
// 0.
int32_t Sample(const Sequence* sequence, int32_t index) {
    return sequence ? sequence->getSample(index) : 0;
}

int32_t MaskOf(const EngineColor* color) {
    return color ? color->colorMask : 0;
}

// The activation ticks of the schedule being built, kept between schedules.
std::vector<int32_t>& activationScratch() {
    static std::vector<int32_t> ticks;
    return ticks;
}

}  // namespace

// The returned times are dropped here; config.unlock_time is the one time handed back.
void SingularityLauncher::constructTrigger(SingularityTrigger* trigger, SingularityConfig& config) {
    // A chip given an explosion time is held in the cell it lies in (the super-colour tint
    // itself gives none). No matches are held on a fused cell and a fused cell is released
    // with the centre: the super-colour tint has no fused partner, so these two only matter to
    // a config that names one.
    buildSchedule(*trigger, config,
                  {.explodingChipCell = Locks::ExplodingChipCell::Current,
                   .holdFusedMatches = false,
                   .releaseFusedAtUnlock = false});
}

SingularityLauncher::Times SingularityLauncher::buildSchedule(SingularityTrigger& trigger,
                                                              SingularityConfig& config,
                                                              const Locks& locks) {
    Field& field = field_;
    const EngineConstants& constants = field.constants();
    using Action = SingularityActionInstance;

    // Two colours are collected into the same result, so it is emptied once, before the first
    // collection.
    field.clearCollectedChips();
    if (config.colors_count == SingularityConfig::COLORS_ALL) {
        // Capturing all colours leaves the mask at 0, so the selection lock on that mask below
        // names no colour.
        trigger.colorMask = 0;
        field.collectAllColoredChips(config.restricted_colors, config.color);
    } else {
        const EngineColor* first = field.getMostCommonColorForCapture(
            config.color_mask, config.restricted_colors, config.color);
        if (!first)
            first = config.color;
        field.collectChipsWithColor(first, config.color);
        trigger.colorMask = MaskOf(first);
        if (config.colors_count == SingularityConfig::COLORS_2) {
            // The first colour joins the restricted ones so that the search does not return it
            // again: with first mask 2 and restricted mask 8, the second search excludes 10. The
            // activation colour is added to the preferred ones.
            const EngineColor* second = field.getMostCommonColorForCapture(
                config.color_mask | MaskOf(config.color), MaskOf(first) | config.restricted_colors,
                config.color);
            if (!second)
                second = config.color;
            field.collectChipsWithColor(second, config.color);
            trigger.colorMask |= MaskOf(second);
        }
    }
    std::vector<Chip*>& chips = field.getCollectChipsResult();
    field.sortChipsScanline(chips, nullptr, nullptr);
    field.onColorMaskUsedForTintExplosion(trigger.colorMask);

    const auto n = static_cast<int32_t>(chips.size());
    const int32_t link = constants.TintLinkTime;
    std::vector<int32_t>& activation = activationScratch();
    activation.resize(static_cast<size_t>(n));
    int32_t t = 0;
    // Chip k links at the running sum of the samples up to k - 1. If sample -1 is 0 and the next
    // ones are 5, three chips link at 0, 5 and 10, and span is 10.
    for (int32_t k = 0; k < n; ++k) {
        t += Sample(config.activation_seq, k - 1);
        activation[static_cast<size_t>(k)] = t;
    }
    const int32_t span = n > 0 ? activation[static_cast<size_t>(n - 1)] : 0;
    trigger.tag = field.makeNextTag();

    const bool exploding = config.explosion_seq != nullptr;
    SingularityHelper& helper = SingularityHelper::Instance;
    // Explosions are counted from the end of the last link plus a pause, so with no negative
    // samples or constants none comes before its chip has acted.
    const int32_t base = span + link + constants.TintDelayAfterActivationBeforeExplosion;
    int32_t last = base + link;
    if (exploding) {
        helper.reserveTimings(n);
        int32_t x = base;
        for (int32_t k = 0; k < n; ++k) {
            x += Sample(config.explosion_seq, k - 1);
            helper.timings[static_cast<size_t>(k)] = x;
        }
        if (n > 0)
            last = helper.timings[static_cast<size_t>(n - 1)] + link;
    }
    helper.begin();
    // The helper gives chip k a slot in timings, so the order of explosions can differ from the
    // order of links: with index[0] = 2, chip 0 links first but explodes at timings[2].
    helper.sort(field.engine().rng(), chips, n, config.cell, config.fused_cell);

    const int32_t unlock =
        exploding ? last + constants.TintComboUnlockDelay : span + constants.TintUnlockDelay;
    // Three actions a chip and the two of the end.
    trigger.actions.reserve(trigger.actions.size() + 3 * static_cast<size_t>(n) + 2);
    for (int32_t k = 0; k < n; ++k) {
        Chip* chip = chips[static_cast<size_t>(k)];
        const int32_t linked = activation[static_cast<size_t>(k)];
        const int32_t acting = linked + link;
        trigger.addAction(field, chip, linked, Action::ACTION_TINT_LINK, link);
        // The delay is measured from the acting tick, so an energycube lock set then ends
        // TintEnergycubeLockTime after unlock.
        trigger.addAction(field, chip, acting, Action::ACTION_SPREAD_JAM,
                          unlock - acting + constants.TintEnergycubeLockTime);
        if (exploding) {
            const int32_t slot = helper.index[static_cast<size_t>(k)];
            // The delay is the time left until the chip's slot: linked at 5 with a link of 10 and
            // a slot at 60, it acts at 15 with a delay of 45.
            trigger.addAction(field, chip, acting, config.action,
                              helper.timings[static_cast<size_t>(slot)] - acting);
            EngineCell* held = locks.explodingChipCell == Locks::ExplodingChipCell::Target
                                   ? chip->targetCell
                                   : chip->currentCell;
            if (held)
                field.lockCell(*held, unlock);
        } else {
            trigger.addAction(field, chip, acting, config.action, 0);
        }
    }

    // Matches are held only for the activation colour, while selection is held for the captured
    // colours as well.
    const int32_t activationMask = MaskOf(config.color);
    field.lockMatchesForColor(activationMask, unlock);
    field.lockSelectionForColor(trigger.colorMask, unlock);
    field.lockSelectionForColor(activationMask, unlock);
    config.unlock_time = unlock + constants.TintDecayTime;
    if (config.colors_count == SingularityConfig::COLORS_ALL)
        field.lockUltimate(unlock + constants.TintTintUltimateUnlockDelay);
    if (locks.holdFusedMatches && config.fused_cell) {
        if (config.cell)
            field.lockCellMatch(*config.cell, unlock);
        field.lockCellMatch(*config.fused_cell, unlock);
    }

    // The self explosion is not added as an action; its tick is returned. The centre stays locked
    // until the decay after it ends.
    const int32_t selfExplosion = span + constants.TintEndDelay + constants.TintSelfExplosionDelay;
    const int32_t decayed = selfExplosion + constants.TintDecayTime;
    if (config.cell)
        field.lockCell(*config.cell, decayed);
    if (config.fused_cell)
        field.lockCell(*config.fused_cell, locks.releaseFusedAtUnlock ? unlock : decayed);
    // Both end markers carry no chip, which process accepts only for these two action types.
    trigger.addAction(field, nullptr, span + constants.TintPreEndDelay, Action::ACTION_PRE_END, 0);
    trigger.addAction(field, nullptr, span + constants.TintEndDelay, Action::ACTION_END, 0);
    return {.span = span, .finalTick = last, .unlock = unlock, .selfExplosion = selfExplosion};
}

}  // namespace match3
