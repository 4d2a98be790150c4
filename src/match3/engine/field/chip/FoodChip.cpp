/*
 * The levelled base class runs the hit, and the overrides here add feeding and consumption.
 * applyHit finds the character and keeps it in fed_ for the length of the base call, so that
 * onLayerTaken can feed it. afterHit records the tick, which preHit compares to decide whether a
 * decaying food still consumes hits.
 */
#include "match3/engine/field/chip/FoodChip.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "serialize/IRead.h"
#include "utils/FreeList.h"

namespace match3 {

FoodChip* FoodChip::Make(Field& field, int32_t level) {
    FoodChip* chip = kestrel::FreeList<FoodChip>::Shared().Take();
    chip->initializeLevelled(field, level);
    chip->disarmTick = 0;
    chip->fed_ = nullptr;
    return chip;
}

FoodChip* FoodChip::Read(Field& field, kestrel::IRead& read) {
    return Make(field, ReadChipLevel(read, "food", "level", 2));
}

void FoodChip::dispose() {
    releaseChip();
    kestrel::FreeList<FoodChip>::Shared().Give(this);
}

void FoodChip::preHit(HitQueue& hitQueue, EngineCell&, HitSource&) {
    // Example: the last hit lands at tick 300 and the food starts to decay. Another hit at tick
    // 300 is still consumed, while one at 301 is not.
    if (!isDecaying() || disarmTick == hitQueue.field().engine().timestamp())
        hitQueue.resolveHitConsume();
}

bool FoodChip::applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) {
    fed_ = hitQueue.field().findActiveCharacter(nullptr);
    const bool taken = LevelledChip::applyHit(hitQueue, cell, hitSource);
    // Cleared so that no pointer to the character outlives the hit.
    fed_ = nullptr;
    return taken;
}

void FoodChip::onLayerTaken(Field& field) {
    if (fed_)
        fed_->feed(field, this);
}

int32_t FoodChip::destroyTime(const EngineConstants& constants) const {
    return constants.FoodDecayTime;
}

void FoodChip::reportLevelLost(Field& field) {
    field.listener().onChipFoodLevelDestroy(this);
}

void FoodChip::takeRemainingLayers(Field& field) {
    // Unlike the other kinds, the levels go one by one, each with its layer.
    while (level > 0) {
        // The level is lowered before its layer is raised: from level 2, the two calls see levels
        // 1 and 0.
        --level;
        raiseLayer(field);
    }
}

void FoodChip::afterHit(HitQueue& hitQueue) {
    hitQueue.resolveHitConsume();
    disarmTick = hitQueue.field().engine().timestamp();
}

}  // namespace match3
