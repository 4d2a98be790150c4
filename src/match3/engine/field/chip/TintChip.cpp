/*
 * Drives a colour bonus from activation to its singularity through a chain of queued events. A
 * meld first records the partner's cell, colours and kind; activate or applyHit then queues
 * PreExplosionID and ExplosionID, directly or through PlanRealExplosion. explode creates the
 * trigger and waits a further delay before constructTrigger builds its schedule and runs it. type_
 * selects the schedule's colours, actions and times, while state_ lets only one activation
 * through. Matching in the tint's cell and the partner's cell is locked in stages along the way.
 */
#include "match3/engine/field/chip/TintChip.h"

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
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/field/toggle/JewelManager.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/engine/trigger/SingularityActionInstance.h"
#include "match3/engine/trigger/SingularityConfig.h"
#include "match3/engine/trigger/SingularityLauncher.h"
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
    // Pooled chips are reused, so the state, meld and trigger of the previous use are cleared
    // before the chip reaches the board.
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
    // These pointers are not owned, so they are only dropped; resetting the activator also ends
    // its hold on the partner before this chip returns to the pool.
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
    // The masks are joined bit by bit: an own mask of 1 and a touched mask of 4 give 5, and a
    // colour present in both counts once.
    return getColorMask() | colorMask_;
}

// Melds

void TintChip::meldWithRegular(Field& field, Chip& regular) {
    type_ = TYPE_NORMAL;
    // The partner is held together with its pool generation, so a chip that was recycled before
    // the explosion is not mistaken for it.
    activator_ = BasePoolRef<Chip>(&regular, regular.poolGeneration());
    // The cell is kept apart from the chip because the lock and the hit flags still need it if the
    // partner has gone.
    fusedCell_ = regular.currentCell;
    regular.unlockMatching(field);
    touchWithColorMask(regular.getColorMask());
}

void TintChip::meldWithMine(const MineChip& mine) {
    type_ = TYPE_PUT_MINE;
    fusedCell_ = mine.currentCell;
    // The mine's colour is stored here because explode hands it to the trigger as the fused
    // colour; no other meld sets it.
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
    // No colours are touched here: the schedule asks for COLORS_ALL, so no partner colour has to
    // be preferred.
    type_ = TYPE_COLOR_ALL;
    fusedCell_ = tint.currentCell;
}

// Activation

bool TintChip::activate(Field& field, int32_t delay, int32_t, int32_t) {
    // One activation per life: a tint already activated or exploding refuses, so its events are
    // not queued twice.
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
    // The explosion's own timestamp is the common reference: the managers take this absolute time,
    // while the cell locks take a duration. With a timestamp of 130 and the engine at 100, both
    // cells are locked for 30.
    const int32_t until = explosion->getTimestamp();
    if (isMelded()) {
        field.clamManager().delayToggleUntil(until);
        field.jewelManager().delayToggleUntil(until);
    }
    const int32_t lockTime = until - field.engine().timestamp();
    if (currentCell)
        field.lockCellMatch(*currentCell, lockTime);
    // A tint without a fused partner has no second cell to hold.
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
        // Marking the tint activated now makes later hits fail during the wait, although no
        // explosion has been queued yet.
        state_ = STATE_ACTIVATED;
        field.queueChipEventAfter(this, PlanRealExplosion, wait);
        onProc(field);
        field.listener().onChipActivated(this, &ActivationEvent::UltimateDelay);
        touchWithColorMask(hitSource.colorMask);
        return true;
    }
    if (!activate(field, 0, hitSource.sourceId, 0))
        return false;
    // The hit's colours are taken over only after a successful activation, so a refused hit cannot
    // replace the mask of a tint already on its way.
    touchWithColorMask(hitSource.colorMask);
    return true;
}

void TintChip::valeSplash(Field& field, PostTurnQueue& queue) {
    // Each splashed bonus takes its own delay from the queue, and that delay shifts both the
    // warning and the explosion.
    activate(field, queue.takeNextDelay(), HitSource::ID_VALE_SPLASH, 0);
}

void TintChip::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    if (&id == &PreExplosionID) {
        // From this state on isReadyToFall answers false, so the tint stays where it is; while
        // merely activated it could still fall.
        state_ = STATE_EXPLODING;
        field.listener().onChipTriggersEventBegin(this, &ChipEvent::PreTintExplosion);
        field.listener().onChipTriggersEventEnd();
    } else if (&id == &ExplosionID) {
        explode(field);
    } else if (&id == &ConstructTriggerID) {
        constructTrigger(field);
    } else if (&id == &PlanRealExplosion) {
        // The state is already activated, so activate would refuse; the two events are therefore
        // queued directly, TintExplodeTime apart as in a normal activation with no delay.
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
    // The flags of the tint's cell, the fused cell and the activator's present cell are joined,
    // since the partner may have left the fused cell since the meld.
    if (Chip* activator = activator_.get())
        flags |= field.getHitFlags(activator->currentCell);
    EngineCell* cell = currentCell;
    trigger_ = SingularityTrigger::Make(cell, this, SingularityTrigger::TYPE_TINT, flags);
    // Both colours are set before the listener is told, so it receives a trigger that already
    // carries them.
    trigger_->fusedColor = secondColor_;
    trigger_->activationColor = getColor();
    listener.onChipSpawnsSingularity(this, cell, trigger_);
    // The schedule is built later by this event, and the cells stay locked for the same delayTime
    // so that matching does not resume in the gap.
    field.queueChipEventAfter(this, ConstructTriggerID, delayTime);
    if (cell)
        field.lockCellMatch(*cell, delayTime);
    if (fusedCell_)
        field.lockCellMatch(*fusedCell_, delayTime);
    field.addTrigger(trigger_);
    listener.onChipTriggersEventEnd();
    if (isMelded()) {
        field.clamManager().delayToggleFor(delayTime);
        field.jewelManager().delayToggleFor(delayTime);
    }
}

void TintChip::constructTrigger(Field& field) {
    if (!trigger_)
        return;
    // The actions must be in the trigger before it is run.
    buildSchedule(field, *trigger_);
    trigger_->runTrigger(field);
}

void TintChip::buildSchedule(Field& field, SingularityTrigger& singularity) {
    using Action = SingularityActionInstance;
    using Locks = SingularityLauncher::Locks;
    const EngineConstants& constants = field.constants();
    const EngineColor* own = getColor();
    // Only lines and bombs turn the painted chips into bonuses; a mine meld paints like a plain
    // tint and adds its missiles at the end.
    const bool converting = type_ == TYPE_PUT_LINE || type_ == TYPE_PUT_BOMB;

    SingularityConfig config;
    // A converting tint restricts the super colour, the others their own colour; a tint without a
    // colour gives mask 0.
    config.restricted_colors =
        converting ? field.colorSet().getSuperColor()->colorMask : MaskOf(own);
    // The number of colours follows the meld: all for a second tint, two for a line or bomb, one
    // for a plain chip or a mine.
    config.colors_count = type_ == TYPE_COLOR_ALL ? SingularityConfig::COLORS_ALL
                          : converting            ? SingularityConfig::COLORS_2
                                                  : SingularityConfig::COLORS_1;
    config.color_mask = colorMask_;
    config.color = own;
    config.activation_seq =
        type_ == TYPE_COLOR_ALL ? &constants.TintTintActivationSeq : &constants.TintActivationSeq;
    // Painting is common to all types, and the branches below add bits to it. Only they set an
    // explosion sequence, because only there do the painted chips fire themselves.
    config.action = Action::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT;
    if (type_ == TYPE_PUT_LINE) {
        config.explosion_seq = &constants.TintLineExplosionSeq;
        config.action |=
            Action::ACTION_CONVERT_TO_LINE | Action::ACTION_CHARGE | Action::ACTION_LOCK;
    } else if (type_ == TYPE_PUT_BOMB) {
        config.explosion_seq = &constants.TintBombExplosionSeq;
        config.action |=
            Action::ACTION_CONVERT_TO_BOMB | Action::ACTION_CHARGE | Action::ACTION_LOCK;
    }
    config.cell = currentCell;
    config.fused_cell = fusedCell_;
    const SingularityLauncher::Times times = field.singularityLauncher().buildSchedule(
        singularity, config,
        {// A captured chip may still be on its way into its cell: the cell it is bound for,
         // where it lies when it fires, is held.
         .explodingChipCell = Locks::ExplodingChipCell::Target,
         // The tint and its partner have held their cells and their chips' matching since
         // the activation: the hold lasts until the colour locks end.
         .holdFusedMatches = true,
         // The self-explosion hits the fused cell only for a fused bonus, not for a plain
         // partner, so a plain partner's cell is released with the colour locks.
         .releaseFusedAtUnlock = type_ == TYPE_NORMAL});

    const int32_t selfTime = times.selfExplosion;
    // The missiles are added ahead of the destruction at the same selfTime, so the tint is still
    // there as their source when both fall due.
    if (type_ == TYPE_PUT_MINE)
        singularity.addAction(field, this, selfTime, Action::ACTION_FIRE_MISSILES, 0);
    singularity.addAction(field, this, selfTime, Action::ACTION_DESTROY, constants.TintDecayTime);

    if (!isMelded())
        return;
    // The clams and jewels wait for the last effect of the meld. A line meld with a final tick of
    // 40, a flight time of 12 and an extra lock of 3 holds them for 55; a plain or double tint
    // needs only the unlock time.
    int32_t clamDelay = times.unlock;
    if (type_ == TYPE_PUT_LINE)
        clamDelay = times.finalTick + ArrowTrigger::ComputeMaxFlightTime(field) +
                    constants.ClamLineExtraLockTime;
    else if (type_ == TYPE_PUT_BOMB)
        clamDelay = times.finalTick + BombTrigger::ComputeMaxHitTime(field, *constants.Bomb);
    else if (type_ == TYPE_PUT_MINE)
        clamDelay = selfTime + constants.ClamMineExtraLockTime;
    field.clamManager().delayToggleFor(clamDelay);
    field.jewelManager().delayToggleFor(clamDelay);
}

}  // namespace match3
