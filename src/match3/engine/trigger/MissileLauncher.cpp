/*
 * Creates missiles, finds their targets and keeps the books on which cells are already aimed at.
 * The launch methods all end in launch, which adds the triggers; a missile later calls
 * selectTarget, which searches and passes the result with a flight time to the missile's
 * setTarget, and that in turn calls addTarget. addTarget reads the hit of the latest search, so no
 * other search may run in between. The locks it returns write to the same lock state that the
 * search reads.
 */
#include "match3/engine/trigger/MissileLauncher.h"

#include <algorithm>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/math/IntegerSqrt.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/prelevel/PrelevelBoosterManager.h"
#include "match3/engine/trigger/MissileTargetLock.h"
#include "match3/engine/trigger/MissileTrigger.h"

namespace match3 {

namespace {

// Distances are whole hundredths of a cell, which keeps the arithmetic in integers.
constexpr int64_t DistanceScale = 100;
// Offsets beyond this already put the root at its bound, so clamping them keeps the answer
// and the squares inside 64 bits.
constexpr int64_t OffsetLimit = 1000000;

bool IsAquarium(const Cover* cover) {
    const auto* bound = dynamic_cast<const CoverBound*>(cover);
    return bound && bound->type == CoverBound::TYPE_AQUARIUM;
}

// Erases a single entry, since a cell aimed at by two missiles is listed twice and must stay
// listed for the other one.
void RemoveOne(std::vector<EngineCell*>& cells, EngineCell* cell) {
    const auto it = std::find(cells.begin(), cells.end(), cell);
    if (it != cells.end())
        cells.erase(it);
}

}  // namespace

void MissileLauncher::launch1(EngineCell* cell, int32_t type, const EngineColor* color,
                              const HitSource& hit, bool fromMatch, const Side* comboDirection,
                              bool comboReverse) {
    launch(cell, type, color, hit, fromMatch, 0, 1, comboDirection, comboReverse);
}

void MissileLauncher::launch2(EngineCell* cell, int32_t type, const EngineColor* color,
                              const EngineColor* second, const HitSource& hit, bool fromMatch) {
    launch(cell, type, color, hit, fromMatch, 0, 2, nullptr, false);
    launch(cell, type, second, hit, fromMatch, 1, 2, nullptr, false);
}

void MissileLauncher::launch3(EngineCell* cell, int32_t type, const EngineColor* color,
                              const EngineColor* second, const HitSource& hit, bool fromMatch) {
    launch(cell, type, color, hit, fromMatch, 0, 3, nullptr, false);
    launch(cell, type, second, hit, fromMatch, 1, 3, nullptr, false);
    launch(cell, type, color, hit, fromMatch, 2, 3, nullptr, false);
}

void MissileLauncher::launch(EngineCell* cell, int32_t type, const EngineColor* color,
                             const HitSource& hit, bool fromMatch, int32_t order, int32_t total,
                             const Side* comboDirection, bool comboReverse) {
    const EngineConstants& constants = field_.constants();
    const bool instant = type == MissileTrigger::TYPE_ALT_LINE_H ||
                         type == MissileTrigger::TYPE_ALT_LINE_V ||
                         type == MissileTrigger::TYPE_ALT_BOMB;
    // Alternate types start after one tick whatever their order; the others are staggered, so
    // order 2 waits MissileDelay plus twice MissileExtraDelay.
    const int32_t delay =
        instant ? 1 : constants.MissileDelay + order * constants.MissileExtraDelay;
    const int32_t copies = field_.engine().prelevelBoost().doubledFlies ? 2 : 1;
    // A twin gets the same order and total, so total can be lower than the number of missiles
    // launched: launch3 with the boost makes six, each told 3.
    for (int32_t i = 0; i < copies; ++i) {
        MissileTrigger* missile =
            MissileTrigger::Make(cell, type, color, delay, hit, fromMatch, order, total);
        missile->withComboInfo(comboDirection, comboReverse);
        field_.addTrigger(missile);
        field_.listener().onMissileCreated(missile, order, total);
    }
}

int32_t MissileLauncher::FlightTime(int64_t dr, int64_t dc, int32_t timePerCell,
                                    int32_t extraTime) {
    dr = std::clamp(dr, -OffsetLimit, OffsetLimit);
    dc = std::clamp(dc, -OffsetLimit, OffsetLimit);
    // The scale is squared under the root: 3 rows and 4 columns give 25 * 10000 = 250000, whose
    // root 500 means 5.00 cells. At 7 ticks per cell that is 3500 / 100 = 35 ticks before
    // extraTime.
    const int64_t distance =
        IntegerSqrt::ISqrt((dr * dr + dc * dc) * DistanceScale * DistanceScale);
    // The sum wraps like every tick count.
    return static_cast<int32_t>(distance * timePerCell / DistanceScale + extraTime);
}

bool MissileLauncher::selectTarget(MissileTrigger& missile, int32_t type, EngineCell* prevTarget) {
    const MissileTarget* found = search.findTargetForSource(*missile.hitSource, type, prevTarget);
    if (!found)
        return false;
    EngineCell* cell = found->cell;
    const EngineConstants& constants = field_.constants();
    // Measured from the launch cell even for a retarget in mid-flight, and widened first so the
    // subtraction can't overflow 32 bits.
    const int64_t dr = static_cast<int64_t>(cell->row) - missile.sourceCell->row;
    const int64_t dc = static_cast<int64_t>(cell->column) - missile.sourceCell->column;
    const int32_t flyTime =
        prevTarget ? FlightTime(dr, dc, constants.MissileRetargetFlyTime,
                                constants.MissileRetargetExtraFlyTime)
                   : FlightTime(dr, dc, constants.MissileFlyTime, constants.MissileExtraFlyTime);
    missile.setTarget(cell, found->chip, found->cover, flyTime);
    return true;
}

MissileTargetLock* MissileLauncher::addTarget(EngineCell* cell) {
    MissileTargetLock* lock = MissileTargetLock::Make(cell);
    const HitSource* hit = search.hitSource();
    // No food chip kind exists yet, so the road walker's food is never booked.
    lock->targetsFood = false;
    for (const Cover* cover = cell->covers.top; cover; cover = cover->next) {
        if (IsAquarium(cover))
            lock->targetsAquarium = true;
    }
    // Booked only at block level 0; with a blocker left, the cell is still reserved but not as a
    // jam or energy delivery.
    lock->targetsJam = hit && hit->jam() && search.getTileBlockLevel(*cell, Tile::LayerJam) == 0;
    lock->targetsEnergycube = hit && hit->energycube() && search.getChipBlockLevel(*cell) == 0;
    engageLock(*lock);
    return lock;
}

void MissileLauncher::engageLock(MissileTargetLock& lock) {
    // The flag keeps the entries at one set per lock, however often this is called.
    if (lock.engaged)
        return;
    lock.engaged = true;
    locks.targetedCells.push_back(lock.cell);
    if (lock.targetsJam)
        locks.targetedJams.push_back(lock.cell);
    if (lock.targetsEnergycube)
        locks.targetedEnergycubes.push_back(lock.cell);
    if (lock.targetsAquarium)
        ++locks.pendingAquariumHits;
    if (lock.targetsFood)
        ++locks.pendingFood;
}

void MissileLauncher::disengageLock(MissileTargetLock& lock) {
    if (!lock.engaged)
        return;
    lock.engaged = false;
    // Must mirror engageLock with the same cell and flags, so neither may change while the lock is
    // engaged.
    RemoveOne(locks.targetedCells, lock.cell);
    if (lock.targetsJam)
        RemoveOne(locks.targetedJams, lock.cell);
    if (lock.targetsEnergycube)
        RemoveOne(locks.targetedEnergycubes, lock.cell);
    if (lock.targetsAquarium)
        --locks.pendingAquariumHits;
    if (lock.targetsFood)
        --locks.pendingFood;
}

void MissileLauncher::moveTargetLock(MissileTargetLock& lock, EngineCell* newCell) {
    // Taken out under the old cell first, or RemoveOne would look for the new cell and leave the
    // old entry behind. The delivery flags move along unchanged.
    disengageLock(lock);
    lock.cell = newCell;
    engageLock(lock);
}

}  // namespace match3
