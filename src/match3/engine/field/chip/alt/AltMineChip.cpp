/*
 * Runs a mine from activation to missile launch. An optional meld records the partner's cell and a
 * type, and setCombo the direction of the swap; activate then fixes the tag, the time and the
 * locks and queues two events, and explode reads all of it back when the second one arrives.
 * Whatever the launch depends on must therefore be set before that tick, and the type before
 * activate, which derives the explode time from it. The chip may fall in between, so its own cell
 * is looked up at the explosion, while the partner's cell stays the one recorded at the meld.
 */
#include "match3/engine/field/chip/alt/AltMineChip.h"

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
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"

namespace match3 {

const ChipEventID AltMineChip::PreExplodeID{"preExplode"};
const ChipEventID AltMineChip::MineExplodeID{"mineExplode"};

AltMineChip* AltMineChip::Make(Field& field) {
    AltMineChip* mine = kestrel::FreeList<AltMineChip>::Shared().Take();
    mine->initialize(field);
    return mine;
}

void AltMineChip::initialize(Field& field) {
    AltBonusChip::initialize(field);
    state_ = STATE_NORMAL;
    type_ = TYPE_NORMAL;
    explosionTag_ = 0;
    fusedCell_ = nullptr;
    explodeTime_ = 0;
    hardLock_ = false;
    comboDirection_ = nullptr;
    comboReverse_ = false;
    crossExplode_ = true;
}

void AltMineChip::dispose() {
    releaseChip();
    fusedCell_ = nullptr;
    kestrel::FreeList<AltMineChip>::Shared().Give(this);
}

const ChipKind* AltMineChip::getKind() const {
    return &ChipKind::AltMine;
}

// Sets the type and the partner's cell together. explode takes a null fusedCell_ to mean a plain
// mine, so a type without a cell would still launch just one normal missile.
void AltMineChip::meld(Field& field, const Chip& partner, int32_t type) {
    type_ = type;
    fusedCell_ = partner.currentCell;
    meldWithChip(field, partner);
    hardLock_ = true;
}

void AltMineChip::meldWithMine(Field& field, const AltMineChip& mine) {
    meld(field, mine, TYPE_MINE);
}

void AltMineChip::meldWithLine(Field& field, const Chip& line, const Direction& direction) {
    // Directions are compared by address; one that is not Direction::Horizontal counts as
    // vertical.
    meld(field, line, &direction == &Direction::Horizontal ? TYPE_LINE_H : TYPE_LINE_V);
}

void AltMineChip::meldWithBomb(Field& field, const Chip& bomb) {
    meld(field, bomb, TYPE_BOMB);
}

void AltMineChip::setCombo(const EngineCell& fromCell, const EngineCell& toCell, bool inverse) {
    // The offset runs from the first cell to the second, row before column: from row 2, column 3
    // to row 2, column 4 it is (0, 1).
    comboDirection_ = Side::ByOffset(toCell.row - fromCell.row, toCell.column - fromCell.column);
    comboReverse_ = inverse;
}

bool AltMineChip::activate(Field& field, int32_t delay, int32_t sourceId, int32_t tag) {
    if (state_ != STATE_NORMAL)
        return false;
    explosionTag_ = getExplosionTag(field, sourceId, tag);
    // An omni's supercharge suppresses the explosion around the cell; the hit on the own cell and
    // the missile remain.
    crossExplode_ = sourceId != HitSource::ID_SUPERCHARGE_OMNI_HIT;
    state_ = STATE_ACTIVATED;
    field.queueChipEventAfterFall(this, PreExplodeID, delay);
    const EngineConstants& constants = field.constants();
    switch (type_) {
        case TYPE_MINE:
            explodeTime_ = constants.AltMineMineExplodeTime;
            break;
        case TYPE_LINE_H:
        case TYPE_LINE_V:
            explodeTime_ = constants.AltMineLineExplodeTime;
            break;
        case TYPE_BOMB:
            explodeTime_ = constants.AltMineBombExplodeTime;
            break;
        default:
            explodeTime_ = constants.AltMineExplodeTime;
            break;
    }
    if (sourceId == HitSource::ID_SWAP_MATCH)
        hardLock_ = true;
    // The second event is queued explodeTime_ after the first. With a delay of 10 and an explode
    // time of 25 the announcement is due at 10 and the explosion at 35.
    EventChipTick* explosion =
        field.queueChipEventAfterFall(this, MineExplodeID, explodeTime_ + delay);
    if (hardLock_)
        field.clamManager().delayToggleUntil(explosion->getTimestamp() +
                                             constants.ClamMineExtraLockTime);
    onProc(field);
    return true;
}

bool AltMineChip::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    if (state_ != STATE_NORMAL ||
        !activate(hitQueue.field(), 0, hitSource.sourceId, hitSource.tag)) {
        return false;
    }
    // Passes on the explodeTime_ that activate has just set, so this call can't be moved ahead of
    // it.
    hitQueue.resolveHitActivate(this, hitSource, explodeTime_);
    return true;
}

void AltMineChip::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    if (&id == &PreExplodeID) {
        field.listener().onChipTriggersEventBegin(this, &ChipEvent::PreAltMineExplosion);
        field.listener().onChipTriggersEventEnd();
    } else if (&id == &MineExplodeID) {
        explode(field);
    } else {
        AltBonusChip::processTick(timestamp, field, id);
    }
}

void AltMineChip::explode(Field& field) {
    IMatch3EngineListener& listener = field.listener();
    listener.onChipTriggersEventBegin(this, &ChipEvent::AltMineExplosion);
    // Looked up now and not at activation, since the mine may have fallen in the meantime.
    EngineCell* cell = currentCell;
    const int32_t flags = getHitFlags(field);
    if (crossExplode_) {
        BombTrigger* explosion = BombTrigger::Make(cell, 0, field.constants().AltMine.get(),
                                                   explosionTag_, flags, HitSource::ID_ALT_MINE);
        listener.onChipSpawnsExplosion(this, cell, explosion);
        field.addTrigger(explosion);
    }
    // One hit object serves the own cell, the partner's cell and the launcher, so all of them
    // carry the same tag and flags. It has to live until the launch below.
    HitSource* hit = HitSource::Make(HitSource::ID_MISSILE, 0, explosionTag_, flags, cell);
    field.doSingleCellHit(cell, hit);
    MissileLauncher& launcher = field.missileLauncher();
    if (!fusedCell_) {
        launcher.launch1(cell, MISSILE_ALT_NORMAL, nullptr, *hit, hardLock_);
    } else {
        // The origin moves to the partner's cell before that cell is hit, and is still there when
        // the launcher gets the hit.
        hit->origin = fusedCell_;
        field.doSingleCellHit(fusedCell_, hit);
        if (type_ == TYPE_MINE) {
            launcher.launch3(cell, MISSILE_ALT_NORMAL, nullptr, nullptr, *hit, hardLock_);
        } else {
            // meld sets fusedCell_ and type_ together, so what is left after the mine and the two
            // line types is the bomb.
            const int32_t missile = type_ == TYPE_LINE_H   ? MISSILE_ALT_LINE_H
                                    : type_ == TYPE_LINE_V ? MISSILE_ALT_LINE_V
                                                           : MISSILE_ALT_BOMB;
            launcher.launch1(cell, missile, nullptr, *hit, hardLock_, comboDirection_,
                             comboReverse_);
        }
    }
    hit->dispose();
    destroy(field, field.constants().MineDecayTime, &ChipDestroyReason::Mine);
    listener.onChipTriggersEventEnd();
    // Cleared last: the explosion and the hit above have already taken the tag.
    explosionTag_ = 0;
}

void AltMineChip::onLeaveActiveFrame() {
    // Drops the tag and the partner's cell, which would otherwise point to a cell the chip has
    // nothing more to do with.
    state_ = STATE_NORMAL;
    type_ = TYPE_NORMAL;
    explosionTag_ = 0;
    fusedCell_ = nullptr;
}

void AltMineChip::valeSplash(Field& field, PostTurnQueue& queue) {
    activate(field, queue.takeNextDelay(), HitSource::ID_VALE_SPLASH, 0);
}

}  // namespace match3
