/*
 * Turns accepted hits into feeds for a bank and leaves only on request. applyHit looks up the
 * target bank and passes it this chest, while destroyAfter queues the DoDestroyID tick on which
 * processTick destroys the cover.
 */
#include "match3/engine/field/cover/CoverChest.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

const CoverEventID CoverChest::DoDestroyID{"do-destroy"};

CoverChest* CoverChest::Make(Field& field) {
    CoverChest* chest = Take();
    chest->initializeCover(field);
    return chest;
}

void CoverChest::dispose() {
    Cover::dispose();
    giveBack();
}

int32_t CoverChest::getLayer() const {
    return CoverLayer::Chest;
}

void CoverChest::onSyncToField(Field& field) {
    Cover::onSyncToField(field);
    removing = false;
}

bool CoverChest::applyHit(HitQueue& hitQueue, EngineCell& hitCell, HitSource& hitSource) {
    Field& field = hitQueue.field();
    if (isDestroyed() || isProtectedAt(field.engine().timestamp(), hitSource))
        return false;
    // The listener hears of the hit before the bank is looked up, so also when no bank is found
    // and the hit is refused.
    field.listener().onCoverChestHit(this);
    auto* bank = dynamic_cast<CoverBank*>(field.findTargetBank(cell ? *cell : hitCell));
    if (!bank)
        return false;
    bank->feed(field, *this);
    return true;
}

void CoverChest::destroyAfter(Field& field, int32_t delay) {
    // The first call wins: after a delay of 5, a later call with 2 changes nothing. onSyncToField
    // clears the flag, so removal can be scheduled anew.
    if (removing)
        return;
    removing = true;
    queueTick(field, field.engine().timestamp() + delay, DoDestroyID);
}

void CoverChest::processTick(int32_t timestamp, Field& field, const CoverEventID& id) {
    if (&id == &DoDestroyID)
        destroy(field, field.constants().BankDestroyTime);
    else
        Cover::processTick(timestamp, field, id);
}

}  // namespace match3
