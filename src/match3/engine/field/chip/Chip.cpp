#include "match3/engine/field/chip/Chip.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/event/EventQueue.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"

namespace match3 {

const ChipEventID Chip::DecayID{"dispose"};
const ChipEventID Chip::SuperchargeHitID{"superchargeHit"};
const ChipEventID Chip::UnprotectID{"unprotect"};
const ChipEventID Chip::MatchUnlockID{"match-unlock"};

void Chip::initializeChip() {
    sourceCell = nullptr;
    targetCell = nullptr;
    currentCell = nullptr;
    fallingEnd = nullptr;
    protectionEndTimestamp = 0;
    matchLockEndTimestamp = 0;
    matchLockEndEvent.reset();
    decayTimestamp = 0;
    decaying.reset();
    supercharged = false;
    firstEvent = nullptr;
    decayField_ = nullptr;
}

void Chip::releaseChip() {
    while (EventChip* event = firstEvent)
        event->cancel();
    matchLockEndEvent.reset();
    decaying.reset();
    sourceCell = nullptr;
    targetCell = nullptr;
    currentCell = nullptr;
    fallingEnd = nullptr;
}

void Chip::putInto(Field& field, EngineCell& cell) {
    targetCell = &cell;
    currentCell = &cell;
    sourceCell = nullptr;
    cell.putChip(field, this);
}

void Chip::extractFromCell(Field&) {
    if (targetCell && targetCell->incomingChip == this)
        targetCell->removeIncomingChip();
    if (currentCell && currentCell->currentChip == this)
        currentCell->currentChip = nullptr;
    if (sourceCell && sourceCell->outgoingChip() == this)
        sourceCell->removeOutgoingChip();
    sourceCell = nullptr;
    targetCell = nullptr;
    currentCell = nullptr;
}

bool Chip::canReshuffle(bool) const {
    return false;
}

bool Chip::willRespondToNearMatch(const EngineColor*) const {
    return false;
}

bool Chip::willRespondToSuperchargeSplash(int32_t) const {
    return false;
}

bool Chip::willAcceptHit(Field&, const HitSource&) const {
    return !isDecaying();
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

void Chip::onTurnBegins(Field&) {}

void Chip::finalizeTurn(Field&) {}

void Chip::onPreMove(Field&) {}

void Chip::onPostFullscan(Field&) {}

void Chip::postTurn(Field&, PostTurnQueue&) {}

void Chip::valeSplash(Field&, PostTurnQueue&) {}

bool Chip::needValeSplash(Field&) const {
    return false;
}

void Chip::onLandsOnFallAwayCell(Field&) {}

void Chip::lockMatching(Field& field, int32_t time) {
    const int32_t end = field.engine().timestamp() + time;
    if (end <= matchLockEndTimestamp)
        return;
    matchLockEndTimestamp = end;
    if (EventChipTick* pending = matchLockEndEvent.get())
        pending->cancel();
    EventChipTick* event = EventChipTick::Make(this, MatchUnlockID, Event::LAYER_UNLOCK);
    matchLockEndEvent = event;
    field.engine().queueEvent(end, event);
}

void Chip::destroy(Field& field, int32_t decayTime, const ChipDestroyReason* reason) {
    if (isDecaying())
        return;
    decayTimestamp = field.engine().timestamp() + decayTime;
    decayField_ = &field;
    EventChipTick* event = EventChipTick::Make(this, DecayID, Event::LAYER_CHIP_TICK);
    decaying = event;
    field.engine().queueEvent(decayTimestamp, event);
    field.listener().onChipDestroyed(this, reason);
    onDestroy(field, decayTime);
}

void Chip::onDestroy(Field&, int32_t) {}

void Chip::decay(Field& field) {
    field.listener().onChipDecays(this);
    decaying.reset();
    extractFromCell(field);
    dispose();
}

void Chip::processTick(int32_t, Field& field, const ChipEventID& id) {
    if (&id == &DecayID) {
        decay(field);
    } else if (&id == &SuperchargeHitID) {
        supercharged = false;
    } else if (&id == &UnprotectID) {
        protectionEndTimestamp = 0;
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
    if (fallingEnd == event)
        fallingEnd = nullptr;
    if (matchLockEndEvent.get() == event) {
        matchLockEndEvent.reset();
        matchLockEndTimestamp = 0;
    } else if (decaying.get() == event) {
        if (decayField_)
            decay(*decayField_);
        else
            decaying.reset();
    } else if (auto* tick = dynamic_cast<EventChipTick*>(event)) {
        if (tick->id == &UnprotectID)
            protectionEndTimestamp = 0;
        else if (tick->id == &SuperchargeHitID)
            supercharged = false;
    }
}

bool Chip::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    hitQueue.resolveHitChipDestroy(this, hitSource);
    return true;
}

int32_t Chip::makeTag(Field& field, bool reset) {
    if (!reset && ownTag != 0)
        return ownTag;
    ownTag = field.makeNextTag();
    return ownTag;
}

}  // namespace match3
