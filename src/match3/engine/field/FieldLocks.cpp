// The field's locks: cells, rays, lines and explosions, the ultimate, hit chains, through
// cells and colours, and the chip timers that hold a cell until their event.

#include <cstdint>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/EventColorUnlock.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/EventChipTick.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/trigger/ExplosionPattern.h"
#include "match3/level/Side.h"

namespace match3 {

// The timestamp is an absolute engine time, unlike the delta taken by the two variants below. The
// queued event is returned so that the caller can keep hold of it.
EventChipTick* Field::queueChipEvent(Chip* chip, const ChipEventID& id, int32_t timestamp) {
    EventChipTick* event = EventChipTick::Make(chip, id, Event::LAYER_CHIP_TICK);
    engine_.queueEvent(timestamp, event);
    return event;
}

EventChipTick* Field::queueChipEventAfter(Chip* chip, const ChipEventID& id, int32_t delta) {
    return queueChipEvent(chip, id, engine_.timestamp() + delta);
}

// Counts delta from the landing of a falling chip instead of from now. At time 100, with a fall
// ending at 130 and a delta of 20, delta becomes 50 and the event is queued for 150.
EventChipTick* Field::queueChipEventAfterFall(Chip* chip, const ChipEventID& id, int32_t delta) {
    if (chip->isFalling())
        delta += chip->fallEndTimestamp - engine_.timestamp();
    // The target cell is locked for the already extended delay, the same one the event gets. A
    // chip without a target cell still gets its event, but no lock.
    if (chip->targetCell)
        lockCell(*chip->targetCell, delta);
    return queueChipEventAfter(chip, id, delta);
}

void Field::lockCell(EngineCell& cell, int32_t time) {
    cell.lock(*this, time);
}

void Field::lockCellMatch(EngineCell& cell, int32_t time) {
    lockCell(cell, time);
    if (cell.currentChip)
        cell.currentChip->lockMatching(*this, time);
}

// Accepts null, so callers can pass the result of getActiveCell unchecked. A cell that a chip is
// falling into is ruled out first, even if it has covers; otherwise an incoming chip or a cover is
// enough.
bool Field::shouldApplyExplosionLock(const EngineCell* cell) const {
    if (!cell || cell->isChipFallingInto())
        return false;
    return cell->incomingChip != nullptr || cell->covers.hasAny();
}

// With hardLock the ray passes over its start cell, since current is still null on the first
// round, and locks later cells for growing times. With a delay of 10, an ArrowLockTime of 5 and
// samples starting 3, 2, the first neighbour is locked for 18 and the second for 20. Time also
// grows across cells that take no lock.
void Field::applyRayLock(int32_t row, int32_t column, int32_t delay, const Side& side,
                         bool hardLock) {
    int32_t time = delay + constants().ArrowLockTime;
    int32_t k = 0;
    EngineCell* current = nullptr;
    while (activeFrame.contains(row, column)) {
        if (current && shouldApplyExplosionLock(current))
            lockCell(*current, time);
        else if (!hardLock)
            return;
        row += side.offsetRow;
        column += side.offsetColumn;
        current = getActiveCell(row, column);
        time += constants().LineArrowDragEq.getSample(k);
        ++k;
    }
}

// Only the axis of the direction counts, so Left and Right give the same two rays. The cell where
// both rays start is not locked by either.
void Field::applyLineLock(EngineCell& cell, int32_t delay, const Side& direction, bool hardLock) {
    const bool horizontal = direction.offsetRow == 0;
    const Side& first = horizontal ? Side::Left : Side::Top;
    const Side& second = horizontal ? Side::Right : Side::Bottom;
    applyRayLock(cell.row, cell.column, delay, first, hardLock);
    applyRayLock(cell.row, cell.column, delay, second, hardLock);
}

// Wave times add up, so each wave locks its cells for longer than the delay by all wave times so
// far. With a delay of 10 and waves of 4 and 3, the locks last 14 and 17. A wave without a pattern
// locks nothing but still adds its time.
void Field::applyExplosionLock(EngineCell& cell, const ExplosionPattern& pattern, int32_t delay) {
    int32_t time = delay;
    for (const ExplosionWavePattern& wave : pattern.waves()) {
        time += wave.time;
        if (!wave.pattern)
            continue;
        for (const CellOffset* offset : wave.pattern->pattern) {
            EngineCell* target =
                getActiveCell(cell.row + offset->row, cell.column + offset->column);
            if (shouldApplyExplosionLock(target))
                lockCell(*target, time);
        }
    }
}

// Locks the cells of all waves for the same total, which is why the times are summed in a pass of
// their own before the first lock. A delay of 10 with waves of 4 and 3 gives 17 everywhere, and 17
// is returned even if no cell took a lock.
int32_t Field::applyExplosionSameLock(EngineCell& cell, const ExplosionPattern& pattern,
                                      int32_t delay) {
    int32_t time = delay;
    for (const ExplosionWavePattern& wave : pattern.waves())
        time += wave.time;
    for (const ExplosionWavePattern& wave : pattern.waves()) {
        if (!wave.pattern)
            continue;
        for (const CellOffset* offset : wave.pattern->pattern) {
            EngineCell* target =
                getActiveCell(cell.row + offset->row, cell.column + offset->column);
            if (shouldApplyExplosionLock(target))
                lockCell(*target, time);
        }
    }
    return time;
}

// A later call can only extend the ultimate's lock, never shorten it. The clam manager is given
// the end time of this call, not the kept maximum.
void Field::lockUltimate(int32_t delay) {
    const int32_t until = engine_.timestamp() + delay;
    if (until > ultimateUnlockTime)
        ultimateUnlockTime = until;
    clamManager().delayToggleUntil(until);
}

bool Field::isUltimateLocked() const {
    return ultimateUnlockTime > engine_.timestamp();
}

// Stretches a delay so that it does not end before the lock does. With 30 left, 10 becomes 30 and
// 50 stays 50; once the lock has run out, left is zero or negative and a non-negative delay passes
// unchanged.
int32_t Field::adjustUltimateExplodeTime(int32_t delay) const {
    const int32_t left = ultimateUnlockTime - engine_.timestamp();
    return delay > left ? delay : left;
}

void Field::lockThroughCell(EngineCell& cell, int32_t timestamp) {
    if (timestamp <= cell.throughReleaseTimestamp)
        return;
    cell.throughReleaseTimestamp = timestamp;
    // The pending unlock has to leave the queue before it is replaced, or it would still fire at
    // the earlier time and release the cell too soon.
    if (EventCellUnlock* pending = cell.unlockThroughEvent.get())
        pending->removeFromQueue();
    EventCellUnlock* event = EventCellUnlock::Make(&cell, EventCellUnlock::Through);
    cell.unlockThroughEvent = event;
    engine_.queueEvent(timestamp, event);
}

// Clearing the timestamp lets the next lockThroughCell with a positive time take effect.
// Neighbours on both sides of the cell's edges are invalidated too, and edges that lack a source
// or target are skipped.
void Field::unlockThroughCell(EngineCell& cell) {
    cell.throughReleaseTimestamp = 0;
    cell.unlockThroughEvent.reset();
    invalidateCell(cell);
    for (CellEdge* e = cell.ingoingFirst; e; e = e->nextIngoing) {
        if (e->source)
            invalidateCell(*e->source);
    }
    for (CellEdge* e = cell.outgoingFirst; e; e = e->nextOutgoing) {
        if (e->target)
            invalidateCell(*e->target);
    }
}

// The type must match the lock set passed in, because the unlock event is given only the mask and
// the type to tell what to release.
void Field::lockColors(ColorLocks& locks, int32_t colorMask, int32_t time, int32_t type) {
    engine_.queueEvent(engine_.timestamp() + time, EventColorUnlock::Make(colorMask, type));
    locks.lock(colorMask);
}

void Field::lockMatchesForColor(int32_t colorMask, int32_t time) {
    lockColors(lockedMatchColors, colorMask, time, EventColorUnlock::MATCH);
}

void Field::lockGenerationForColor(int32_t colorMask, int32_t time) {
    lockColors(lockedGeneratorColors, colorMask, time, EventColorUnlock::GENERATOR);
}

void Field::lockSelectionForColor(int32_t colorMask, int32_t time) {
    lockColors(lockedSelectionColors, colorMask, time, EventColorUnlock::SELECTION);
}

void Field::unlockColorMatch(int32_t colorMask, bool rescan) {
    // The unlock stands first in the condition so that it runs even when no rescan is wanted.
    // Cells are touched only if it also reports true.
    if (lockedMatchColors.unlock(colorMask) && rescan) {
        for (EngineCell* cell : activeCells)
            touchCell(*cell);
    }
}

void Field::unlockColorGenerator(int32_t colorMask) {
    lockedGeneratorColors.unlock(colorMask);
}

void Field::unlockColorSelection(int32_t colorMask) {
    lockedSelectionColors.unlock(colorMask);
}

int32_t Field::getLockedSelectionMask() const {
    return lockedSelectionColors.mask();
}

int32_t Field::getLockedGeneratorMask() const {
    return lockedGeneratorColors.mask();
}

void Field::lockHitChains(int32_t delay) {
    const int32_t until = engine_.timestamp() + delay;
    if (until > hitchainsUnlockTime)
        hitchainsUnlockTime = until;
}

// Works like adjustUltimateExplodeTime, but against the hit chain lock: the longer of the delay
// and the time left wins.
int32_t Field::adjustHitchainTime(int32_t delay) const {
    const int32_t left = hitchainsUnlockTime - engine_.timestamp();
    return delay > left ? delay : left;
}

}  // namespace match3
