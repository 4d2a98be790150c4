/*
 * Moves magnets along tracks and collects two that meet face to face. Each accepted hit adds a
 * unit of fuel, and a chain of queued ticks spends it: tryAdvance either sets off for the next
 * track, with changeCell doing the transfer, or bumps what covers it, with tryHit striking and
 * handing back to tryAdvance. The chain ends in stop, and validateNeighbours deals with magnets at
 * rest. getLevels follows the tracks ahead without moving anything and leaves the magnet it meets
 * in a shared static.
 */
#include "match3/engine/field/cover/CoverMagnet.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/SideKeys.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

namespace {

CoverTrack* trackOf(const EngineCell* cell) {
    // A null cell gives no track, so callers can pass the result of ahead without checking for the
    // board's edge.
    return cell ? dynamic_cast<CoverTrack*>(cell->covers.find(CoverLayer::Track)) : nullptr;
}

CoverMagnet* magnetOf(const EngineCell* cell) {
    return cell ? dynamic_cast<CoverMagnet*>(cell->covers.find(CoverLayer::Magnet)) : nullptr;
}

EngineCell* ahead(Field& field, const EngineCell& cell, const Side& side) {
    return field.getActiveCell(cell.row + side.offsetRow, cell.column + side.offsetColumn);
}

}  // namespace

// Describes the latest getLevels call of any magnet, so it means something only right after that
// call.
CoverMagnet* CoverMagnet::facing_ = nullptr;

const CoverEventID CoverMagnet::TryAdvanceID{"try_advance"};
const CoverEventID CoverMagnet::TryHitID{"try_hit"};
const CoverEventID CoverMagnet::ChangeCellID{"change_cell"};

CoverMagnet* CoverMagnet::Make(Field& field, const Side* side) {
    if (!side || !side->straight)
        RefuseSide(InvalidSide, "A magnet", side);
    CoverMagnet* magnet = Take();
    magnet->initializeCover(field);
    field.onNeighbourCoverMade();
    magnet->side = side;
    magnet->fuel = 0;
    magnet->moving = false;
    magnet->collecting = false;
    magnet->targetCell = nullptr;
    return magnet;
}

CoverMagnet* CoverMagnet::Read(Field& field, kestrel::IRead& archive) {
    const Side* side = ReadStraightSide(archive, "side");
    if (!side)
        RefuseSide(InvalidSide, "A saved magnet", nullptr);
    return Make(field, side);
}

void CoverMagnet::dispose() {
    // The object goes back to a pool, so a pointer left here could later name an unrelated magnet.
    if (facing_ == this)
        facing_ = nullptr;
    targetCell = nullptr;
    Cover::dispose();
    giveBack();
}

int32_t CoverMagnet::getLayer() const {
    return CoverLayer::Magnet;
}

void CoverMagnet::save(kestrel::IStore& store) const {
    // Fuel and movement are not stored; Make starts a loaded magnet at rest without fuel.
    StoreSide(store, "side", side);
}

int32_t CoverMagnet::getLevels(Field& field) const {
    facing_ = nullptr;
    if (!cell)
        return 0;
    int32_t count = 0;
    const EngineCell* at = cell;
    const Side* towards = side;
    // Each track is entered by one end and left by the other, so the walk can only come back
    // to the magnet's own cell; the bound keeps it finite whatever the board holds.
    const size_t bound = field.allCells().size();
    for (size_t step = 0; step <= bound; ++step) {
        EngineCell* next = ahead(field, *at, *towards);
        if (!next || next == cell)
            break;
        const Side& back = Side::Opposite(*towards);
        // A magnet is looked for before a track, so a track beneath a facing magnet is not
        // counted. It is a partner only if it points back this way; otherwise the track test below
        // decides.
        CoverMagnet* other = magnetOf(next);
        if (other && other->side == &back) {
            facing_ = other;
            break;
        }
        CoverTrack* track = trackOf(next);
        if (!track || track->isDestroyed() || !track->opensTo(back))
            break;
        ++count;
        at = next;
        // The walk leaves by the end it did not enter: going right into a track that joins left
        // and bottom, `back` is left, so the next step goes down.
        towards = track->side1 == &back ? track->side2 : track->side1;
    }
    return count;
}

bool CoverMagnet::isOvertargetedBy(Field& field, const TargetCount& countTargeted) const {
    // getLevels has to run first because it sets facing_. Two facing magnets share the tracks
    // between them, so their targeted hits add up: with 5 tracks, 3 here and 2 at the partner are
    // enough.
    const int32_t levels = getLevels(field);
    int64_t targeted = countTargeted(cell);
    if (facing_)
        targeted += countTargeted(facing_->cell);
    return targeted >= levels;
}

bool CoverMagnet::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    Field& field = hitQueue.field();
    const int32_t now = field.engine().timestamp();
    if (isProtectedAt(now, hitSource) || isDestroyed())
        return false;
    field.listener().onMagnetTakesHit(this, &hitSource);
    ++fuel;
    // Only a magnet at rest starts the tick chain. A hit on a moving one just adds fuel, as a
    // second chain would advance it twice over.
    if (!moving) {
        moving = true;
        queueTick(field, now + 1, TryAdvanceID);
    }
    return true;
}

void CoverMagnet::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    if (&id == &TryAdvanceID)
        tryAdvance(field);
    else if (&id == &TryHitID)
        tryHit(field);
    else if (&id == &ChangeCellID)
        changeCell(field);
    else
        Cover::processTick(timestamp, field, id);
}

void CoverMagnet::stop(Field& field) {
    // Leftover fuel is lost, so the next hit starts from one unit again. The moving flag falls
    // before the cell is invalidated, since validateNeighbours ignores a moving magnet.
    fuel = 0;
    moving = false;
    if (cell)
        field.invalidateCell(*cell);
}

void CoverMagnet::tryAdvance(Field& field) {
    if (fuel <= 0 || !cell) {
        stop(field);
        return;
    }
    EngineCell* next = ahead(field, *cell, *side);
    CoverTrack* track = trackOf(next);
    // The board's edge, a magnet in the way or the lack of a live track ends the run, whatever
    // fuel remains.
    if (!next || magnetOf(next) || !track || track->isDestroyed()) {
        stop(field);
        return;
    }
    const int32_t now = field.engine().timestamp();
    const EngineConstants& k = field.constants();
    // Something lies on the track, so the magnet bumps it instead of moving. No fuel is spent yet;
    // tryHit settles that.
    if (next->covers.top != track) {
        targetCell = next;
        field.listener().onMagnetBumps(this, next);
        queueTick(field, now + k.MagnetBumpDelay, TryHitID);
        return;
    }
    EngineCell* from = cell;
    field.lockCell(*from, k.MagnetDepartTime);
    targetCell = next;
    // The cell change has to happen before the next TryAdvanceID tick, which would otherwise look
    // ahead from the old cell with the new side.
    queueTick(field, now + k.MagnetChangeCellTime, ChangeCellID);
    // Turned at departure to the track's other end, so the goals and the listener see the new
    // direction while the magnet is still in its old cell.
    side = track->side1 == &Side::Opposite(*side) ? track->side2 : track->side1;
    field.goalWatcher().raiseCoverEvent(GoalEventType::MagnetMoves, this, track);
    field.listener().onMagnetMoves(this, from, next, side, track);
    track->destroy(field, k.MagnetTrackDestroyTime);
    --fuel;
    queueTick(field, now + k.MagnetMoveTime, TryAdvanceID);
}

void CoverMagnet::tryHit(Field& field) {
    CoverTrack* track = trackOf(targetCell);
    // Time has passed since the bump, so the track or the magnet's own cell may be gone by now.
    if (!track || !cell) {
        stop(field);
        return;
    }
    HitSource* hit = HitSource::Make(HitSource::ID_MAGNET_BUMP, 0, field.makeNextTag(),
                                     HitSource::FLAG_BYPASS_PROTECTION, cell);
    // If the cover has gone in the meantime, nothing is struck and the fuel is kept for the move.
    // A blow that has no effect empties the fuel, so the next tryAdvance stops the magnet instead
    // of bumping again.
    if (targetCell->covers.top != track) {
        if (field.doSingleCellHit(targetCell, hit))
            --fuel;
        else
            fuel = 0;
    }
    const EngineConstants& k = field.constants();
    // The delay already waited is taken off, so the whole bump lasts MagnetBumpTime: with 300 and
    // a delay of 100, the blow falls at 100 and the next advance comes at 300.
    queueTick(field, field.engine().timestamp() + k.MagnetBumpTime - k.MagnetBumpDelay,
              TryAdvanceID);
    hit->dispose();
}

void CoverMagnet::changeCell(Field& field) {
    // Both cells are kept in locals, since the members change during the transfer and both cells
    // must be reported and invalidated afterwards.
    EngineCell* from = cell;
    EngineCell* to = targetCell;
    targetCell = nullptr;
    if (!from || !to)
        return;
    extractFromCell(field);
    putInto(field, *to);
    onChangesCell(field, from, to);
    field.invalidateCell(*from);
    field.invalidateCell(*to);
}

void CoverMagnet::validateNeighbours(Field& field) {
    if (moving || collecting || !cell || isDestroyed())
        return;
    EngineCell* next = ahead(field, *cell, *side);
    CoverMagnet* other = magnetOf(next);
    // Both magnets must be at rest, on top of their cells and pointing at each other, like one
    // facing right beside one facing left.
    if (!other || other->moving || other->collecting || other->isDestroyed() ||
        other->side != &Side::Opposite(*side) || cell->covers.top != this ||
        next->covers.top != other)
        return;
    // Marked on both, so the partner's own check does not collect the pair a second time.
    collecting = true;
    other->collecting = true;
    field.listener().onMagnetsCollect(this, other);
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, this);
    field.goalWatcher().raiseCoverEvent(GoalEventType::CoverDestroyed, other);
    const int32_t destroyTime = field.constants().MagnetDestroyTime;
    destroy(field, destroyTime);
    other->destroy(field, destroyTime);
}

CoverTrack* CoverTrack::Make(Field& field, const Side* side1, const Side* side2) {
    // Both ends must be straight because a magnet takes its new direction directly from them, and
    // its own Make demands the same.
    if (!side1 || !side1->straight)
        RefuseSide(InvalidSide, "A track", side1);
    if (!side2 || !side2->straight)
        RefuseSide(InvalidSide, "A track", side2);
    CoverTrack* track = Take();
    track->initializeCover(field);
    track->side1 = side1;
    track->side2 = side2;
    return track;
}

CoverTrack* CoverTrack::Read(Field& field, kestrel::IRead& archive) {
    const Side* side1 = ReadStraightSide(archive, "side1");
    const Side* side2 = ReadStraightSide(archive, "side2");
    if (!side1 || !side2)
        RefuseSide(InvalidSide, "A saved track", nullptr);
    return Make(field, side1, side2);
}

void CoverTrack::dispose() {
    Cover::dispose();
    // Comes last, since the object may be handed out again from then on.
    giveBack();
}

int32_t CoverTrack::getLayer() const {
    return CoverLayer::Track;
}

void CoverTrack::save(kestrel::IStore& store) const {
    StoreSide(store, "side1", side1);
    StoreSide(store, "side2", side2);
}

}  // namespace match3
