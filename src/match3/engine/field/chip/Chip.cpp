/*
 * Carries a chip from its first binding to a cell, through falls, hits and timers, to its decay
 * and release. At rest the target and current cells are the same and the source is empty; a fall
 * sets source and target at its start, moves the current cell over at the change event and drops
 * the source at the finish event. Timers come back through processTick, or through onEventDropped
 * when the queue lets them go unprocessed. Captures are told of cell changes and of the release,
 * covers can ride along in a list the chip owns, and the slots in the cells must be kept in step
 * with the chip's own three pointers.
 */
#include "match3/engine/field/chip/Chip.h"

#include <typeinfo>
#include <utility>

#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ChipCaptureNode.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/field/chip/EventChipFall.h"
#include "match3/engine/field/chip/IChipCapture.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/CellType.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

namespace {
void check(bool condition, const char* message) {
    Match3Engine::Assert(condition, message);
}
}  // namespace

// processTick and onEventDropped compare these ids by address, not by text, so a second
// ChipEventID built from the same word would not be recognised.
const ChipEventID Chip::DecayID{"dispose"};
const ChipEventID Chip::SuperchargeHitID{"superchargeHit"};
const ChipEventID Chip::UnprotectID{"unprotect"};
const ChipEventID Chip::MatchUnlockID{"match-unlock"};

// Pointers are overwritten, not released: the chip must own no covers, captures or queued events
// when this runs.
void Chip::initializeChip() {
    sourceCell = nullptr;
    targetCell = nullptr;
    currentCell = nullptr;
    captureNode = nullptr;
    own_covers = nullptr;
    // Clearing this first means that the onSyncToField call in initialize passes null to
    // Tagged::Reset and not a pointer left from an earlier use.
    tagged = nullptr;
    firstEvent = nullptr;
    matchLockEndEvent.reset();
    decaying.reset();
    decayField_ = nullptr;
    color_ = nullptr;
    velocityBegin = velocityEnd = 0;
    changeCellTimestamp = 0;
    fallingChange = nullptr;
    fallingEnd = nullptr;
    fallBeginTimestamp = fallEndTimestamp = 0;
    swapped = false;
    decayTimestamp = 0;
    ownTag = 0;
    supercharged = superchargeCarrier = false;
    superchargeType = superchargeFlags = 0;
    protectionEndTimestamp = 0;
    protectionSpawn = false;
    matchLockEndTimestamp = 0;
    active = true;
}

void Chip::setColor(const EngineColor* color) {
    color_ = color;
    // A chip can be coloured before it is bound; then there is no cell to tell.
    if (currentCell)
        currentCell->currentChipChanged();
}

void Chip::initialize(Field& field) {
    // This must come before onSyncToField, which is virtual: a kind's override then runs on
    // cleared fields.
    initializeChip();
    onSyncToField(field);
    protectionSpawn = false;
}

// Resets what lasts for one turn and leaves the cells, colour, captures, covers and the decaying
// handle alone. It runs for a fresh chip and again from onTurnBegins.
void Chip::onSyncToField(Field&) {
    fallingChange = nullptr;
    fallingEnd = nullptr;
    fallBeginTimestamp = fallEndTimestamp = 0;
    changeCellTimestamp = 0;
    velocityBegin = velocityEnd = 0;
    swapped = false;
    decayTimestamp = 0;
    // The list head is dropped without cancelling anything, so no event of this chip may still be
    // linked here; such an event would later unlink itself against a list that has forgotten it.
    firstEvent = nullptr;
    tagged = Tagged::Reset(tagged);
    ownTag = 0;
    supercharged = superchargeCarrier = false;
    superchargeType = superchargeFlags = 0;
    protectionEndTimestamp = 0;
    protectionSpawn = false;
    matchLockEndTimestamp = 0;
    // Rearms onProc, so a chip that procced and stayed on the field can count again in the next
    // turn.
    active = true;
}

void Chip::releaseChip() {
    ChipCaptureNode* node = captureNode;
    // The list is detached before any capture is called: a capture that calls removeCapture from
    // onChipDestroyed finds an empty list and cannot disturb this walk. For the same reason next
    // and capture are read before the node is disposed.
    captureNode = nullptr;
    while (node) {
        ChipCaptureNode* next = node->next;
        IChipCapture* capture = node->capture;
        node->dispose();
        capture->onChipDestroyed(this);
        node = next;
    }
    cancelFallEvents();
    if (EventChipTick* unlock = matchLockEndEvent.get())
        unlock->cancel();
    matchLockEndEvent.reset();
    if (EventChipTick* decay = decaying.get())
        decay->cancel();
    decaying.reset();
    // Picks up the events without a handle of their own, such as the unprotect and supercharge
    // ticks. The loop relies on cancel unlinking the event, which moves firstEvent on.
    while (EventChip* event = firstEvent)
        event->cancel();
    while (Cover* cover = own_covers) {
        // The cover is unlinked before its dispose, so the chip's list never starts with a
        // released cover.
        own_covers = cover->next;
        cover->next = nullptr;
        cover->dispose();
    }
    // Only the chip's pointers are cleared here. The slots in the cells must have been emptied
    // before, as decay does.
    sourceCell = nullptr;
    targetCell = nullptr;
    currentCell = nullptr;
    tagged = Tagged::Reset(tagged);
    decayField_ = nullptr;
}

// Only the events go; the source and target cells and their slots stay as they were, so the caller
// has to clear them. Each handle is emptied before its cancel, so the chip no longer counts that
// event as pending while the cancel runs.
void Chip::cancelFallEvents() {
    if (EventChipFall* end = fallingEnd.get()) {
        fallingEnd = nullptr;
        end->cancel();
    }
    if (EventChipFall* change = fallingChange.get()) {
        fallingChange = nullptr;
        change->cancel();
    }
}

// Captures

void Chip::addCapture(IChipCapture* capture) {
    ChipCaptureNode::Make(this, capture);
}

// Walks the links rather than the nodes, so the head needs no special case. Every node of this
// capture is removed: from A, B, A, removing A leaves B. After a removal the link stays put,
// because it already points at the next node to test.
void Chip::removeCapture(IChipCapture* capture) {
    ChipCaptureNode** link = &captureNode;
    while (ChipCaptureNode* node = *link) {
        if (node->capture == capture) {
            *link = node->next;
            node->dispose();
        } else {
            link = &node->next;
        }
    }
}

void Chip::notifyCellChange(EngineCell* oldCell, EngineCell* newCell) {
    for (ChipCaptureNode* node = captureNode; node;) {
        // Read before the call, so a capture may remove its own node from within the callback. The
        // following node has to survive that callback.
        ChipCaptureNode* next = node->next;
        node->capture->onChipChangesCell(this, oldCell, newCell);
        node = next;
    }
}

// Predicates

bool Chip::canMatch() const {
    // The plain fields first: the kind's own reactive test is a further call.
    return protectionEndTimestamp == 0 && matchLockEndTimestamp == 0 && !isFalling() &&
           isReactive();
}

// Any linked event holds the chip in the active frame, a mere protection timer as much as a fall.
bool Chip::canLeaveActiveFrame() const {
    return firstEvent == nullptr && !isCaptured();
}

// The common gate for matches, hits and colour explosions. A supercharged chip stays unreactive
// until superchargeHit clears the flag, and a decaying one until it is gone.
bool Chip::isReactive() const {
    return !isFallingOutOfField() && !supercharged && !isDecaying();
}

bool Chip::isFallingOutOfField() const {
    // An in-place move also counts as falling, so it is the inactive target that marks a chip on
    // its way out.
    return isFalling() && targetCell && !targetCell->active;
}

bool Chip::willBeCapturedByColorExplosion(const EngineColor* color) const {
    // A null colour stands for any colour, but a chip without a colour is refused even then. With
    // a colour given, willAcceptColor decides, and the default refuses.
    return isReactive() && (!color || willAcceptColor(color)) && getColor() != nullptr;
}

bool Chip::willAcceptColor(const EngineColor*) const {
    return false;
}

bool Chip::willDisarmArrow(Field&) const {
    return false;
}

bool Chip::willAcceptHit(Field& field, const HitSource& hitSource) const {
    if (!isReactive())
        return false;
    // The end tick itself is no longer protected. With an end of 120, a hit at 119 passes only if
    // it ignores protection and this is not a spawn protection; at 120 it passes even if the
    // unprotect tick has not run yet. canMatch is stricter: it waits until that tick has set the
    // field to 0.
    if (protectionEndTimestamp > field.engine().timestamp())
        return hitSource.isIgnoreProtection() && !protectionSpawn;
    return true;
}

bool Chip::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    hitQueue.resolveHitChipDestroy(this, hitSource);
    return true;
}

void Chip::preHit(HitQueue&, EngineCell&, HitSource&) {}

bool Chip::canReshuffle(bool) const {
    return false;
}

bool Chip::willRespondToNearMatch(const EngineColor*) const {
    return false;
}

bool Chip::willRespondToSuperchargeSplash(int32_t) const {
    return false;
}

bool Chip::isCoveringFossil(Field&) const {
    return false;
}

bool Chip::doesBlockGum(Field&) const {
    return false;
}

bool Chip::doesBlockGrass(Field&) const {
    return false;
}

int32_t Chip::countForGenerator(const SpecialGeneratorType&) const {
    return 0;
}

int32_t Chip::getSpecialGenPriority(const SpecialGeneratorType&) const {
    return 0;
}

bool Chip::activate(Field&, int32_t, int32_t, int32_t) {
    return false;
}

bool Chip::willActivateFromSwap(Field&) const {
    return false;
}

int32_t Chip::getColorMask() const {
    const EngineColor* color = getColor();
    // Zero is the mask of a colourless chip; superchargeHit passes it on to its hit source.
    return color ? color->colorMask : 0;
}

void Chip::colorize(const EngineColor*) {}

std::string Chip::getID() const {
    Match3Engine::Assert(false, "chip doesn't have designated id");
    return {};
}

std::string Chip::getDescription() const {
    // Dereferencing this makes typeid name the actual kind rather than Chip.
    Match3Engine::Assert(false, std::string("no description for chip ") + typeid(*this).name());
    return {};
}

void Chip::save(kestrel::IStore&) const {}

void Chip::read(Match3Engine&, kestrel::IRead&) {}

// Hooks

void Chip::onTurnBegins(Field& field) {
    onSyncToField(field);
    onPreMove(field);
}

void Chip::onPreMove(Field&) {
    swapped = false;
}

void Chip::finalizeTurn(Field&) {}

void Chip::onPostFullscan(Field&) {}

void Chip::postTurn(Field&, PostTurnQueue&) {}

void Chip::valeSplash(Field&, PostTurnQueue&) {}

bool Chip::needValeSplash(Field&) const {
    return false;
}

void Chip::onLandsOnFallAwayCell(Field&) {}

void Chip::onConverted(Field&, Chip*) {}

void Chip::onStartSwap(Field&, EngineCell*, EngineCell*, Chip*, bool, int32_t) {}

void Chip::onTargetedByMissile(Field&, int32_t) {}

void Chip::onSuperchargeBegin(Field&) {}

void Chip::onSuperchargeEnds(Field&) {}

void Chip::onEnterCell(EngineCell&) {}

void Chip::onLeaveCell(EngineCell&) {}

// Timers

void Chip::setProtection(Field& field, int32_t timestamp) {
    // Protection can be extended but not shortened. The earlier event stays queued: with an end of
    // 100 extended to 150, the tick at 100 finds 150 still ahead and returns, and the one at 150
    // clears the state.
    if (timestamp <= protectionEndTimestamp)
        return;
    protectionEndTimestamp = timestamp;
    field.queueChipEvent(this, UnprotectID, timestamp);
}

void Chip::protect(Field& field, int32_t time) {
    setProtection(field, field.engine().timestamp() + time);
}

void Chip::protectSpawn(Field& field, int32_t time) {
    protect(field, time);
    lockMatching(field, time);
    // The flag covers the whole protection, not just this span: if a longer one was already
    // pending, it too refuses hits that ignore protection until it ends.
    protectionSpawn = true;
}

void Chip::lockMatching(Field& field, int32_t time) {
    const int32_t end = field.engine().timestamp() + time;
    if (end <= matchLockEndTimestamp)
        return;
    matchLockEndTimestamp = end;
    // The old event is replaced, unlike with protection. A lock until 80 extended to 100 leaves
    // one event, at 100, so the unlock branch of processTick can clear the lock without comparing
    // ticks.
    if (EventChipTick* pending = matchLockEndEvent.get())
        pending->cancel();
    EventChipTick* event = EventChipTick::Make(this, MatchUnlockID, Event::LAYER_UNLOCK);
    matchLockEndEvent = event;
    field.engine().queueEvent(end, event);
}

void Chip::unlockMatching(Field&) {
    EventChipTick* pending = matchLockEndEvent.get();
    if (!pending)
        return;
    // The handle is emptied before the cancel, so onEventDropped would not match this event to the
    // lock. Unlike the timed unlock, this one does not invalidate the cell.
    matchLockEndEvent.reset();
    pending->cancel();
    matchLockEndTimestamp = 0;
}

void Chip::processTick(int32_t, Field& field, const ChipEventID& id) {
    if (&id == &DecayID) {
        decay(field);
    } else if (&id == &SuperchargeHitID) {
        superchargeHit(field);
    } else if (&id == &UnprotectID) {
        // A protection extended after this event was queued has its own, later event.
        if (protectionEndTimestamp > field.engine().timestamp())
            return;
        protectionEndTimestamp = 0;
        protectionSpawn = false;
        // canMatch may change its answer once the timestamp is 0, so the cell has to be looked at
        // again. A chip outside any cell has nothing to invalidate.
        if (currentCell)
            field.invalidateCell(*currentCell);
    } else if (&id == &MatchUnlockID) {
        matchLockEndTimestamp = 0;
        matchLockEndEvent.reset();
        if (currentCell)
            field.invalidateCell(*currentCell);
    } else {
        Match3Engine::Assert(false, "Unhandled chip event '" + id.toString() + "'");
    }
}

void Chip::onEventDropped(EventChip* event) {
    if (fallingEnd.get() == event)
        fallingEnd = nullptr;
    if (fallingChange.get() == event)
        fallingChange = nullptr;
    if (matchLockEndEvent.get() == event) {
        matchLockEndEvent.reset();
        matchLockEndTimestamp = 0;
    } else if (decaying.get() == event) {
        // decay disposes the chip, so nothing after it may touch a member; the else chain makes
        // sure of that.
        if (decayField_)
            decay(*decayField_);
        else
            decaying.reset();
    } else if (auto* tick = dynamic_cast<EventChipTick*>(event)) {
        // These two timers have no handle in the chip, so they are recognised by their id. A
        // dropped supercharge ends without its hit being fired.
        if (tick->id == &UnprotectID) {
            protectionEndTimestamp = 0;
            protectionSpawn = false;
        } else if (tick->id == &SuperchargeHitID) {
            supercharged = false;
            superchargeCarrier = false;
        }
    }
}

// Destruction, proc and decay

void Chip::destroy(Field& field, int32_t decayTime, const ChipDestroyReason* reason) {
    // The first destroy wins: a later one neither moves the decay tick nor reports again.
    if (isDecaying())
        return;
    decayTimestamp = field.engine().timestamp() + decayTime;
    decayField_ = &field;
    // The handle is set before the listener and onDestroy run, so a destroy called from inside
    // them returns at once. At tick 300 with a decay time of 40, the chip leaves the field at 340,
    // while onDestroy already runs at 300.
    decaying = field.queueChipEvent(this, DecayID, decayTimestamp);
    if (field.engine().reporting())
        field.engine().listener().onChipDestroyed(this, reason);
    onDestroy(field, decayTime);
}

void Chip::onDestroy(Field& field, int32_t) {
    onProc(field);
}

void Chip::onProc(Field& field) {
    if (!active)
        return;
    // Cleared before the goals are told, so a proc that comes back in through them is not counted
    // twice.
    active = false;
    // The goals count the chip first, so the proc report comes after the score it caused.
    field.goalWatcher().raiseChipEvent(GoalEventType::ChipDestroy, this);
    if (field.engine().reporting())
        field.engine().listener().onChipProcs(this);
}

void Chip::decay(Field& field) {
    if (field.engine().reporting())
        field.engine().listener().onChipDecays(this);
    cancelFallEvents();
    // The decay event is the one being run or dropped right now, so it is forgotten and not
    // cancelled.
    decaying.reset();
    if (EngineCell* source = sourceCell) {
        field.invalidateCell(*source);
        // Each slot is emptied only if it still holds this chip; another chip that has taken it
        // stays.
        if (source->outgoingChip() == this)
            source->removeOutgoingChip();
    }
    if (EngineCell* target = targetCell) {
        field.invalidateCell(*target);
        if (target->incomingChip == this)
            target->removeIncomingChip();
    }
    if (EngineCell* current = currentCell) {
        onLeaveCell(*current);
        // A second invalidation of the source or target would change nothing: both queues and
        // the subchip listing take a node once, and the ready-edge trees are empty between
        // passes.
        if (current != sourceCell && current != targetCell)
            field.invalidateCell(*current);
        if (current->currentChip == this)
            current->removeCurrentChip();
    }
    // The pointers go before dispose, and dispose is the last step because the chip may be back in
    // its pool afterwards.
    sourceCell = targetCell = currentCell = nullptr;
    dispose();
}

// Supercharge

void Chip::supercharge(Field& field, int32_t delay, const ActivationEvent* reason, int32_t tag,
                       int32_t flags) {
    // Kept for the delayed hit. A tag of 0 makes superchargeHit draw a new one from the field.
    ownTag = tag;
    // Reasons are compared by address with the fixed events; any other reason, null included,
    // counts as a match.
    if (reason == &ActivationEvent::OmniCombo || reason == &ActivationEvent::OmniRegular ||
        reason == &ActivationEvent::AltOmniCombo || reason == &ActivationEvent::AltOmniRegular) {
        superchargeType = HitSource::ID_SUPERCHARGE_OMNI_HIT;
    } else if (reason == &ActivationEvent::TintCombo) {
        superchargeType = HitSource::ID_SUPERCHARGE_TINT_HIT;
    } else {
        superchargeType = HitSource::ID_MATCH;
    }
    field.listener().onChipSupercharged(this, delay, reason);
    // The carrier flag spans the whole supercharge, from before the begin hook until after the end
    // hook. The supercharged flag is shorter: it is set after the begin hook and cleared as the
    // hit starts.
    superchargeCarrier = true;
    onSuperchargeBegin(field);
    supercharged = true;
    field.queueChipEventAfter(this, SuperchargeHitID, delay);
    superchargeFlags = flags;
}

void Chip::superchargeHit(Field& field) {
    // Has to come first: while the flag is set isReactive is false, and willAcceptHit would refuse
    // the chip's own hit.
    supercharged = false;
    field.listener().onChipSuperchargeHitBegin(this);
    HitSource* hit = HitSource::Make(superchargeType, getColorMask(), makeTag(field, false),
                                     superchargeFlags, currentCell);
    field.doSingleHit(this, hit);
    // The hit source is made and released here, so doSingleHit must be finished with it when it
    // returns.
    hit->dispose();
    field.listener().onChipSuperchargeHitEnd();
    onSuperchargeEnds(field);
    superchargeCarrier = false;
    ownTag = 0;
}

int32_t Chip::makeTag(Field& field, bool reset) {
    // Zero means no tag yet. With ownTag 7, a call without reset returns 7 again, so related hits
    // share it; a call with reset replaces it with the field's next tag.
    if (!reset && ownTag != 0)
        return ownTag;
    ownTag = field.makeNextTag();
    return ownTag;
}

// Cell binding and falls

void Chip::putInto(Field& field, EngineCell& cell) {
    // Putting the chip where it already is does nothing. Since targetCell is set before
    // cell.putChip, a call that came back from there for the same cell would also end here.
    if (targetCell == &cell)
        return;
    check(targetCell == nullptr, "target cell must not be set");
    check(sourceCell == nullptr, "source cell must not be set");
    check(!fallingChange && !fallingEnd, "chip must not be falling to put");
    notifyCellChange(currentCell, &cell);
    if (currentCell)
        onLeaveCell(*currentCell);
    targetCell = &cell;
    currentCell = &cell;
    sourceCell = nullptr;
    // Covers taken along from an earlier cell land before onEnterCell, so the hook sees the cell
    // with them in place.
    dropCoversTo(field, cell);
    onEnterCell(cell);
    cell.putChip(field, this);
}

void Chip::extractFromCell(Field& field) {
    cancelFallEvents();
    // Must run while currentCell is still set. The covers then wait in own_covers until putInto or
    // a change of cell drops them.
    if (currentCell)
        takeCoversFrom(field, *currentCell);
    // The slots are emptied without asking who holds them, unlike in decay, so the chip must
    // really occupy the slots of the cells it points to.
    if (targetCell)
        targetCell->removeIncomingChip();
    if (sourceCell)
        sourceCell->removeOutgoingChip();
    if (currentCell)
        currentCell->removeCurrentChip();
    notifyCellChange(currentCell, nullptr);
    if (currentCell)
        onLeaveCell(*currentCell);
    sourceCell = targetCell = currentCell = nullptr;
}

void Chip::passPlaceTo(Chip& next) {
    check(!next.sourceCell && !next.targetCell && !next.currentCell, "chip must not be bound");
    check(!next.fallingChange && !next.fallingEnd, "chip must not be falling to put");
    // A resting chip has the same cell as target and current, so that cell is asked twice, the
    // second time with nothing left to replace.
    for (EngineCell* cell : {sourceCell, targetCell, currentCell}) {
        if (cell)
            cell->replaceInSlots(this, &next);
    }
    // Captures, covers and timers stay with this chip, so its captures hear that it now has no
    // cell.
    notifyCellChange(currentCell, nullptr);
    if (currentCell)
        onLeaveCell(*currentCell);
    next.sourceCell = sourceCell;
    next.targetCell = targetCell;
    next.currentCell = currentCell;
    next.velocityBegin = velocityBegin;
    next.velocityEnd = velocityEnd;
    next.changeCellTimestamp = changeCellTimestamp;
    next.fallBeginTimestamp = fallBeginTimestamp;
    next.fallEndTimestamp = fallEndTimestamp;
    if (EventChipFall* change = fallingChange.get()) {
        change->rebind(&next);
        next.fallingChange = change;
    }
    if (EventChipFall* end = fallingEnd.get()) {
        end->rebind(&next);
        next.fallingEnd = end;
    }
    // The handles are dropped without cancelling, since the events now belong to the other chip;
    // releasing this one can no longer stop the fall.
    fallingChange = nullptr;
    fallingEnd = nullptr;
    sourceCell = targetCell = currentCell = nullptr;
    if (next.currentCell)
        next.onEnterCell(*next.currentCell);
}

// Every fall starts here: its two events' queueing (the engine's inline add) and the pools'
// takes are made inline in this one body rather than called twice.
[[gnu::flatten]] void Chip::startFall(Field& field, EngineCell& target) {
    check(!fallingEnd && !fallingChange, "chip must not fall");
    check(sourceCell == nullptr, "chip must not have source cell");
    Match3Engine& engine = field.engine();
    const int32_t now = engine.timestamp();
    EngineCell* previous = targetCell;
    // Both cells' slot rules are checked before anything changes, so a fall that cannot start
    // leaves the chip in its cell and no event behind.
    check(target.incomingChip == nullptr, "incoming chip must not be set");
    // A resting chip sits in its cell's incoming slot and moves to the outgoing slot when it
    // starts to fall, so the first must be filled and the second free.
    if (previous) {
        check(previous->incomingChip != nullptr, "incoming chip must be set");
        check(previous->outgoingChip() == nullptr, "outgoing chip must not be set");
    }
    const bool previousActive = previous && previous->active;
    const bool targetActive = target.active;
    EventChipFall* end = EventChipFall::Make(EventChipFall::FinishFall, &target, this, previous);
    EventChipFall* change = EventChipFall::Make(EventChipFall::ChangeCell, &target, this, previous);

    // A new fall goes on at the speed the last one ended with, unless resetVelocity has zeroed it
    // in between.
    velocityBegin = velocityEnd;
    DragEqSample sample;
    engine.constants().ChipFallDragEq.sample(velocityBegin, sample);
    velocityEnd = sample.v;
    int32_t endTick = now + sample.t;
    int32_t changeTick = now + sample.half_t;
    // With no active cell at either end the fall takes no time. A chip without a previous cell
    // counts as coming from an inactive one.
    const bool instant = !previousActive && !targetActive;
    if (instant)
        endTick = changeTick = now;
    // The target is still being left by another chip, which this one must not overtake. Say the
    // own ticks are 106 and 112. From an active cell, a leader with 108 and 115 delays them to 108
    // and 115 and passes on its end speed, while one with 104 and 110 changes nothing. From an
    // inactive cell the leader's ticks and speed are copied in both cases.
    if (Chip* leader = target.outgoingChip()) {
        if (!previousActive) {
            changeTick = leader->changeCellTimestamp;
            endTick = leader->fallEndTimestamp;
            velocityEnd = leader->velocityEnd;
        } else {
            if (leader->changeCellTimestamp > changeTick)
                changeTick = leader->changeCellTimestamp;
            if (leader->fallEndTimestamp > endTick) {
                endTick = leader->fallEndTimestamp;
                velocityEnd = leader->velocityEnd;
            }
        }
    }
    if (instant)
        velocityEnd = 0;

    changeCellTimestamp = changeTick;
    targetCell = &target;
    target.setIncomingChip(this);
    fallBeginTimestamp = now;
    fallEndTimestamp = endTick;
    if (previous)
        previous->incomingChipBeginFall();
    sourceCell = previous;
    // This is the tick at which the fall will end, not the current one.
    target.lastMovedTimestamp = fallEndTimestamp;
    target.lastMovedType = EngineCell::LAST_MOVED_FALL;
    fallingChange = change;
    fallingEnd = end;
    engine.queueEvent(changeTick, change);
    engine.queueEvent(endTick, end);

    // From an inactive cell the chip leaves at once instead of at the change tick, taking its
    // attachable covers. With source and current empty, fallChangeCell skips the departure and
    // drops the covers into the target.
    if (previous && !previousActive) {
        previous->removeOutgoingChip();
        if (EngineCell* current = currentCell) {
            current->removeCurrentChip();
            takeCoversFrom(field, *current);
            onLeaveCell(*current);
        }
        sourceCell = nullptr;
        currentCell = nullptr;
    }
}

void Chip::fallChangeCell(Field& field) {
    check(static_cast<bool>(fallingChange), "should be falling (before change)");
    fallingChange = nullptr;
    if (sourceCell)
        sourceCell->departOutgoingChip();
    // Captures are told while currentCell is still the old cell; the hooks and the listener
    // follow.
    notifyCellChange(currentCell, targetCell);
    // Nearly every falling chip is plain: its hooks are asked through its final kind, so they
    // are direct calls (to the same overriders) that fold away when they do nothing.
    auto changeCell = [&](auto& self) {
        if (currentCell)
            self.onLeaveCell(*currentCell);
        // Most cells hold no cover: the test spares them the search for a frozen one.
        if (currentCell && targetCell && currentCell->covers.hasAny()) {
            // The frozen cover goes straight from cell to cell without passing through own_covers.
            if (Cover* frozen = currentCell->covers.find(CoverLayer::Frozen)) {
                currentCell->covers.extract(field, frozen);
                targetCell->putCover(field, frozen);
                field.listener().onCoverMovedWithChip(this, frozen, currentCell, targetCell);
            }
        }
        EngineCell* old = currentCell;
        // Set before the covers are dropped and before onEnterCell, so both see the chip in its
        // new cell.
        currentCell = targetCell;
        self.dropCoversTo(field, *targetCell);
        if (field.engine().reporting())
            field.engine().listener().onChipMoved(this, old, targetCell);
        self.onEnterCell(*currentCell);
    };
    // This holds for exactly NormalChip, not for kinds derived from it; those take the virtual
    // path.
    if (&typeid(*this) == &typeid(NormalChip))
        changeCell(static_cast<NormalChip&>(*this));
    else
        changeCell(*this);
    targetCell->arriveIncomingChip();
    // Few cells hold triggers: the test spares the others the call.
    if (targetCell->triggerNode)
        targetCell->notifyCellTriggers(field);
}

void Chip::fallFinish(Field& field) {
    check(static_cast<bool>(fallingEnd), "should be falling");
    // velocityEnd and fallEndTimestamp are kept on purpose. After a fall that ended at 112,
    // resetVelocityAt leaves the speed alone at 112 and zeroes it from 113 on.
    fallingEnd = nullptr;
    // The invalidations read no chip's source, so the chip forgets it first.
    EngineCell* source = sourceCell;
    sourceCell = nullptr;
    field.invalidateLanding(source, *targetCell);
    // The state a landing updates is the fall-away cell's alone.
    if (targetCell->type == &CellType::FallAway)
        targetCell->updateChipState(field);
}

void Chip::completeFall(Field& field) {
    // Chips may follow each other in a ring, so the walk to the foremost one stops after as many
    // steps as there are cells.
    const size_t bound = field.allCells().size();
    // Each pass changes the cell of one chip, the foremost still waiting. If A follows B and B
    // follows C, the passes run C, B, A, and the loop ends once A has changed.
    while (fallingChange) {
        Chip* first = this;
        for (size_t steps = 0; steps < bound; ++steps) {
            Chip* leader = first->targetCell ? first->targetCell->outgoingChip() : nullptr;
            if (!leader || leader == first || !leader->fallingChange)
                break;
            first = leader;
        }
        first->completeChangeCell(field);
    }
    if (EventChipFall* end = fallingEnd.get()) {
        fallFinish(field);
        // fallFinish has emptied the handle by now, so the event is cancelled through the local
        // pointer.
        end->cancel();
        if (field.engine().reporting())
            field.engine().listener().onChipFallEnds(this);
    }
}

void Chip::completeChangeCell(Field& field) {
    // Fetched first, because fallChangeCell empties the handle and the event must still leave the
    // queue.
    EventChipFall* change = fallingChange.get();
    fallChangeCell(field);
    change->cancel();
}

void Chip::startMoveFrameInplace(Field& field, int32_t time) {
    check(!fallingEnd && !fallingChange, "chip must not fall");
    check(sourceCell == nullptr, "chip must not have source cell");
    fallBeginTimestamp = field.engine().timestamp();
    fallEndTimestamp = fallBeginTimestamp + time;
    EventChipFall* end =
        EventChipFall::Make(EventChipFall::FinishMoveFrame, currentCell, this, currentCell);
    if (currentCell) {
        currentCell->lastMovedTimestamp = fallEndTimestamp;
        currentCell->lastMovedType = EngineCell::LAST_MOVED_SWAP;
    }
    // With fallingEnd alone set, the chip counts as falling, and so cannot match, while no slot or
    // cell pointer changes.
    fallingEnd = end;
    field.engine().queueEvent(fallEndTimestamp, end);
}

void Chip::moveFrameFinish(Field& field, EngineCell* cell) {
    check(static_cast<bool>(fallingEnd), "should be falling");
    fallingEnd = nullptr;
    // A chip already shown in the cell, as after an in-place move, needs no new binding.
    if (cell && currentCell != cell)
        cell->putChip(field, this);
    if (targetCell)
        field.invalidateCell(*targetCell);
}

void Chip::resetVelocity(Field& field) {
    resetVelocityAt(field.engine().timestamp());
}

// Covers that travel with the chip

void Chip::takeCoversFrom(Field& field, EngineCell& cell) {
    // The search starts again from the top after each extraction, since that changes the cell's
    // list. Covers A then B end up as B, A in own_covers, so dropCoversTo puts A back last.
    for (;;) {
        Cover* found = nullptr;
        for (Cover* c = cell.covers.top; c; c = c->next) {
            if (c->isAttachable()) {
                found = c;
                break;
            }
        }
        if (!found)
            return;
        cell.covers.extract(field, found);
        field.listener().onCoverMovedWithChip(this, found, &cell, nullptr);
        found->next = own_covers;
        own_covers = found;
    }
}

void Chip::dropCoversTo(Field& field, EngineCell& cell) {
    // Asked at every cell change, nearly always without a cover: that answer comes before the
    // registers of the loop are saved.
    if (!own_covers) [[likely]]
        return;
    while (Cover* cover = own_covers) {
        own_covers = cover->next;
        // The same link threads the cell's cover list, so the cover has to be free of the chip's
        // list before putCover.
        cover->next = nullptr;
        cell.putCover(field, cover);
        field.listener().onCoverMovedWithChip(this, cover, nullptr, &cell);
    }
}

void Chip::swapCovers(Chip& other) {
    // The whole lists change owner; neither a cell nor the listener is told.
    std::swap(own_covers, other.own_covers);
}

void Chip::add_cover(Cover* cover) {
    // The link is overwritten, so the cover must be in no other list. From here on the chip owns
    // it, and releaseChip disposes it if it is still carried.
    cover->next = own_covers;
    own_covers = cover;
}

}  // namespace match3
