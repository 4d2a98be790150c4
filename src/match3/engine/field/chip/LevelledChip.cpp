/*
 * Applies hits to layered obstacles as a fixed sequence whose steps the derived kinds fill in. An
 * accepted hit raises one goal event, then either takes a level or, when it is the last, locks the
 * cell and hands over to finishLastHit. refusesHits guards the whole sequence, so it has to turn
 * true after the last hit if the chip stays on the board for a while.
 */
#include "match3/engine/field/chip/LevelledChip.h"

#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

int32_t ReadChipLevel(kestrel::IRead& read, std::string_view chip, std::string_view key,
                      int32_t max) {
    // A missing key reads as 0. With max 1, the values 0 and 1 pass while -1 and 2 throw.
    const int32_t value = read.readInt(key, 0);
    if (value < 0 || value > max) {
        throw EngineExternalError("invalid_chip_level",
                                  "Chip '" + std::string(chip) + "' has " + std::string(key) + " " +
                                      std::to_string(value) + ", outside 0 to " +
                                      std::to_string(max));
    }
    return value;
}

void LevelledChip::initializeLevelled(Field& field, int32_t startLevel) {
    initialize(field);
    level = startLevel;
}

void LevelledChip::raiseLayer(Field& field) {
    field.goalWatcher().raiseChipEvent(GoalEventType::ChipLayerDestroyed, this);
    onLayerTaken(field);
}

void LevelledChip::takeRemainingLayers(Field& field) {
    for (int32_t i = 0; i < level; ++i)
        field.goalWatcher().raiseChipEvent(GoalEventType::ChipLayerDestroyed, this);
}

void LevelledChip::finishLastHit(HitQueue& hitQueue, HitSource& hitSource) {
    hitQueue.resolveHitChipDestroy(this, hitSource);
}

bool LevelledChip::applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) {
    if (refusesHits())
        return false;
    Field& field = hitQueue.field();
    raiseLayer(field);
    // A destroying hit at level 2 raises three events, one above and two in takeRemainingLayers,
    // which equals getLevels. A plain hit there raises one and leaves level 1. This branch does
    // not change level itself.
    if (level == 0 || hitSource.isDestroy()) {
        takeRemainingLayers(field);
        field.lockCell(cell, destroyTime(field.constants()));
        finishLastHit(hitQueue, hitSource);
    } else {
        // Lowered before the report, so the listener finds the new level on the chip.
        --level;
        reportLevelLost(field);
        hitQueue.resolveHitLevelDestroy(this, hitSource);
    }
    afterHit(hitQueue);
    return true;
}

void LevelledChip::save(kestrel::IStore& store) const {
    Chip::save(store);
    store.storeInt("level", level);
}

}  // namespace match3
