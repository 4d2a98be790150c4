/*
 * Feeds a chip and moves it over the board one step at a time. feed queues consume ticks, each of
 * which raises foodLevel and asks queueTryWalk for a walk tick; tryWalk then picks a side, checks
 * the target and walks, bumps or gives up. walk starts a swap, and moveFrameFinish clears the
 * walking flag and asks for the next step, which keeps the chip going while it has food and a way
 * ahead. A set returnCell takes precedence: steps then aim at that cell and cost no food.
 */
#include "match3/engine/field/chip/CharacterChip.h"

#include <string>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/field/chip/RoadWalker.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/observer/SwapEvent.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/level/Side.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

namespace {

const Side* sideAt(int32_t index) {
    // A negative index means no side; read passes -1 when the key is missing, because 0 is a valid
    // index.
    if (index < 0)
        return nullptr;
    if (index >= static_cast<int32_t>(Side::CW.size())) {
        throw EngineExternalError(
            "invalid_character_side",
            "Character side index " + std::to_string(index) + " is outside 0 to 7");
    }
    return Side::CW[static_cast<size_t>(index)];
}

}  // namespace

// Matched by address in processTick, so these objects themselves must be queued.
const ChipEventID CharacterChip::FeedID{"feed"};
const ChipEventID CharacterChip::WalkID{"walk"};

CharacterChip* CharacterChip::Make(Field& field) {
    CharacterChip* chip = new CharacterChip();
    chip->initialize(field);
    return chip;
}

void CharacterChip::initialize(Field& field) {
    Chip::initialize(field);
    lastWalk = nextWalk = nullptr;
    returnCell = nullptr;
    resetTurnState();
}

// Leaves lastWalk, nextWalk and returnCell alone: onSyncToField calls this too, and those three
// are the walk state that save writes.
void CharacterChip::resetTurnState() {
    savedNextWalk = nullptr;
    foodLevel = 0;
    ignoreSelfSwap = false;
    pendingFood = 0;
    walkPlanned = false;
    walking = false;
    shouldBump = false;
    bumpingTimestamp = -1;
    nextConsumeTime = 0;
}

void CharacterChip::dispose() {
    // Must come before the delete, since extraEdges holds references that would otherwise never be
    // given back. Without a field no cells are invalidated.
    updateExtraEdges(nullptr, nullptr);
    releaseChip();
    delete this;
}

void CharacterChip::onSyncToField(Field& field) {
    Chip::onSyncToField(field);
    resetTurnState();
}

void CharacterChip::onPostFullscan(Field& field) {
    updateExtraEdges(&field, currentCell);
}

void CharacterChip::updateExtraEdges(Field* field, EngineCell* cell) {
    for (CellEdge* edge : extraEdges) {
        if (field && edge->source)
            field->invalidateCell(*edge->source);
        if (field && edge->target)
            field->invalidateCell(*edge->target);
        // Both pointers are read before the edge's reference is dropped, because the edge may be
        // gone afterwards.
        CellEdge* in = edge->subEdge1;
        CellEdge* out = edge->subEdge2;
        // The graph may have taken the edge out already (its cells went first); extracting
        // again does nothing, so each reference is given back once.
        edge->extract();
        edge->removeRef();
        in->removeRef();
        out->removeRef();
    }
    extraEdges.clear();
    if (!cell)
        return;
    // Edges already derived are skipped on both sides, so bridges are never built out of other
    // bridges. Two plain ingoing and three plain outgoing edges give six derived ones.
    for (CellEdge* in = cell->ingoingFirst; in; in = in->nextIngoing) {
        if (in->derived)
            continue;
        for (CellEdge* out = cell->outgoingFirst; out; out = out->nextOutgoing) {
            if (out->derived)
                continue;
            // The type with the higher order wins; on a tie the outgoing edge's type is taken.
            const CellEdgeType& type = in->type->order > out->type->order ? *in->type : *out->type;
            CellEdge* edge =
                CellEdge::Make(in->source, out->target, type, in->outSide, out->inSide);
            edge->derived = true;
            edge->setGenerator(in->generator());
            edge->subEdge1 = in;
            edge->subEdge2 = out;
            in->addRef();
            out->addRef();
            edge->portal = CellEdge::PORTAL_INHERITED;
            // The ingoing order counts for a tenth and the cast drops the fraction: with in 30 and
            // out 20 the result is 20 - (9 - 3) = 14, and with in 35 it is 14.5, stored as 14.
            edge->order = static_cast<int32_t>(out->order - (9.0 - in->order / 10.0));
            edge->addRef();
            extraEdges.push_back(edge);
            if (field && edge->source)
                field->invalidateCell(*edge->source);
            if (field && edge->target)
                field->invalidateCell(*edge->target);
        }
    }
}

void CharacterChip::feed(Field& field, FoodChip* food) {
    field.listener().onChipTriggersEventBegin(this, &ChipEvent::Feed);
    ++pendingFood;
    // Portions are spaced out by nextConsumeTime. With a consume time of 10 and a delay of 5, food
    // at ticks 100 and 102 is eaten at 110 and 115: the second would be due at 112 but is moved to
    // 115, and the next slot becomes 120.
    int32_t tick = field.engine().timestamp() + field.constants().FoodConsumeTime;
    if (nextConsumeTime > tick)
        tick = nextConsumeTime;
    field.queueChipEvent(this, FeedID, tick);
    field.listener().onCharacterEats(this, food, tick);
    nextConsumeTime = tick + field.constants().FoodConsumeDelay;
    field.listener().onChipTriggersEventEnd();
    shouldBump = true;
}

void CharacterChip::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    if (&id == &FeedID) {
        ++foodLevel;
        --pendingFood;
        queueTryWalk(field, field.constants().CharacterPreWalkTime, true);
    } else if (&id == &WalkID) {
        // Cleared before the attempt, because a bump inside tryWalk queues another walk, and
        // queueTryWalk returns at once while the flag is set.
        walkPlanned = false;
        tryWalk(field, true);
    } else {
        Chip::processTick(timestamp, field, id);
    }
}

void CharacterChip::tap(Field& field) {
    queueTryWalk(field, 0, false);
}

// Keeps at most one walk tick planned, and none while the chip walks or falls. An unforced call
// first makes a trial run, which moves nothing but does update nextWalk; a forced one leaves the
// decision to the tick itself.
void CharacterChip::queueTryWalk(Field& field, int32_t delay, bool forced) {
    if (walkPlanned || walking || isFalling())
        return;
    if (foodLevel == 0 && !returnCell)
        return;
    if (!forced && !tryWalk(field, false))
        return;
    walkPlanned = true;
    field.queueChipEventAfterFall(this, WalkID, delay);
}

void CharacterChip::decideDirection(Field& field) {
    if (!currentCell)
        return;
    // On the way back the side comes from the offset to the return cell: from row 4, column 3 to
    // row 4, column 2 it is (0, -1). The road is not consulted.
    if (returnCell) {
        const int32_t rows = returnCell->row - currentCell->row;
        const int32_t columns = returnCell->column - currentCell->column;
        nextWalk = Side::ByOffset(rows, columns);
        return;
    }
    nextWalk = RoadWalker::TakeForCharacter(*this)->decide(field);
}

bool CharacterChip::tryWalk(Field& field, bool perform) {
    if (foodLevel == 0 && !returnCell)
        return false;
    // The comparison is strict so that the retry planned by tryBump gets through: a bump at 200
    // lasting 15 sets 215, and a walk tick at 215 passes. A trial run ignores the wait.
    if (perform && field.engine().timestamp() < bumpingTimestamp)
        return false;
    decideDirection(field);
    if (!nextWalk || !currentCell)
        return false;
    EngineCell& from = *currentCell;
    EngineCell* target =
        field.getActiveCell(from.row + nextWalk->offsetRow, from.column + nextWalk->offsetColumn);
    if (!target || !target->active)
        return false;
    // A chip on its way back skips the blocker, plate and tile checks and needs only a target that
    // can exchange chips.
    if (!returnCell) {
        bool blocked = target->isBlocked(field) ||
                       field.hasPlateBetween(from.row, from.column, target->row, target->column);
        // Only the tiles above the road are walked over.
        for (const Tile* tile = target->tiles.top; tile && !blocked; tile = tile->next) {
            if (dynamic_cast<const RoadTile*>(tile))
                break;
            blocked = !tile->canActThrough(field);
        }
        if (blocked) {
            if (perform)
                tryBump(field, *target);
            return false;
        }
    }
    // A chip leaving the target rules the step out. One coming in does not, as long as the cell is
    // ready to send its chip.
    const bool free = !target->incomingChip && !target->outgoingChip();
    const bool sendable = !target->outgoingChip() && target->isReadyToSendChip(field);
    if (!free && !sendable)
        return false;
    if (perform)
        walk(field, *target);
    return true;
}

// Bumps once per obstacle: the flag is cleared here and raised again only by feed or walk, so if
// the retry finds the way still blocked, it ends without another bump or another tick.
void CharacterChip::tryBump(Field& field, EngineCell& cell) {
    if (!shouldBump)
        return;
    shouldBump = false;
    field.listener().onCharacterBumps(this, &cell);
    const int32_t time = field.constants().CharacterBumpTime;
    bumpingTimestamp = field.engine().timestamp() + time;
    queueTryWalk(field, time, true);
}

void CharacterChip::walk(Field& field, EngineCell& target) {
    const bool back = returnCell != nullptr;
    if (!back) {
        --foodLevel;
        field.goalWatcher().raiseChipEvent(GoalEventType::CharacterWalks, this);
        lastWalk = nextWalk;
    }
    // Set before the swap starts, so that queueTryWalk plans nothing until moveFrameFinish has
    // cleared it.
    walking = true;
    shouldBump = true;
    updateExtraEdges(&field, nullptr);
    // Without this flag onStartSwap would treat the chip's own step as a swap by the player, set
    // returnCell and send it back.
    ignoreSelfSwap = true;
    EngineCell* from = currentCell;
    field.listener().onChipsSwap(from, &target, this, target.currentChip,
                                 back ? &SwapEvent::CharacterBacktrack : &SwapEvent::CharacterWalk);
    if (back)
        field.startSwap(from, &target, false);
    else
        field.startSwap(from, &target, false, field.constants().CharacterWalkTime);
    ignoreSelfSwap = false;
}

void CharacterChip::onStartSwap(Field& field, EngineCell* fromCell, EngineCell*, Chip*, bool,
                                int32_t) {
    if (ignoreSelfSwap)
        return;
    // Remembers where the player took the chip from; canSwap is false while this is set. nextWalk
    // is saved as well, because decideDirection overwrites it during the return.
    returnCell = fromCell;
    savedNextWalk = nextWalk;
    updateExtraEdges(&field, nullptr);
}

void CharacterChip::moveFrameFinish(Field& field, EngineCell* cell) {
    Chip::moveFrameFinish(field, cell);
    // Laid anew around the cell just reached; with a null cell the old edges are only dropped.
    updateExtraEdges(&field, cell);
    // Three outcomes: home again, which restores the saved direction; still away, which plans
    // another step back; or an ordinary arrival, which the script is told about.
    if (cell && cell == returnCell) {
        returnCell = nullptr;
        nextWalk = savedNextWalk;
    } else if (returnCell) {
        queueTryWalk(field, 0, true);
    } else if (cell) {
        field.engine().script().onCharacterMoves(*this, *cell);
    }
    // Cleared before the call, which would otherwise return at once. For the same reason the call
    // in the return branch above does nothing after a walked step, and this one plans the next.
    if (walking) {
        walking = false;
        queueTryWalk(field, 0, true);
    }
}

void CharacterChip::save(kestrel::IStore& store) const {
    Chip::save(store);
    if (lastWalk)
        store.storeInt("last_walk", lastWalk->index);
    if (nextWalk)
        store.storeInt("next_walk", nextWalk->index);
    if (returnCell) {
        store.storeObjectBegin("return");
        store.storeInt("r", returnCell->row);
        store.storeInt("c", returnCell->column);
        store.storeObjectEnd();
    }
}

void CharacterChip::read(Match3Engine& engine, kestrel::IRead& read) {
    Chip::read(engine, read);
    lastWalk = sideAt(read.readInt("last_walk", -1));
    nextWalk = sideAt(read.readInt("next_walk", -1));
    returnCell = nullptr;
    if (read.beginReadObject("return")) {
        const int32_t row = read.readInt("r", 0);
        // Uses getAnyCell, not the getActiveCell of tryWalk, so the lookup of the saved position
        // is not tied to the active frame.
        returnCell = engine.field().getAnyCell(row, read.readInt("c", 0));
        read.endReadObject();
    }
}

}  // namespace match3
