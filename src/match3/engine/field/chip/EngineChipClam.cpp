/*
 * The clam keeps two flags: open is what holds now, willOpen what holds once a queued toggle has
 * run. toggle flips willOpen at once and queues a timer, and processTick changes open when that
 * timer fires. Ordinary hits go by open, while missile hits go by willOpen or by the landing time
 * that onTargetedByMissile recorded.
 */
#include "match3/engine/field/chip/EngineChipClam.h"

#include <algorithm>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/ChipEventID.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

const ChipEventID EngineChipClam::LockID{"clamLock"};
const ChipEventID EngineChipClam::UnlockID{"clamUnlock"};

EngineChipClam* EngineChipClam::Make(Field& field, bool open) {
    EngineChipClam* chip = kestrel::FreeList<EngineChipClam>::Shared().Take();
    chip->open = open;
    // No toggle is pending on a new clam, so both flags start equal.
    chip->willOpen = open;
    chip->targetedByMissileAt = 0;
    chip->initialize(field);
    return chip;
}

EngineChipClam* EngineChipClam::Read(Field& field, kestrel::IRead& read) {
    return Make(field, read.readBoolean("open", false));
}

void EngineChipClam::dispose() {
    releaseChip();
    kestrel::FreeList<EngineChipClam>::Shared().Give(this);
}

bool EngineChipClam::willAcceptHit(Field& field, const HitSource& hitSource) const {
    if (!Chip::willAcceptHit(field, hitSource))
        return false;
    // Example: a missile due at tick 500 is aimed at a clam that then starts to close. willOpen is
    // false, yet missile hits pass up to tick 500 and are refused from 501.
    if (hitSource.sourceId == HitSource::ID_MISSILE)
        return willOpen || targetedByMissileAt >= field.engine().timestamp();
    return open;
}

void EngineChipClam::onSyncToField(Field& field) {
    Chip::onSyncToField(field);
    targetedByMissileAt = 0;
}

void EngineChipClam::processTick(int32_t timestamp, Field& field, const ChipEventID& id) {
    // Timer ids are told apart by address, so the two static objects themselves have to be passed
    // when queueing.
    if (&id == &LockID)
        open = false;
    else if (&id == &UnlockID)
        open = true;
    else
        Chip::processTick(timestamp, field, id);
}

void EngineChipClam::onTargetedByMissile(Field& field, int32_t hitTimestamp) {
    field.clamManager().delayToggleUntil(hitTimestamp +
                                         field.constants().ClamToggleDelayFromMissileHit);
    // With several missiles under way the latest landing time counts, so an earlier one cannot
    // shorten the wait.
    targetedByMissileAt = std::max(targetedByMissileAt, hitTimestamp);
}

void EngineChipClam::save(kestrel::IStore& store) const {
    Chip::save(store);
    store.storeBoolean("open", open);
}

void EngineChipClam::toggle(Field& field) {
    if (isDecaying())
        return;
    const int32_t now = field.engine().timestamp();
    if (open)
        field.queueChipEvent(this, LockID, now + field.constants().ClamLockTime);
    else
        field.queueChipEvent(this, UnlockID, now + field.constants().ClamUnlockTime);
    // open keeps its old value until the timer fires, so the listener below is given !open, the
    // state the clam is changing to.
    willOpen = !willOpen;
    field.listener().onChipClamToggle(this, !open);
}

}  // namespace match3
