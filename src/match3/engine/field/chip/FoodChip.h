#pragma once
// The food chip: up to three levels; every hit that reaches it is consumed (so an arrow other
// than a drill stops at it), also a hit it refuses and, during the tick of its last hit, every
// further one. Its last hit takes the levels still left one by one and destroys it. Every
// layer taken feeds the board's character one portion, right after the layer's goal event.
// Pooled.

#include "match3/engine/field/chip/LevelledChip.h"

namespace match3 {

class CharacterChip;

class FoodChip final : public LevelledChip {
public:
    static FoodChip* Make(Field& field, int32_t level);
    // "level" (default 0); EngineExternalError "invalid_chip_level" outside its levels.
    static FoodChip* Read(Field& field, kestrel::IRead& read);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<FoodChip>;
    }
    std::string getDescription() const override { return "food"; }
    std::string getID() const override { return "food"; }
    bool isFood() const override { return true; }
    bool willDisarmArrow(Field&) const override { return true; }
    void preHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    // The character the hit feeds is looked up once, before the first layer goes.
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;

    // The engine tick of the last hit the chip took; 0 when made.
    int32_t disarmTick = 0;

protected:
    int32_t destroyTime(const EngineConstants& constants) const override;
    void reportLevelLost(Field& field) override;
    void onLayerTaken(Field& field) override;
    void takeRemainingLayers(Field& field) override;
    void afterHit(HitQueue& hitQueue) override;

private:
    // The first character in the active cells while a hit is applied; none otherwise.
    CharacterChip* fed_ = nullptr;
};

}  // namespace match3
