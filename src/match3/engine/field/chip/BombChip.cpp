/*
 * Takes a coloured chip through two explosions as a state machine driven by ticks that the chip
 * queues for itself. activate plans the first explosion, explode then leaves the chip spent,
 * postTurn plans the second, and that one destroys it. A meld has to come before activation to
 * count in full, because activate reads type_ to choose the times and the extra missile event.
 * explosionTag_ links the missiles to the first explosion and is cleared when an explosion ends.
 */
#include "match3/engine/field/chip/BombChip.h"

#include <algorithm>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/PostTurnQueue.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "utils/FreeList.h"

namespace match3 {

// processTick compares the addresses of these ids, not their text, so events must be queued with
// these very objects.
const ChipEventID BombChip::PreExplosionID{"preExplosion"};
const ChipEventID BombChip::FirstExplosionID{"firstExplosion"};
const ChipEventID BombChip::SecondExplosionID{"secondExplosion"};
const ChipEventID BombChip::MineExplosionID{"mineExplosion"};

BombChip* BombChip::Make(Field& field) {
    BombChip* chip = kestrel::FreeList<BombChip>::Shared().Take();
    chip->initialize(field);
    return chip;
}

// A chip from the free list may still hold the values of its last use, so each field is reset
// here; a field added to the class needs its own line.
void BombChip::initialize(Field& field) {
    ColorChip::initialize(field);
    state_ = STATE_NORMAL;
    type_ = TYPE_NORMAL;
    secondColor_ = nullptr;
    fusedCell_ = nullptr;
    explosionTag_ = 0;
    explodeTime_ = 0;
    hardLock_ = false;
}

void BombChip::dispose() {
    releaseChip();
    fusedCell_ = nullptr;
    kestrel::FreeList<BombChip>::Shared().Give(this);
}

const ChipKind* BombChip::getKind() const {
    return &ChipKind::Bomb;
}

// Only the partner's colour and cell are kept, not the partner itself. The hard lock set here
// makes activate hold back the clams whatever source sets the bomb off.
void BombChip::meld(int32_t type, const ColorChip& partner) {
    type_ = type;
    secondColor_ = partner.getColor();
    fusedCell_ = partner.currentCell;
    hardLock_ = true;
}

void BombChip::meldWithBomb(const BombChip& bomb) {
    meld(TYPE_SUPER, bomb);
}

void BombChip::meldWithMine(const MineChip& mine) {
    meld(TYPE_WINGED, mine);
}

const ExplosionPattern& BombChip::pattern(const Field& field) const {
    const EngineConstants& constants = field.constants();
    const ExplosionPattern* p =
        type_ == TYPE_SUPER ? constants.BombBomb.get() : constants.Bomb.get();
    Match3Engine::Assert(p != nullptr, "bomb explosion pattern is not parsed");
    return *p;
}

void BombChip::onLeaveActiveFrame() {
    state_ = STATE_NORMAL;
    type_ = TYPE_NORMAL;
    secondColor_ = nullptr;
    explosionTag_ = 0;
}

bool BombChip::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    // activate runs first because it sets explodeTime_, which is passed on below. A bomb that is
    // already activated or spent refuses the hit with false.
    if (!activate(hitQueue.field(), 0, hitSource.sourceId, hitSource.tag))
        return false;
    hitQueue.resolveHitActivate(this, hitSource, explodeTime_);
    return true;
}

bool BombChip::activate(Field& field, int32_t delay, int32_t sourceId, int32_t) {
    // Keeps a second hit from queuing another set of explosion events.
    if (state_ != STATE_NORMAL)
        return false;
    state_ = STATE_ACTIVATED;
    field.queueChipEventAfterFall(this, PreExplosionID, delay);
    explosionTag_ = makeTag(field);
    const EngineConstants& constants = field.constants();
    EventChipTick* mine = nullptr;
    switch (type_) {
        case TYPE_WINGED:
            // The explosion waits for the later of the two times, because explode clears the tag
            // that fireMine needs. With 10 for the bomb and 14 for the mine it is planned at 14;
            // with 20 and 14 it is planned at 20, six ticks after the missiles.
            explodeTime_ =
                std::max(constants.BombMineBombExplodeTime, constants.BombMineMineExplodeTime);
            mine = field.queueChipEventAfterFall(this, MineExplosionID,
                                                 constants.BombMineMineExplodeTime + delay);
            break;
        case TYPE_SUPER:
            explodeTime_ = constants.BombBombExplodeTime;
            break;
        default:
            explodeTime_ = constants.BombExplodeTime;
            break;
    }
    EventChipTick* explosion =
        field.queueChipEventAfterFall(this, FirstExplosionID, explodeTime_ + delay);
    // A bomb set off by a swap match gets the same hard lock as a melded one.
    if (sourceId == HitSource::ID_SWAP_MATCH)
        hardLock_ = true;
    if (hardLock_) {
        // Clams wait until the explosion's longest hit time has passed: an explosion at tick 50
        // with a longest hit time of 8 holds them until 58.
        field.clamManager().delayToggleUntil(explosion->getTimestamp() +
                                             BombTrigger::ComputeMaxHitTime(field, pattern(field)));
        if (mine)
            field.clamManager().delayToggleUntil(mine->getTimestamp() +
                                                 constants.ClamMineExtraLockTime);
    }
    onProc(field);
    return true;
}

// Acts only on a spent bomb and reuses the explodeTime_ that activate chose, so a melded bomb
// keeps its own wait. With a delay of 3 and an explodeTime_ of 12, the lock is planned at 3 and
// the explosion at 15. The new state stops a further call from planning it again.
void BombChip::postTurn(Field& field, PostTurnQueue& queue) {
    if (state_ != STATE_EXPLODED)
        return;
    const int32_t delay = queue.takeNextDelay();
    field.queueChipEventAfterFall(this, PreExplosionID, delay);
    field.queueChipEventAfterFall(this, SecondExplosionID, delay + explodeTime_);
    state_ = STATE_EXPLODED_ACTIVATED;
}

void BombChip::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    if (&id == &PreExplosionID) {
        preExplode(field);
    } else if (&id == &FirstExplosionID) {
        explode(field, true);
    } else if (&id == &SecondExplosionID) {
        explode(field, false);
    } else if (&id == &MineExplosionID) {
        fireMine(field);
    } else {
        ColorChip::processTick(timestamp, field, id);
    }
}

void BombChip::preExplode(Field& field) {
    field.listener().onChipTriggersEventBegin(this, &ChipEvent::PreBombExplosion);
    field.listener().onChipTriggersEventEnd();
    // This runs explodeTime_ ticks ahead of the explosion, so the lock has to span that wait plus
    // the lock time after it.
    field.applyExplosionLock(*currentCell, pattern(field),
                             explodeTime_ + field.constants().ExplosionLockTime);
}

void BombChip::fireMine(Field& field) {
    EngineCell* cell = currentCell;
    // The missiles share the first explosion's tag and join the hit flags of both melded cells.
    // Without a second colour the mask is 0.
    HitSource* hit = HitSource::Make(
        HitSource::ID_MISSILE, secondColor_ ? secondColor_->colorMask : 0, explosionTag_,
        field.getHitFlags(cell) | field.getHitFlags(fusedCell_), nullptr);
    field.missileLauncher().launch2(cell, 0, secondColor_, secondColor_, *hit, true);
    hit->dispose();
}

void BombChip::explode(Field& field, bool first) {
    IMatch3EngineListener& listener = field.listener();
    listener.onChipTriggersEventBegin(this, &ChipEvent::BombExplosion);
    EngineCell* cell = currentCell;
    int32_t flags = field.getHitFlags(cell);
    if (first) {
        // The partner's cell counts for the first explosion only; the second takes its flags from
        // the cell the bomb has fallen to by then.
        flags |= field.getHitFlags(fusedCell_);
    } else {
        // A fresh tag: pieces that took the first explosion take the second one too.
        explosionTag_ = makeTag(field, true);
    }
    // The colour mask is read before withColor runs below, so the first explosion still has the
    // bomb's own colour and the second has the partner's.
    BombTrigger* explosion = BombTrigger::Make(cell, getColorMask(), &pattern(field), explosionTag_,
                                               flags, HitSource::ID_BOMB);
    listener.onChipSpawnsExplosion(this, cell, explosion);
    field.addTrigger(explosion);
    if (first) {
        state_ = STATE_EXPLODED;
        if (type_ == TYPE_WINGED || type_ == TYPE_SUPER) {
            withColor(secondColor_);
            listener.onChipBombChangesColor(this, secondColor_);
        }
        listener.onChipActivated(this, &ActivationEvent::BombAfterExplosion);
    } else {
        destroy(field, field.constants().BombDecayTime, &ChipDestroyReason::Bomb);
    }
    explosionTag_ = 0;
    listener.onChipTriggersEventEnd();
}

void BombChip::valeSplash(Field& field, PostTurnQueue& queue) {
    // This source is not a swap match, so the clams are held back only if the bomb already has its
    // hard lock.
    activate(field, queue.takeNextDelay(), HitSource::ID_VALE_SPLASH, 0);
}

}  // namespace match3
