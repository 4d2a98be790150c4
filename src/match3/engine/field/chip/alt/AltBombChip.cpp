/*
 * Runs a bomb bonus in two timed steps after a single activation. activate queues the warning and
 * the explosion; the warning locks the area of the pattern, and the explosion hands a BombTrigger
 * to the field and destroys the chip. A meld has to come before activation, because type_ decides
 * both the explosion time and the pattern. hardLock_ marks the cases in which the clams are held
 * until the blast has reached its last cell.
 */
#include "match3/engine/field/chip/alt/AltBombChip.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/event/PostTurnQueue.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "utils/FreeList.h"

namespace match3 {

const ChipEventID AltBombChip::PreExplosionID{"preExplosion"};
const ChipEventID AltBombChip::FirstExplosionID{"firstExplosion"};

AltBombChip* AltBombChip::Make(Field& field) {
    AltBombChip* chip = kestrel::FreeList<AltBombChip>::Shared().Take();
    chip->initialize(field);
    return chip;
}

void AltBombChip::initialize(Field& field) {
    AltBonusChip::initialize(field);
    // The pool hands out used chips, so an exploded state or an old meld left here would block or
    // alter the next activation.
    state_ = STATE_NORMAL;
    type_ = TYPE_NORMAL;
    explodeTime_ = 0;
    hardLock_ = false;
    explosionTag_ = 0;
}

void AltBombChip::dispose() {
    releaseChip();
    kestrel::FreeList<AltBombChip>::Shared().Give(this);
}

const ChipKind* AltBombChip::getKind() const {
    return &ChipKind::AltBomb;
}

void AltBombChip::meldWithBomb(Field& field, const Chip& bomb) {
    type_ = TYPE_SUPER;
    meldWithChip(field, bomb);
    // The flag is set now and read in activate, so a melded bomb holds the clams whatever source
    // sets it off.
    hardLock_ = true;
}

const ExplosionPattern& AltBombChip::pattern(Field& field) const {
    const EngineConstants& constants = field.constants();
    // Both patterns belong to the constants rather than to the chip, so the address given to the
    // trigger does not depend on this chip's life.
    return type_ == TYPE_NORMAL ? *constants.AltBomb : *constants.AltBombBomb;
}

bool AltBombChip::activate(Field& field, int32_t delay, int32_t sourceId, int32_t tag) {
    if (state_ != STATE_NORMAL)
        return false;
    state_ = STATE_ACTIVATED;
    field.queueChipEventAfterFall(this, PreExplosionID, delay);
    explosionTag_ = getExplosionTag(field, sourceId, tag);
    const EngineConstants& constants = field.constants();
    // The time is kept in a field because applyHit and the warning step need the same value after
    // this call.
    explodeTime_ =
        type_ == TYPE_NORMAL ? constants.AltBombExplodeTime : constants.AltBombBombExplodeTime;
    EventChipTick* explosion =
        field.queueChipEventAfterFall(this, FirstExplosionID, explodeTime_ + delay);
    // A swap made by the player holds the clams even for a plain bomb; other sources do so only if
    // the flag was already set.
    if (sourceId == HitSource::ID_SWAP_MATCH)
        hardLock_ = true;
    if (hardLock_) {
        // The hold ends when the farthest hit lands: an explosion at 200 with a maximum hit time
        // of 25 keeps the clams until 225.
        field.clamManager().delayToggleUntil(explosion->getTimestamp() +
                                             BombTrigger::ComputeMaxHitTime(field, pattern(field)));
    }
    onProc(field);
    return true;
}

bool AltBombChip::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    if (!activate(hitQueue.field(), 0, hitSource.sourceId, hitSource.tag))
        return false;
    // This must follow activate, which has just computed explodeTime_; a refused activation
    // reports no hit at all.
    hitQueue.resolveHitActivate(this, hitSource, explodeTime_);
    return true;
}

void AltBombChip::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    if (&id == &PreExplosionID) {
        field.listener().onChipTriggersEventBegin(this, &ChipEvent::PreAltBombExplosion);
        field.listener().onChipTriggersEventEnd();
        // The lock starts explodeTime_ before the blast, so the extra time is what remains after
        // it: 30 plus 10 locks for 40 and ends 10 after the explosion.
        field.applyExplosionLock(*currentCell, pattern(field),
                                 explodeTime_ + field.constants().ExplosionLockTime);
    } else if (&id == &FirstExplosionID) {
        explode(field);
    } else {
        AltBonusChip::processTick(timestamp, field, id);
    }
}

void AltBombChip::explode(Field& field) {
    IMatch3EngineListener& listener = field.listener();
    listener.onChipTriggersEventBegin(this, &ChipEvent::AltBombExplosion);
    EngineCell* cell = currentCell;
    // The trigger takes the tag and the hit flags while the chip is still in its cell and before
    // the tag is cleared below.
    BombTrigger* explosion = BombTrigger::Make(cell, 0, &pattern(field), explosionTag_,
                                               getHitFlags(field), HitSource::ID_ALT_BOMB);
    listener.onChipSpawnsExplosion(this, cell, explosion);
    field.addTrigger(explosion);
    // The state changes before destroy, so the chip refuses a new activation while it decays.
    state_ = STATE_EXPLODED;
    destroy(field, field.constants().AltBombDecayTime, &ChipDestroyReason::Bomb);
    explosionTag_ = 0;
    listener.onChipTriggersEventEnd();
}

void AltBombChip::onLeaveActiveFrame() {
    // State, meld type and tag return to their initial values here, so the chip can be activated
    // again as a plain bomb.
    state_ = STATE_NORMAL;
    type_ = TYPE_NORMAL;
    explosionTag_ = 0;
}

void AltBombChip::valeSplash(Field& field, PostTurnQueue& queue) {
    // Drawing the delay from the queue spaces this bomb from the other bonuses of the splash.
    activate(field, queue.takeNextDelay(), HitSource::ID_VALE_SPLASH, 0);
}

}  // namespace match3
