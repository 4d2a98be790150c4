#include "match3/engine/field/chip/TintChip.h"

#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/PostTurnQueue.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/SingularityHelper.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/math/Sequence.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/engine/trigger/SingularityActionInstance.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "utils/FreeList.h"

namespace match3 {

const ChipEventID TintChip::PreExplosionID{"tintBombPreExplosionID"};
const ChipEventID TintChip::ExplosionID{"tintBombExplosionID"};
const ChipEventID TintChip::ConstructTriggerID{"constructTriggerID"};
const ChipEventID TintChip::PlanRealExplosion{"tintPlanRealExplosionID"};

namespace {

int32_t MaskOf(const EngineColor* color) {
    return color ? color->colorMask : 0;
}

}  // namespace

TintChip* TintChip::Make(Field& field) {
    TintChip* chip = kestrel::FreeList<TintChip>::Shared().Take();
    chip->initialize(field);
    return chip;
}

void TintChip::initialize(Field& field) {
    ColorChip::initialize(field);
    state_ = STATE_NORMAL;
    type_ = TYPE_NORMAL;
    activator_.reset();
    colorMask_ = 0;
    fusedCell_ = nullptr;
    trigger_ = nullptr;
    secondColor_ = nullptr;
}

void TintChip::dispose() {
    releaseChip();
    fusedCell_ = nullptr;
    trigger_ = nullptr;
    activator_.reset();
    kestrel::FreeList<TintChip>::Shared().Give(this);
}

const ChipKind* TintChip::getKind() const {
    return &ChipKind::Tint;
}

Chip* TintChip::activatorChip() const {
    return activator_.get();
}

bool TintChip::isMelded() const {
    return activator_.get() != nullptr || fusedCell_ != nullptr;
}

int32_t TintChip::get_fused_color_mask() const {
    return getColorMask() | colorMask_;
}

// Melds

void TintChip::meldWithRegular(Field& field, Chip& regular) {
    type_ = TYPE_NORMAL;
    activator_ = BasePoolRef<Chip>(&regular, regular.poolGeneration());
    fusedCell_ = regular.currentCell;
    regular.unlockMatching(field);
    touchWithColorMask(regular.getColorMask());
}

void TintChip::meldWithMine(const MineChip& mine) {
    type_ = TYPE_PUT_MINE;
    fusedCell_ = mine.currentCell;
    secondColor_ = mine.getColor();
    touchWithColorMask(mine.getColorMask());
}

void TintChip::meldWithLine(const LineChip& line) {
    type_ = TYPE_PUT_LINE;
    fusedCell_ = line.currentCell;
    touchWithColorMask(line.getColorMask());
}

void TintChip::meldWithBomb(const BombChip& bomb) {
    type_ = TYPE_PUT_BOMB;
    fusedCell_ = bomb.currentCell;
    touchWithColorMask(bomb.getColorMask());
}

void TintChip::meldWithTint(const TintChip& tint) {
    type_ = TYPE_COLOR_ALL;
    fusedCell_ = tint.currentCell;
}

// Activation

bool TintChip::activate(Field& field, int32_t delay, int32_t, int32_t) {
    if (state_ != STATE_NORMAL)
        return false;
    state_ = STATE_ACTIVATED;
    queueExplosion(field, delay);
    onProc(field);
    return true;
}

void TintChip::queueExplosion(Field& field, int32_t delay) {
    field.queueChipEventAfterFall(this, PreExplosionID, delay);
    EventChipTick* explosion =
        field.queueChipEventAfterFall(this, ExplosionID, field.constants().TintExplodeTime + delay);
    const int32_t until = explosion->getTimestamp();
    if (isMelded())
        field.clamManager.delayToggleUntil(until);
    const int32_t lockTime = until - field.engine().timestamp();
    if (currentCell)
        field.lockCellMatch(*currentCell, lockTime);
    if (fusedCell_)
        field.lockCellMatch(*fusedCell_, lockTime);
}

bool TintChip::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    Field& field = hitQueue.field();
    const int32_t wait = field.adjustUltimateExplodeTime(0);
    if (wait != 0) {
        // An ultimate lock holds: the tint plans its explosion once it ends, locking nothing
        // until then.
        if (state_ != STATE_NORMAL)
            return false;
        state_ = STATE_ACTIVATED;
        field.queueChipEventAfter(this, PlanRealExplosion, wait);
        onProc(field);
        field.listener().onChipActivated(this, &ActivationEvent::UltimateDelay);
        touchWithColorMask(hitSource.colorMask);
        return true;
    }
    if (!activate(field, 0, hitSource.sourceId, 0))
        return false;
    touchWithColorMask(hitSource.colorMask);
    return true;
}

void TintChip::valeSplash(Field& field, PostTurnQueue& queue) {
    activate(field, queue.takeNextDelay(), HitSource::ID_VALE_SPLASH, 0);
}

void TintChip::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    if (&id == &PreExplosionID) {
        state_ = STATE_EXPLODING;
        field.listener().onChipTriggersEventBegin(this, &ChipEvent::PreTintExplosion);
        field.listener().onChipTriggersEventEnd();
    } else if (&id == &ExplosionID) {
        explode(field);
    } else if (&id == &ConstructTriggerID) {
        constructTrigger(field);
    } else if (&id == &PlanRealExplosion) {
        field.queueChipEventAfterFall(this, PreExplosionID, 0);
        field.queueChipEventAfterFall(this, ExplosionID, field.constants().TintExplodeTime);
    } else {
        ColorChip::processTick(timestamp, field, id);
    }
}

void TintChip::explode(Field& field) {
    IMatch3EngineListener& listener = field.listener();
    const int32_t delayTime = field.constants().TintDelayTime;
    listener.onChipTriggersEventBegin(this, &ChipEvent::TintExplosion);
    int32_t flags = field.getHitFlags(currentCell) | field.getHitFlags(fusedCell_);
    if (Chip* activator = activator_.get())
        flags |= field.getHitFlags(activator->currentCell);
    EngineCell* cell = currentCell;
    trigger_ = SingularityTrigger::Make(cell, this, SingularityTrigger::TYPE_TINT, flags);
    trigger_->fusedColor = secondColor_;
    trigger_->activationColor = getColor();
    listener.onChipSpawnsSingularity(this, cell, trigger_);
    field.queueChipEventAfter(this, ConstructTriggerID, delayTime);
    if (cell)
        field.lockCellMatch(*cell, delayTime);
    if (fusedCell_)
        field.lockCellMatch(*fusedCell_, delayTime);
    field.addTrigger(trigger_);
    listener.onChipTriggersEventEnd();
    if (isMelded())
        field.clamManager.delayToggleUntil(field.engine().timestamp() + delayTime);
}

void TintChip::constructTrigger(Field& field) {
    if (!trigger_)
        return;
    buildSchedule(field, *trigger_);
    trigger_->runTrigger(field);
}

void TintChip::buildSchedule(Field& field, SingularityTrigger& singularity) {
    using Action = SingularityActionInstance;
    const EngineConstants& constants = field.constants();
    const EngineColor* own = getColor();
    const bool converting = type_ == TYPE_PUT_LINE || type_ == TYPE_PUT_BOMB;
    const int32_t forbidden =
        converting ? field.colorSet().getSuperColor()->colorMask : MaskOf(own);

    field.clearCollectedChips();
    if (type_ == TYPE_COLOR_ALL) {
        singularity.colorMask = 0;
        field.collectAllColoredChips(forbidden, own);
    } else {
        const EngineColor* first = field.getMostCommonColorForCapture(colorMask_, forbidden, own);
        if (!first)
            first = own;
        field.collectChipsWithColor(first, own);
        singularity.colorMask = MaskOf(first);
        if (converting) {
            const EngineColor* second = field.getMostCommonColorForCapture(
                colorMask_ | MaskOf(own), MaskOf(first) | forbidden, own);
            if (!second)
                second = own;
            field.collectChipsWithColor(second, own);
            singularity.colorMask |= MaskOf(second);
        }
    }
    std::vector<Chip*>& chips = field.getCollectChipsResult();
    field.sortChipsScanline(chips, nullptr, nullptr);
    field.onColorMaskUsedForTintExplosion(singularity.colorMask);

    const auto n = static_cast<int32_t>(chips.size());
    const int32_t link = constants.TintLinkTime;
    const Sequence& activation =
        type_ == TYPE_COLOR_ALL ? constants.TintTintActivationSeq : constants.TintActivationSeq;
    const Sequence* explosion = nullptr;
    int32_t actionBits = Action::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT;
    if (type_ == TYPE_PUT_LINE) {
        explosion = &constants.TintLineExplosionSeq;
        actionBits |= Action::ACTION_CONVERT_TO_LINE | Action::ACTION_CHARGE | Action::ACTION_LOCK;
    } else if (type_ == TYPE_PUT_BOMB) {
        explosion = &constants.TintBombExplosionSeq;
        actionBits |= Action::ACTION_CONVERT_TO_BOMB | Action::ACTION_CHARGE | Action::ACTION_LOCK;
    }
    singularity.tag = field.makeNextTag();

    SingularityHelper& helper = SingularityHelper::Instance;
    helper.begin();
    int32_t span = 0;
    for (int32_t i = 1; i < n; ++i)
        span += activation.getSample(i - 1);
    const int32_t base = span + link + constants.TintDelayAfterActivationBeforeExplosion;
    int32_t finalTick = base + link;
    if (explosion) {
        helper.reserveTimings(n);
        int32_t x = base;
        for (int32_t j = 0; j < n; ++j) {
            x += explosion->getSample(j - 1);
            helper.timings[static_cast<size_t>(j)] = x;
        }
        if (n > 0)
            finalTick = helper.timings[static_cast<size_t>(n - 1)] + link;
    }
    helper.sort(field.engine().rng(), chips, n, currentCell, fusedCell_);
    const int32_t unlock =
        explosion ? finalTick + constants.TintComboUnlockDelay : span + constants.TintUnlockDelay;

    int32_t linkTime = 0;
    for (int32_t i = 0; i < n; ++i) {
        Chip* chip = chips[static_cast<size_t>(i)];
        linkTime += activation.getSample(i - 1);
        const int32_t acting = linkTime + link;
        singularity.addAction(field, chip, linkTime, Action::ACTION_TINT_LINK, link);
        singularity.addAction(field, chip, acting, Action::ACTION_SPREAD_JAM,
                              unlock - acting + constants.TintEnergycubeLockTime);
        if (explosion) {
            const int32_t slot = helper.index[static_cast<size_t>(i)];
            singularity.addAction(field, chip, acting, actionBits,
                                  helper.timings[static_cast<size_t>(slot)] - acting);
            if (chip->targetCell)
                field.lockCell(*chip->targetCell, unlock);
        } else {
            singularity.addAction(field, chip, acting, actionBits, 0);
        }
    }

    field.lockMatchesForColor(MaskOf(own), unlock);
    field.lockSelectionForColor(singularity.colorMask, unlock);
    field.lockSelectionForColor(MaskOf(own), unlock);
    if (type_ == TYPE_COLOR_ALL)
        field.lockUltimate(unlock + constants.TintTintUltimateUnlockDelay);
    if (fusedCell_) {
        if (currentCell)
            field.lockCellMatch(*currentCell, unlock);
        field.lockCellMatch(*fusedCell_, unlock);
    }

    singularity.addAction(field, nullptr, span + constants.TintPreEndDelay, Action::ACTION_PRE_END,
                          0);
    singularity.addAction(field, nullptr, span + constants.TintEndDelay, Action::ACTION_END, 0);
    const int32_t selfTime = span + constants.TintEndDelay + constants.TintSelfExplosionDelay;
    if (type_ == TYPE_PUT_MINE)
        singularity.addAction(field, this, selfTime, Action::ACTION_FIRE_MISSILES, 0);
    singularity.addAction(field, this, selfTime, Action::ACTION_DESTROY, constants.TintDecayTime);

    if (currentCell)
        field.lockCell(*currentCell, selfTime + constants.TintDecayTime);
    if (fusedCell_)
        field.lockCell(*fusedCell_,
                       type_ == TYPE_NORMAL ? unlock : selfTime + constants.TintDecayTime);

    if (!isMelded())
        return;
    int32_t clamDelay = unlock;
    if (type_ == TYPE_PUT_LINE)
        clamDelay =
            finalTick + ArrowTrigger::ComputeMaxFlightTime(field) + constants.ClamLineExtraLockTime;
    else if (type_ == TYPE_PUT_BOMB)
        clamDelay = finalTick + BombTrigger::ComputeMaxHitTime(field, *constants.Bomb);
    else if (type_ == TYPE_PUT_MINE)
        clamDelay = selfTime + constants.ClamMineExtraLockTime;
    field.clamManager.delayToggleUntil(field.engine().timestamp() + clamDelay);
}

}  // namespace match3
