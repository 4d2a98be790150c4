/*
 * Runs a mine from activation to its missiles. activate draws the tag, picks the explode time and
 * queues two ticks: one that only tells the listener, and one that calls explode, which hits the
 * cell, launches the missiles and destroys the chip. meldWithMine has to come before activate, as
 * supermine_ picks the time and the fused cell switches explode to its combo path. state_ lets one
 * activation through until the chip is initialized again or leaves the active frame.
 */
#include "match3/engine/field/chip/MineChip.h"

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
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
#include "match3/engine/trigger/MissileLauncher.h"
#include "utils/FreeList.h"

namespace match3 {

const ChipEventID MineChip::PreExplodeID{"preExplode"};
const ChipEventID MineChip::MineExplodeID{"mineExplode"};

MineChip* MineChip::Make(Field& field) {
    MineChip* mine = kestrel::FreeList<MineChip>::Shared().Take();
    mine->initialize(field);
    return mine;
}

// Clears what an earlier use left in the pooled chip; a state_ still at STATE_ACTIVATED would make
// the reused mine ignore every hit.
void MineChip::initialize(Field& field) {
    ColorChip::initialize(field);
    state_ = STATE_NORMAL;
    explodeTime_ = 0;
    supermine_ = false;
    secondColor_ = nullptr;
    explosionTag_ = 0;
    fusedCell_ = nullptr;
    hardLock_ = false;
}

void MineChip::dispose() {
    releaseChip();
    fusedCell_ = nullptr;
    kestrel::FreeList<MineChip>::Shared().Give(this);
}

const ChipKind* MineChip::getKind() const {
    return &ChipKind::Mine;
}

// Runs while the other mine still has its cell and colour, since both are copied here. The hard
// lock then holds whatever source activates the mine.
void MineChip::meldWithMine(const MineChip& mine) {
    supermine_ = true;
    secondColor_ = mine.getColor();
    fusedCell_ = mine.currentCell;
    hardLock_ = true;
}

bool MineChip::activate(Field& field, int32_t delay, int32_t sourceId, int32_t) {
    if (state_ != STATE_NORMAL)
        return false;
    explosionTag_ = makeTag(field);
    state_ = STATE_ACTIVATED;
    field.queueChipEventAfterFall(this, PreExplodeID, delay);
    const EngineConstants& constants = field.constants();
    explodeTime_ = supermine_ ? constants.MineMineExplodeTime : constants.MineExplodeTime;
    if (sourceId == HitSource::ID_SWAP_MATCH)
        hardLock_ = true;
    EventChipTick* explosion =
        field.queueChipEventAfterFall(this, MineExplodeID, explodeTime_ + delay);
    // Counted from the queued tick's own timestamp: an explosion at tick 50 with an extra of 8
    // holds the clams until 58.
    if (hardLock_)
        field.clamManager().delayToggleUntil(explosion->getTimestamp() +
                                             constants.ClamMineExtraLockTime);
    onProc(field);
    return true;
}

bool MineChip::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    if (state_ != STATE_NORMAL ||
        !activate(hitQueue.field(), 0, hitSource.sourceId, hitSource.tag)) {
        return false;
    }
    hitQueue.resolveHitActivate(this, hitSource, explodeTime_);
    return true;
}

void MineChip::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    if (&id == &PreExplodeID) {
        field.listener().onChipTriggersEventBegin(this, &ChipEvent::PreMineExplosion);
        field.listener().onChipTriggersEventEnd();
    } else if (&id == &MineExplodeID) {
        explode(field);
    } else {
        ColorChip::processTick(timestamp, field, id);
    }
}

void MineChip::explode(Field& field) {
    IMatch3EngineListener& listener = field.listener();
    listener.onChipTriggersEventBegin(this, &ChipEvent::MineExplosion);
    EngineCell* cell = currentCell;
    // The fused cell, not supermine_, decides the path, since the combo steps need a second cell
    // to act on.
    const bool melded = fusedCell_ != nullptr;
    if (melded) {
        field.applyComboBonusSplash(cell, get_fused_color_mask(), explosionTag_);
        field.applyComboBonusSplash(fusedCell_, get_fused_color_mask(), explosionTag_);
    }
    int32_t flags = field.getHitFlags(cell);
    if (melded)
        flags |= field.getHitFlags(fusedCell_);
    if (melded) {
        // This hit carries only the second colour; the mine's own colour goes to launch3 as a
        // separate argument.
        const int32_t mask = secondColor_ ? secondColor_->colorMask : 0;
        HitSource* hit = HitSource::Make(HitSource::ID_MISSILE, mask, explosionTag_, flags, cell);
        field.doSingleCellHit(cell, hit);
        // One hit serves both cells. Moving its origin makes the second strike start from the
        // fused cell, and the missiles are launched with that origin as well.
        hit->origin = fusedCell_;
        field.doSingleCellHit(fusedCell_, hit);
        field.missileLauncher().launch3(cell, 0, getColor(), secondColor_, *hit, hardLock_);
        hit->dispose();
    } else {
        HitSource* hit =
            HitSource::Make(HitSource::ID_MISSILE, getColorMask(), explosionTag_, flags, cell);
        field.doSingleCellHit(cell, hit);
        field.missileLauncher().launch1(cell, 0, getColor(), *hit, hardLock_);
        hit->dispose();
    }
    destroy(field, field.constants().MineDecayTime, &ChipDestroyReason::Mine);
    listener.onChipTriggersEventEnd();
    // Cleared only now, as the splashes, hits and missiles above carry it.
    explosionTag_ = 0;
}

void MineChip::onLeaveActiveFrame() {
    state_ = STATE_NORMAL;
    supermine_ = false;
    explosionTag_ = 0;
    fusedCell_ = nullptr;
}

void MineChip::valeSplash(Field& field, PostTurnQueue& queue) {
    // takeNextDelay is evaluated before activate tests the state, so a mine that is already
    // activated still uses up a delay.
    activate(field, queue.takeNextDelay(), HitSource::ID_VALE_SPLASH, 0);
}

int32_t MineChip::get_fused_color_mask() const {
    // With an own mask of 1 and a second colour of 4 the result is 5; a mine that is not melded
    // returns its own mask.
    int32_t mask = getColorMask();
    if (fusedCell_ && secondColor_)
        mask |= secondColor_->colorMask;
    return mask;
}

}  // namespace match3
