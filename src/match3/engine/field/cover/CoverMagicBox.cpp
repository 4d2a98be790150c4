/*
 * Counts the hits on a magic box and turns them into shots at plain chips. applyHit feeds countHit
 * one hit at a time; when the count is full, volley calls shoot, which picks a random target,
 * takes a chip from the shared pool and adds a trigger that arrives later. While the field's
 * ultimate lock holds, finishing hits are stored in extraHits_ and one queued tick replays them
 * through countHit. Boxes register with the manager as they enter play, and until setActive
 * switches a box on it accepts no hits.
 */
#include "match3/engine/field/cover/CoverMagicBox.h"

#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/supply/MagicBoxManager.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/trigger/MagicBoxTrigger.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

const CoverEventID CoverMagicBox::DelayedHitID{"delayed_hit"};

CoverMagicBox* CoverMagicBox::Make(Field& field, int32_t level) {
    CoverMagicBox* box = Take();
    box->initializeCover(field);
    box->chips = level < 0 ? 0 : level;
    box->hitCount = 0;
    box->active = false;
    return box;
}

CoverMagicBox* CoverMagicBox::Read(Field& field, kestrel::IRead& archive) {
    return Make(field, archive.readInt("chips", 0));
}

void CoverMagicBox::read(Match3Engine& engine, kestrel::IRead& archive) {
    Cover::read(engine, archive);
    hitCount = archive.readInt("hits", 0);
}

void CoverMagicBox::dispose() {
    // Set directly and not through setActive, so the listener is not told about a box that is
    // being disposed of.
    active = false;
    extraHits_ = 0;
    Cover::dispose();
    giveBack();
}

int32_t CoverMagicBox::getLayer() const {
    return CoverLayer::MagicBox;
}

void CoverMagicBox::save(kestrel::IStore& store) const {
    store.storeInt("chips", chips);
    store.storeInt("hits", hitCount);
}

void CoverMagicBox::onSyncToField(Field& field) {
    Cover::onSyncToField(field);
    extraHits_ = 0;
}

void CoverMagicBox::onBecomesActive(Field& field) {
    field.magicBoxManager().registerBox(this);
}

void CoverMagicBox::onBecomesInactive(Field& field) {
    field.magicBoxManager().unregisterBox(this);
}

void CoverMagicBox::setActive(Field& field, bool value) {
    // Equal values return early, so the listener hears only of real changes.
    if (value == active)
        return;
    active = value;
    if (!active)
        hitCount = 0;
    field.listener().onMagicBoxActiveStateChanges(this, value);
}

bool CoverMagicBox::willAcceptHit(Field& field, const HitSource& hitSource) const {
    return active && Cover::willAcceptHit(field, hitSource);
}

bool CoverMagicBox::applyHit(HitQueue& hitQueue, EngineCell&, HitSource& hitSource) {
    Field& field = hitQueue.field();
    if (!active || isProtectedAt(field.engine().timestamp(), hitSource) ||
        (hitSource.flags & HitSource::FLAG_DRILL_SECOND))
        return false;
    // A destroying hit counts as three: from hitCount 1 it goes to 2, fires a volley and ends at
    // 1. The pool is asked before each step because a volley may empty it, and the remaining hits
    // are then dropped.
    const int32_t hits = hitSource.isDestroy() ? 3 : 1;
    for (int32_t i = 0; i < hits && field.magicBoxManager().hasChip(); ++i)
        countHit(field);
    return true;
}

void CoverMagicBox::countHit(Field& field) {
    if (hitCount < HitsToActivate - 1) {
        ++hitCount;
        field.listener().onMagicBoxIncreaseHitCount(this);
        return;
    }
    // The third hit gets here with hitCount at 2, where it stays while hits are held. Once one is
    // held, later ones queue behind it even if the lock has ended, and only the first queues the
    // tick.
    if (extraHits_ > 0 || field.isUltimateLocked()) {
        field.listener().onMagicBoxIncreaseHitCount(this);
        if (++extraHits_ == 1)
            queueTick(field, field.engine().timestamp() + field.adjustUltimateExplodeTime(0),
                      DelayedHitID);
        return;
    }
    hitCount = 0;
    volley(field);
}

void CoverMagicBox::processTick(int32_t, Field& field, const CoverEventID& id) {
    if (&id != &DelayedHitID)
        return;
    const int32_t held = extraHits_;
    // Zeroed before the replay, or countHit would see held hits and store each one again. With
    // hitCount 2 and two held, the first fires a volley and the second leaves hitCount at 1; if
    // the lock still holds, both wait for a new tick.
    extraHits_ = 0;
    for (int32_t i = 0; i < held; ++i)
        countHit(field);
}

void CoverMagicBox::volley(Field& field) {
    IMatch3EngineListener& listener = field.listener();
    listener.onMagicBoxTriggerBegin(this);
    // Each shot searches the board afresh and may find no target or no chip, so a volley can have
    // fewer than three shots or none; the end call follows regardless.
    for (int32_t i = 0; i < ChipsToSpawn; ++i)
        shoot(field);
    listener.onMagicBoxTriggerEnd(this);
}

void CoverMagicBox::shoot(Field& field) {
    static std::vector<EngineCell*> candidates;
    candidates.clear();
    for (EngineCell* at : field.activeCells) {
        if (at->isBlocked(field) || at->isLocked() || at->covers.hasAny())
            continue;
        const auto* plain = dynamic_cast<const NormalChip*>(at->incomingChip);
        if (plain && !plain->fishy)
            candidates.push_back(at);
    }
    if (candidates.empty() || !cell)
        return;
    // Drawn before the pool is asked, so the random sequence advances even when no chip is left.
    const int32_t pick = field.engine().rng().nextInt(static_cast<int32_t>(candidates.size()));
    EngineCell* target = candidates[static_cast<size_t>(pick)];
    candidates.clear();
    if (field.magicBoxManager().takeChip(target) == 0)
        return;
    int32_t arrival = field.engine().timestamp() + field.constants().MagicBoxFlightTime;
    Chip* incoming = target->incomingChip;
    // The shot must not arrive before its target has landed. At time 100 with a flight time of
    // 500, a fall ending at 650 moves the arrival from 600 to 650, while one ending at 580 leaves
    // it at 600.
    if (incoming->isFalling() && incoming->fallEndTimestamp > arrival)
        arrival = incoming->fallEndTimestamp;
    MagicBoxTrigger* shot = MagicBoxTrigger::Make(cell, target, arrival);
    field.listener().onMagicBoxSpawnsTrigger(this, shot);
    field.addTrigger(shot);
}

}  // namespace match3
