/*
 * Each hit either lowers the bird by one state and protects it, or, when it is awake or the hit
 * destroys, goes on to the base class as a final hit. shouldSleep carries the outcome across the
 * turn: onPreMove arms it on an active cell, a hit that only lowers the state clears it, and
 * wakeUp raises the state if it is still armed. So onPreMove has to run before the turn's hits and
 * wakeUp after them.
 */
#include "match3/engine/field/chip/EngineChipBird.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/LevelledChip.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

EngineChipBird* EngineChipBird::Make(Field& field, int32_t state) {
    EngineChipBird* chip = kestrel::FreeList<EngineChipBird>::Shared().Take();
    chip->initialize(field);
    chip->state = state;
    chip->shouldSleep = false;
    return chip;
}

EngineChipBird* EngineChipBird::Read(Field& field, kestrel::IRead& read) {
    return Make(field, ReadChipLevel(read, "bird", "state", STATE_SLEEPY));
}

void EngineChipBird::dispose() {
    releaseChip();
    kestrel::FreeList<EngineChipBird>::Shared().Give(this);
}

void EngineChipBird::onPreMove(Field& field) {
    Chip::onPreMove(field);
    shouldSleep = currentCell && currentCell->active;
}

bool EngineChipBird::applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) {
    if (isDecaying())
        return false;
    Field& field = hitQueue.field();
    if (state == STATE_AWAKE || hitSource.isDestroy()) {
        // At state 0 there is nothing left to lower, so the cell is locked for the destroy time
        // before the base class takes the hit.
        field.lockCell(cell, field.constants().BirdDestroyTime);
        return Chip::applyHit(hitQueue, cell, hitSource);
    }
    --state;
    shouldSleep = false;
    setProtection(field, field.engine().timestamp() + field.constants().BirdProtectionTime);
    field.listener().onChipBirdLevelDestroy(this);
    return true;
}

void EngineChipBird::save(kestrel::IStore& store) const {
    Chip::save(store);
    store.storeInt("state", state);
}

void EngineChipBird::wakeUp(Field& field) {
    // Despite the name, this raises state from 0 to 1. A bird already at 1 is skipped, which keeps
    // state within its two values.
    if (!shouldSleep || state == STATE_SLEEPY)
        return;
    ++state;
    field.listener().onChipBirdLevelRestored(this);
}

}  // namespace match3
