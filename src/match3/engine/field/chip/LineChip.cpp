/*
 * Turns a hit or a vale splash into a timed line explosion. activate picks the explode time from
 * the meld type and queues the ticks; processTick later runs preExplode, the fire methods and the
 * decay. A meld must therefore come before activation, since type_, hardLock_ and the fused cell
 * steer what follows. The arrows and missiles of one explosion share explosionTag_, and state_
 * keeps the chip from being activated twice.
 */
#include "match3/engine/field/chip/LineChip.h"

#include <algorithm>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/event/PostTurnQueue.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/engine/trigger/MissileLauncher.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

const ChipEventID LineChip::PreExplodeID{"preExplode"};
const ChipEventID LineChip::FireArrowsID{"fireArrows"};
const ChipEventID LineChip::FireFirstLargeArrowsID{"firstLargeArrows"};
const ChipEventID LineChip::FireMineID{"fireMine"};
const ChipEventID LineChip::DecayID{"decay"};

namespace {

// The first side of a ray pair along the direction (left or top); the second is opposite.
const Side& firstSide(const Direction& direction) {
    // Directions are compared by address, so the shared Direction objects must be used and not
    // copies; whatever is not Horizontal counts as vertical.
    return &direction == &Direction::Horizontal ? Side::Left : Side::Top;
}

}  // namespace

LineChip* LineChip::Make(Field& field, const Direction& direction) {
    LineChip* chip = kestrel::FreeList<LineChip>::Shared().Take();
    chip->initialize(field);
    // Set after initialize, which clears it. preExplode and fireArrows dereference it without a
    // test.
    chip->direction_ = &direction;
    return chip;
}

LineChip* LineChip::Read(Field& field, kestrel::IRead& read) {
    return Make(field, read.readBoolean("dir", true) ? Direction::Horizontal : Direction::Vertical);
}

// Resets what an earlier use of the pooled chip left: a kept state_ would make activate refuse,
// and a kept type_ would repeat an old combo.
void LineChip::initialize(Field& field) {
    ColorChip::initialize(field);
    direction_ = nullptr;
    state_ = STATE_NORMAL;
    type_ = TYPE_NORMAL;
    secondColor_ = nullptr;
    fusedCell_ = nullptr;
    explosionTag_ = 0;
    explodeTime_ = 0;
    hardLock_ = false;
}

void LineChip::dispose() {
    releaseChip();
    fusedCell_ = nullptr;
    kestrel::FreeList<LineChip>::Shared().Give(this);
}

const ChipKind* LineChip::getKind() const {
    return &ChipKind::Line;
}

void LineChip::save(kestrel::IStore& store) const {
    ColorChip::save(store);
    store.storeBoolean("dir", direction_ == &Direction::Horizontal);
}

// Copies the partner's colour and current cell, so it has to run while the partner still has both.
// The hard lock is set here for each meld, whatever source activates the chip later.
void LineChip::meld(int32_t type, const ColorChip& partner) {
    type_ = type;
    secondColor_ = partner.getColor();
    fusedCell_ = partner.currentCell;
    hardLock_ = true;
}

void LineChip::meldWithMine(const MineChip& mine) {
    meld(TYPE_WINGED, mine);
}

void LineChip::meldWithLine(const LineChip& line) {
    meld(TYPE_CROSS, line);
}

void LineChip::meldWithBomb(const BombChip& bomb) {
    meld(TYPE_LARGE, bomb);
}

bool LineChip::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    if (!activate(hitQueue.field(), 0, hitSource.sourceId, hitSource.tag))
        return false;
    // explodeTime_ is valid here because the activate call above has just set it.
    hitQueue.resolveHitActivate(this, hitSource, explodeTime_);
    return true;
}

bool LineChip::activate(Field& field, int32_t delay, int32_t sourceId, int32_t) {
    if (state_ != STATE_NORMAL)
        return false;
    state_ = STATE_ACTIVATED;
    field.queueChipEventAfterFall(this, PreExplodeID, delay);
    explosionTag_ = makeTag(field);
    const EngineConstants& constants = field.constants();
    EventChipTick* arrows = nullptr;
    EventChipTick* mine = nullptr;
    switch (type_) {
        case TYPE_WINGED:
            // Arrows and missiles have separate times here, and the chip must last until the later
            // one. With a line time of 10 and a mine time of 14, the arrows leave at 10, the
            // missiles at 14 and the chip decays at 14, each plus delay.
            explodeTime_ =
                std::max(constants.LineMineMineExplodeTime, constants.LineMineLineExplodeTime);
            arrows = field.queueChipEventAfterFall(this, FireArrowsID,
                                                   constants.LineMineLineExplodeTime + delay);
            mine = field.queueChipEventAfterFall(this, FireMineID,
                                                 constants.LineMineMineExplodeTime + delay);
            break;
        case TYPE_CROSS:
            explodeTime_ = constants.LineLineExplodeTime;
            break;
        case TYPE_LARGE:
            explodeTime_ = constants.BombLineExplodeTime;
            break;
        default:
            explodeTime_ = constants.LineExplodeTime;
            break;
    }
    if (sourceId == HitSource::ID_SWAP_MATCH)
        hardLock_ = true;
    // Only a winged chip has its arrows queued by now; the other types fire them when explodeTime_
    // ends.
    if (!arrows) {
        arrows = field.queueChipEventAfterFall(
            this, type_ == TYPE_LARGE ? FireFirstLargeArrowsID : FireArrowsID,
            explodeTime_ + delay);
    }
    // The clams wait for the arrows to finish their flight, not just to leave: arrows fired at
    // tick 100 with a flight time of 20 and an extra of 5 give 125. The missiles pass a second
    // time, counted from their own tick.
    if (hardLock_) {
        field.clamManager().delayToggleUntil(arrows->getTimestamp() +
                                             ArrowTrigger::ComputeMaxFlightTime(field) +
                                             constants.ClamLineExtraLockTime);
        if (mine)
            field.clamManager().delayToggleUntil(mine->getTimestamp() +
                                                 constants.ClamMineExtraLockTime);
    }
    // Queued after the fire events, so that it runs after them at the same tick.
    field.queueChipEventAfterFall(this, DecayID, explodeTime_ + delay);
    onProc(field);
    return true;
}

void LineChip::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    // Ids are matched by address and not by text: MineChip has its own id that is also called
    // preExplode.
    if (&id == &PreExplodeID) {
        preExplode(field);
    } else if (&id == &FireArrowsID || &id == &FireFirstLargeArrowsID) {
        fireArrows(field);
    } else if (&id == &FireMineID) {
        fireMine(field);
    } else if (&id == &DecayID) {
        field.listener().onChipTriggersEventBegin(this, &ChipEvent::LineDecay);
        destroy(field, field.constants().LineDecayTime, &ChipDestroyReason::Line);
        field.listener().onChipTriggersEventEnd();
    } else {
        ColorChip::processTick(timestamp, field, id);
    }
}

void LineChip::preExplode(Field& field) {
    field.listener().onChipTriggersEventBegin(this, &ChipEvent::PreLineExplosion);
    field.listener().onChipTriggersEventEnd();
    const int32_t delay = field.constants().LineExplodeTime;
    // The line is locked before the arrows leave. A cross or large chip will also fire along the
    // other axis, so that line needs its lock too.
    field.applyLineLock(*currentCell, delay, firstSide(*direction_), hardLock_);
    if (type_ == TYPE_CROSS || type_ == TYPE_LARGE)
        field.applyLineLock(*currentCell, delay, firstSide(direction_->orthogonal()), hardLock_);
}

int32_t LineChip::hitFlags(Field& field) const {
    return field.getHitFlags(currentCell) | field.getHitFlags(fusedCell_);
}

void LineChip::fireArrows(Field& field) {
    IMatch3EngineListener& listener = field.listener();
    listener.onChipTriggersEventBegin(this, &ChipEvent::LineExplosion);
    EngineCell* cell = currentCell;
    const bool twoAxes = type_ == TYPE_CROSS || type_ == TYPE_LARGE;
    // The mask joins colours bit by bit: 1 and 4 give 5. A winged chip keeps the second colour out
    // of its arrows, as fireMine gives it to the missiles.
    int32_t colorMask = getColorMask();
    if (twoAxes && secondColor_)
        colorMask |= secondColor_->colorMask;
    const int32_t flags = hitFlags(field);
    const int32_t arrowType = type_ == TYPE_LARGE ? ArrowTrigger::Large : ArrowTrigger::Normal;
    int32_t tagA = 0;
    int32_t tagB = 0;
    if (type_ == TYPE_LARGE) {
        tagA = field.makeNextTag();
        tagB = field.makeNextTag();
    }
    // Spawns one arrow each way along the axis. The listener hears of an arrow before the field
    // receives it.
    const auto spawnPair = [&](const Direction& axis, int32_t leftLane, int32_t rightLane) {
        const Side& first = firstSide(axis);
        ArrowTrigger* pair[2] = {nullptr, nullptr};
        int32_t n = 0;
        for (const Side* side : {&first, &Side::Opposite(first)}) {
            ArrowTrigger* arrow = ArrowTrigger::Make(cell, colorMask, *side, arrowType,
                                                     explosionTag_, hardLock_, flags);
            listener.onChipSpawnsArrow(this, cell, arrow);
            field.addTrigger(arrow);
            pair[n++] = arrow;
        }
        // The side lanes take their tags before the arrows' first step.
        if (type_ == TYPE_LARGE) {
            for (ArrowTrigger* arrow : pair) {
                arrow->tag_left = leftLane;
                arrow->tag_right = rightLane;
            }
        }
    };
    spawnPair(*direction_, tagA, tagB);
    // Crosswise tags: a cell reached by side lanes of both pairs takes that hit once.
    if (twoAxes)
        spawnPair(direction_->orthogonal(), tagB, tagA);
    field.lockCell(*cell, field.constants().ArrowLockTime);
    // The chip's own cell takes a separate hit besides the arrows. This method owns the hit and
    // disposes of it once it is applied.
    HitSource* hit = HitSource::Make(HitSource::ID_LINE_ARROW, colorMask, 0, flags, cell);
    field.doSingleCellHit(cell, hit);
    hit->dispose();
    listener.onChipTriggersEventEnd();
}

void LineChip::fireMine(Field& field) {
    field.listener().onChipTriggersEventBegin(this, &ChipEvent::LineMineExplosion);
    EngineCell* cell = currentCell;
    // The missiles carry the partner's colour, or mask 0 when the partner had none.
    HitSource* hit =
        HitSource::Make(HitSource::ID_MISSILE, secondColor_ ? secondColor_->colorMask : 0,
                        explosionTag_, hitFlags(field), cell);
    field.missileLauncher().launch2(cell, 0, secondColor_, secondColor_, *hit, true);
    hit->dispose();
    field.listener().onChipTriggersEventEnd();
}

void LineChip::valeSplash(Field& field, PostTurnQueue& queue) {
    // The delay is taken from the queue even when the chip is already activated and refuses, since
    // arguments are evaluated before the call.
    activate(field, queue.takeNextDelay(), HitSource::ID_VALE_SPLASH, 0);
}

}  // namespace match3
