/*
 * Turns one activation into a short schedule of chip events and plays it back as two or four
 * arrows. activate fixes the tag, the explode time and the hard lock and queues three events;
 * processTick receives them and runs preExplode, fireArrows and the decay in that order. A meld
 * has to come before activate, since the type it sets picks the explode time and the fire event.
 * The state leaves STATE_NORMAL on the first activation and returns to it only through initialize,
 * so a chip fires once between two trips to the pool.
 */
#include "match3/engine/field/chip/alt/AltLineChip.h"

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
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

// processTick compares these by address, so the object itself identifies the event and its text
// plays no part in that dispatch.
const ChipEventID AltLineChip::PreExplodeID{"preExplode"};
const ChipEventID AltLineChip::FireArrowsID{"fireArrows"};
const ChipEventID AltLineChip::DecayID{"decay"};
const ChipEventID AltLineChip::FireFirstLargeArrowsID{"firstLargeArrows"};

namespace {

// The first side of a ray pair along the direction (left or top); the second is opposite.
const Side& firstSide(const Direction& direction) {
    return &direction == &Direction::Horizontal ? Side::Left : Side::Top;
}

}  // namespace

AltLineChip* AltLineChip::Make(Field& field, const Direction& direction) {
    AltLineChip* chip = kestrel::FreeList<AltLineChip>::Shared().Take();
    chip->initialize(field);
    // Must follow initialize, which clears direction_ to null; preExplode and fireArrows
    // dereference it.
    chip->direction_ = &direction;
    return chip;
}

AltLineChip* AltLineChip::Read(Field& field, kestrel::IRead& read) {
    return Make(field, read.readBoolean("dir", true) ? Direction::Horizontal : Direction::Vertical);
}

void AltLineChip::initialize(Field& field) {
    AltBonusChip::initialize(field);
    state_ = STATE_NORMAL;
    direction_ = nullptr;
    explodeTime_ = 0;
    hardLock_ = false;
    type_ = TYPE_NORMAL;
    explosionTag_ = 0;
}

void AltLineChip::dispose() {
    releaseChip();
    // Comes last: from here on Take may hand the same object out as a new chip.
    kestrel::FreeList<AltLineChip>::Shared().Give(this);
}

const ChipKind* AltLineChip::getKind() const {
    return &ChipKind::AltLine;
}

void AltLineChip::save(kestrel::IStore& store) const {
    AltBonusChip::save(store);
    store.storeBoolean("dir", direction_ == &Direction::Horizontal);
}

void AltLineChip::meldWithLine(Field& field, const Chip& line) {
    type_ = TYPE_CROSS;
    meldWithChip(field, line);
    hardLock_ = true;
}

void AltLineChip::meldWithBomb(Field& field, const Chip& bomb) {
    type_ = TYPE_LARGE;
    meldWithChip(field, bomb);
    hardLock_ = true;
}

bool AltLineChip::activate(Field& field, int32_t delay, int32_t sourceId, int32_t tag) {
    // A further hit or swap during the wait is refused, so the events are queued once and the tag
    // and explode time stay as first set.
    if (state_ != STATE_NORMAL)
        return false;
    state_ = STATE_ACTIVATED;
    field.queueChipEventAfterFall(this, PreExplodeID, delay);
    explosionTag_ = getExplosionTag(field, sourceId, tag);
    const EngineConstants& constants = field.constants();
    const ChipEventID* fire = &FireArrowsID;
    if (type_ == TYPE_CROSS) {
        explodeTime_ = constants.LineLineExplodeTime;
    } else if (type_ == TYPE_LARGE) {
        explodeTime_ = constants.BombLineExplodeTime;
        fire = &FireFirstLargeArrowsID;
    } else {
        explodeTime_ = constants.LineExplodeTime;
    }
    // Settled before the clam delay below, which depends on it; the lane locks and the arrows read
    // the same flag later.
    if (sourceId == HitSource::ID_SWAP_MATCH)
        hardLock_ = true;
    EventChipTick* arrows = field.queueChipEventAfterFall(this, *fire, explodeTime_ + delay);
    // Holds the clams until the longest arrow flight is over. With the fire event at tick 120, a
    // flight of 30 and an extra lock of 5, they may toggle from 155.
    if (hardLock_) {
        field.clamManager().delayToggleUntil(arrows->getTimestamp() +
                                             ArrowTrigger::ComputeMaxFlightTime(field) +
                                             constants.ClamLineExtraLockTime);
    }
    // Queued after the fire event, so that it runs after it at the same tick.
    field.queueChipEventAfterFall(this, DecayID, explodeTime_ + delay);
    onProc(field);
    return true;
}

bool AltLineChip::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    if (!activate(hitQueue.field(), 0, hitSource.sourceId, hitSource.tag))
        return false;
    // Only after activate has run does explodeTime_ hold the time for this activation, so the hit
    // is resolved second.
    hitQueue.resolveHitActivate(this, hitSource, explodeTime_);
    return true;
}

void AltLineChip::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    if (&id == &PreExplodeID) {
        preExplode(field);
    } else if (&id == &FireArrowsID || &id == &FireFirstLargeArrowsID) {
        // Both ids lead to the same method: type_, not the id, decides there between normal and
        // large arrows.
        fireArrows(field);
    } else if (&id == &DecayID) {
        field.listener().onChipTriggersEventBegin(this, &ChipEvent::AltLineDecay);
        destroy(field, field.constants().LineDecayTime, &ChipDestroyReason::Line);
        field.listener().onChipTriggersEventEnd();
    } else {
        AltBonusChip::processTick(timestamp, field, id);
    }
}

void AltLineChip::preExplode(Field& field) {
    field.listener().onChipTriggersEventBegin(this, &ChipEvent::PreAltLineExplosion);
    field.listener().onChipTriggersEventEnd();
    const int32_t delay = field.constants().LineExplodeTime;
    // Locks the lanes ahead of the arrows. isReadyToFall is false from activation on, which keeps
    // the chip on the cell the arrows will leave from.
    field.applyLineLock(*currentCell, delay, firstSide(*direction_), hardLock_);
    if (type_ != TYPE_NORMAL)
        field.applyLineLock(*currentCell, delay, firstSide(direction_->orthogonal()), hardLock_);
}

void AltLineChip::fireArrows(Field& field) {
    IMatch3EngineListener& listener = field.listener();
    listener.onChipTriggersEventBegin(this, &ChipEvent::AltLineExplosion);
    EngineCell* cell = currentCell;
    const int32_t flags = getHitFlags(field);
    const int32_t arrowType = type_ == TYPE_LARGE ? ArrowTrigger::AltLarge : ArrowTrigger::Alt;
    const auto spawnPair = [&](const Direction& axis) {
        const Side& first = firstSide(axis);
        for (const Side* side : {&first, &Side::Opposite(first)}) {
            ArrowTrigger* arrow =
                ArrowTrigger::Make(cell, 0, *side, arrowType, explosionTag_, hardLock_, flags,
                                   HitSource::ID_ALT_LINE_ARROW);
            listener.onChipSpawnsArrow(this, cell, arrow);
            field.addTrigger(arrow);
        }
    };
    spawnPair(*direction_);
    if (type_ != TYPE_NORMAL)
        spawnPair(direction_->orthogonal());
    field.lockCell(*cell, field.constants().ArrowLockTime);
    // The own cell gets a hit with the tag and flags of the arrows, so that they all belong to one
    // activation. This method made the hit and gives it back once it has been applied.
    HitSource* hit = HitSource::Make(HitSource::ID_ALT_LINE_ARROW, 0, explosionTag_, flags, cell);
    field.doSingleCellHit(cell, hit);
    hit->dispose();
    listener.onChipTriggersEventEnd();
}

void AltLineChip::valeSplash(Field& field, PostTurnQueue& queue) {
    activate(field, queue.takeNextDelay(), HitSource::ID_VALE_SPLASH, 0);
}

}  // namespace match3
