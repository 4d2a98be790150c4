/*
 * Runs a subchip's fall between two nodes as a pair of queued events. startFall works out both
 * ticks, claims the target node and queues the events; fallChangeCell moves the piece to the new
 * field cell, and fallFinish frees the source node. Between start and finish the subchip is the
 * target's incoming and the source's outgoing. velocityEnd carries over into the next fall unless
 * resetVelocity clears it first.
 */
#include "match3/engine/field/subchip/Subchip.h"

#include <string>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/subchip/EventSubchipFall.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipFlowController.h"
#include "match3/engine/math/DragEquation.h"

namespace match3 {

namespace {

void check(bool condition, const char* message) {
    if (!condition)
        throw EngineInternalError(message);
}

}  // namespace

void Subchip::initializeSubchip() {
    sourceCell = targetCell = currentCell_ = nullptr;
    firstEvent = nullptr;
    initializeTurn();
}

void Subchip::initializeTurn() {
    forgetFallEvents();
    fallBeginTimestamp = fallEndTimestamp = 0;
    changeCellTimestamp = 0;
    velocityBegin = velocityEnd = 0;
}

void Subchip::forgetFallEvents() {
    fallingChange.reset();
    fallingEnd.reset();
}

void Subchip::dispose() {
    if (EventSubchipFall* e = fallingEnd.get())
        e->cancel();
    if (EventSubchipFall* e = fallingChange.get())
        e->cancel();
    forgetFallEvents();
    // Each cancel unlinks the event, which moves firstEvent on until the list is empty.
    while (EventSubchip* e = firstEvent)
        e->cancel();
    sourceCell = targetCell = currentCell_ = nullptr;
}

void Subchip::resetVelocity(Field& field) {
    // A zero end tick means no fall is recorded. After landing at tick 40 the speed survives a
    // call at 40 and is cleared by one at 41.
    if (fallEndTimestamp != 0 && fallEndTimestamp < field.engine().timestamp())
        velocityBegin = velocityEnd = 0;
}

void Subchip::startFall(Field& field, SubchipCell& target) {
    check(!fallingEnd, "subchip must not fall");
    check(!fallingChange, "subchip must not fall");
    check(sourceCell == nullptr, "subchip must not have source cell");
    const int32_t now = field.engine().timestamp();
    // A landed subchip keeps its last target, so targetCell is the node it now leaves.
    SubchipCell* source = targetCell;
    EventSubchipFall* end =
        EventSubchipFall::Make(EventSubchipFall::FinishFall, &target, this, source);
    EventSubchipFall* change =
        EventSubchipFall::Make(EventSubchipFall::ChangeCell, &target, this, source);

    // The new fall starts at the speed the last one ended with, and the sample gives its end speed
    // and its full and half durations.
    velocityBegin = velocityEnd;
    DragEqSample sample;
    field.constants().ChipFallDragEq.sample(velocityBegin, sample);
    velocityEnd = sample.v;
    int32_t endTick = now + sample.t;
    int32_t changeTick = now + sample.half_t;
    // A subchip never overtakes the one still leaving the node it falls into.
    if (Subchip* leader = target.outgoing) {
        // With now 100, half_t 5 and t 10, a leader changing at 107 and ending at 112 moves this
        // change from 105 to 107 and this end from 110 to 112. The end speed is then the leader's
        // too. On equal end ticks the subchip keeps its own speed.
        if (leader->changeCellTimestamp > changeTick)
            changeTick = leader->changeCellTimestamp;
        if (endTick < leader->fallEndTimestamp) {
            endTick = leader->fallEndTimestamp;
            velocityEnd = leader->velocityEnd;
        }
    }
    changeCellTimestamp = changeTick;
    targetCell = &target;
    target.incoming = this;
    fallBeginTimestamp = now;
    fallEndTimestamp = endTick;
    // Turns the source's incoming subchip into its outgoing one, freeing the incoming slot for a
    // follower while this one is still leaving.
    if (source)
        source->incomingChipBeginFall();
    sourceCell = source;
    fallingChange = change;
    fallingEnd = end;
    field.engine().queueEvent(changeTick, change);
    field.engine().queueEvent(endTick, end);
}

void Subchip::fallChangeCell(Field&) {
    check(static_cast<bool>(fallingChange), "should be falling (before change)");
    fallingChange.reset();
    if (sourceCell && sourceCell->fieldCell)
        sourceCell->fieldCell->subchip = nullptr;
    // Until here currentCell_ still names the old node while targetCell already names the new one.
    currentCell_ = targetCell;
    if (targetCell && targetCell->fieldCell)
        targetCell->fieldCell->subchip = this;
}

void Subchip::fallFinish(Field& field) {
    check(static_cast<bool>(fallingEnd), "should be falling");
    fallingEnd.reset();
    if (SubchipCell* source = sourceCell) {
        // Both nodes are invalidated because both changed: the source loses its outgoing subchip,
        // and the target's is no longer falling. Clearing sourceCell is what lets the next
        // startFall pass its check.
        field.subchipFlow().invalidateCell(source);
        source->outgoing = nullptr;
        sourceCell = nullptr;
    }
    field.subchipFlow().invalidateCell(targetCell);
}

void Subchip::bind(SubchipCell* cell) {
    // The resting state: target and current node are the same and there is no source.
    targetCell = currentCell_ = cell;
    sourceCell = nullptr;
}

void Subchip::unbind() {
    sourceCell = targetCell = currentCell_ = nullptr;
}

void Subchip::extractFromCell() {
    // Unlike dispose, this cancels only the two fall events; others in the subchip's list stay
    // bound.
    if (EventSubchipFall* e = fallingEnd.get())
        e->cancel();
    if (EventSubchipFall* e = fallingChange.get())
        e->cancel();
    forgetFallEvents();
    // Each pointer is cleared only if it still names this subchip, so another piece that has taken
    // the slot since is left in place.
    if (targetCell && targetCell->incoming == this)
        targetCell->incoming = nullptr;
    if (sourceCell && sourceCell->outgoing == this)
        sourceCell->outgoing = nullptr;
    if (currentCell_ && currentCell_->fieldCell && currentCell_->fieldCell->subchip == this)
        currentCell_->fieldCell->subchip = nullptr;
    sourceCell = targetCell = currentCell_ = nullptr;
}

std::string_view Subchip::getID() const {
    throw EngineInternalError("getID not implemented on " + std::string(className()));
}

}  // namespace match3
