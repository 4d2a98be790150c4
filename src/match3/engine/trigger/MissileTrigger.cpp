/*
 * Flies one missile: on being added it queues a launch step, which asks the launcher for a target;
 * the launcher answers by calling setTarget, which queues a look half-way and an arrival. The
 * half-way step may find a better target and start the flight over, while the arrival step hits
 * the cell and ends the missile. Meanwhile captures on the target's chip and cover report moves
 * and destruction, and a lock reserves the cell in the launcher's state; both must be given back
 * before the missile returns to its pool.
 */
#include "match3/engine/trigger/MissileTrigger.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/Event.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/EventTriggerTick.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/engine/trigger/MissileTargetLock.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"

namespace match3 {

MissileTrigger* MissileTrigger::Make(EngineCell* cell, int32_t type, const EngineColor* color,
                                     int32_t delayTime, const HitSource& hitSource, bool fromMatch,
                                     int32_t launchID, int32_t launchedTotal) {
    MissileTrigger* missile = kestrel::FreeList<MissileTrigger>::Immortal().Take();
    missile->type = type;
    missile->color = color;
    missile->delayTime = delayTime;
    missile->flyTime = 0;
    // The missile owns this copy and disposes of it in dispose; the added flag doesn't reach the
    // caller's hit.
    missile->hitSource =
        HitSource::Make(hitSource.sourceId, hitSource.colorMask, hitSource.tag,
                        hitSource.flags | HitSource::FLAG_BYPASS_PROTECTION, hitSource.origin);
    missile->fromMatch = fromMatch;
    missile->launchID = launchID;
    missile->launchedTotal = launchedTotal;
    missile->source = cell ? cell->currentChip : nullptr;
    missile->sourceCell = cell;
    missile->target = nullptr;
    missile->targetChip = nullptr;
    missile->targetCover = nullptr;
    missile->comboDirection = nullptr;
    missile->comboReverse = false;
    missile->lock = nullptr;
    missile->retarget_.reset();
    missile->arrival_.reset();
    return missile;
}

MissileTrigger& MissileTrigger::withComboInfo(const Side* direction, bool reverse) {
    comboDirection = direction;
    comboReverse = reverse;
    return *this;
}

void MissileTrigger::onAdded(Field& f) {
    Trigger::onAdded(f);
    queueTick(f.engine().timestamp() + delayTime, ID_SELECT, Event::LAYER_NORMAL);
}

void MissileTrigger::setTarget(EngineCell* targetCell, Chip* chip, Cover* cover, int32_t time) {
    Field& f = *field();
    const int32_t now = f.engine().timestamp();
    // A half-way look can be pending only when the target is set from outside a step.
    for (PoolRef<EventTriggerTick>* step : {&retarget_, &arrival_}) {
        EventTriggerTick* pending = step->get();
        // A step that is running has already left the missile's list.
        if (pending && pending->trigger == this) {
            // On a half-way change the old arrival is still queued and would cut into the new
            // flight. Unlinking first clears the step's trigger, so its onDropped could no longer
            // destroy the missile.
            pending->unlink();
            pending->removeFromQueue();
        }
        step->reset();
    }
    dropCaptures();
    if (chip)
        chip->addCapture(this);
    if (cover)
        cover->addCapture(this);
    target = targetCell;
    targetChip = chip;
    targetCover = cover;
    flyTime = time;
    if (chip)
        chip->onTargetedByMissile(f, now + time);
    if (cover)
        cover->onTargetedByMissile(f, now + time);
    if (fromMatch)
        f.clamManager().delayToggleUntil(now + time + f.constants().ClamToggleDelayFromMissileHit);
    // The old lock is gone before addTarget books the new one, so the missile holds at most one
    // reservation.
    releaseLock();
    lock = f.missileLauncher().addTarget(targetCell);
    // A flight of 41 set at tick 100 looks again at 120 and arrives at 141; a change at 120
    // restarts both steps from there.
    retarget_ = queueTick(now + time / 2, ID_RETARGET, Event::LAYER_HIT_GROUP);
    arrival_ = queueTick(now + time, ID_ARRIVE, Event::LAYER_HIT_GROUP);
    f.listener().onMissileLaunched(this);
}

void MissileTrigger::processTick(int32_t, Field& f, int32_t id) {
    MissileLauncher& launcher = f.missileLauncher();
    switch (id) {
        case ID_SELECT:
            launcher.selectTarget(*this, type, nullptr);
            return;
        case ID_RETARGET: {
            retarget_.reset();
            // The search must not count this missile against its own target.
            MissileTargetLock* current = lock;
            if (current)
                launcher.disengageLock(*current);
            // Success means setTarget has already disposed of the old lock, so current must not be
            // touched then. On failure the reservation is restored and the queued arrival stands.
            if (!launcher.selectTarget(*this, type, target) && current)
                launcher.engageLock(*current);
            return;
        }
        case ID_ARRIVE:
            arrive(f);
            return;
        default:
            return;
    }
}

void MissileTrigger::arrive(Field& f) {
    arrival_.reset();
    // Given up before the hit, so a search run during the hit no longer counts this missile.
    releaseLock();
    // The chip's present cell wins over the stored target; a chip without a cell leaves the last
    // known one.
    if (targetChip && targetChip->currentCell)
        target = targetChip->currentCell;
    // One fresh tag for the arrival, shared by both arrows and the cell hit, or carried by the
    // explosion.
    hitSource->tag = f.makeNextTag();
    IMatch3EngineListener& listener = f.listener();
    listener.onMissileHitBegin(this, target);
    const int32_t now = f.engine().timestamp();
    if (type == TYPE_ALT_LINE_H || type == TYPE_ALT_LINE_V) {
        const bool horizontal = type == TYPE_ALT_LINE_H;
        const Side* sides[2] = {horizontal ? &Side::Left : &Side::Top,
                                horizontal ? &Side::Right : &Side::Bottom};
        for (const Side* side : sides) {
            ArrowTrigger* arrow = ArrowTrigger::Make(target, 0, *side, ArrowTrigger::Alt,
                                                     hitSource->tag, false, hitSource->flags);
            listener.onMissileSpawnsArrow(this, target, arrow);
            f.addTrigger(arrow);
        }
        f.doSingleCellHit(target, hitSource);
        f.clamManager().delayToggleUntil(now + ArrowTrigger::ComputeMaxFlightTime(f));
    } else if (type == TYPE_ALT_BOMB) {
        const ExplosionPattern& pattern = *f.constants().AltBomb;
        // No direct cell hit in this branch: what gets hit is left to the pattern's waves.
        BombTrigger* explosion = BombTrigger::Make(target, 0, &pattern, hitSource->tag,
                                                   hitSource->flags, HitSource::ID_BOMB);
        listener.onMissileSpawnsExplosion(this, target, explosion);
        f.addTrigger(explosion);
        f.clamManager().delayToggleUntil(now + BombTrigger::ComputeMaxHitTime(f, pattern));
    } else {
        f.doSingleCellHit(target, hitSource);
    }
    listener.onMissileHitEnd();
    destroy();
}

void MissileTrigger::onRemoved() {
    // releaseLock reaches the launcher through field(), so this comes before the base hook.
    release();
    Trigger::onRemoved();
}

void MissileTrigger::dispose() {
    // A field reset disposes running triggers without their removal hook: the captures and
    // the reservation go here too.
    release();
    releaseTrigger();
    retarget_.reset();
    arrival_.reset();
    source = nullptr;
    sourceCell = nullptr;
    target = nullptr;
    color = nullptr;
    comboDirection = nullptr;
    if (hitSource) {
        hitSource->dispose();
        hitSource = nullptr;
    }
    kestrel::FreeList<MissileTrigger>::Immortal().Give(this);
}

void MissileTrigger::release() {
    releaseLock();
    dropCaptures();
}

void MissileTrigger::releaseLock() {
    if (!lock)
        return;
    // Without a field the entries can't be reached, but the lock still goes back to its pool.
    if (Field* f = field())
        f->missileLauncher().disengageLock(*lock);
    lock->dispose();
    lock = nullptr;
}

void MissileTrigger::dropCaptures() {
    if (targetChip)
        targetChip->removeCapture(this);
    if (targetCover)
        targetCover->removeCapture(this);
    targetChip = nullptr;
    targetCover = nullptr;
}

void MissileTrigger::onChipDestroyed(Chip* chip) {
    // No removeCapture here, as the chip is going; the missile flies on to the target cell.
    if (chip == targetChip)
        targetChip = nullptr;
}

void MissileTrigger::onCoverDestroyed(Cover* cover) {
    if (cover == targetCover)
        targetCover = nullptr;
}

void MissileTrigger::onChipChangesCell(Chip* chip, EngineCell*, EngineCell* newCell) {
    // A null new cell keeps the last target. A move changes where the missile lands but not when,
    // as the queued steps stay.
    if (chip != targetChip || !newCell)
        return;
    if (lock)
        field()->missileLauncher().moveTargetLock(*lock, newCell);
    target = newCell;
}

void MissileTrigger::onCoverChangesCell(Cover* cover, EngineCell*, EngineCell* toCell) {
    if (cover != targetCover || !toCell)
        return;
    // Chip and cover can each redirect the missile, so the later move decides until arrival, where
    // a chip's cell takes precedence.
    if (lock)
        field()->missileLauncher().moveTargetLock(*lock, toCell);
    target = toCell;
}

}  // namespace match3
