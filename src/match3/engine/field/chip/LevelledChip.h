#pragma once
// The base of the obstacles that sit in the chip slot, never match, swap like plain chips and
// are worn down by hits, one level a hit (coins, wafers, cookies, grass balls, food). Every
// removed level, and every level a destroying hit still finds, is one ChipLayerDestroyed goal
// event. What the last hit does is each kind's own.

#include <cstdint>
#include <string_view>

#include "match3/engine/field/chip/Chip.h"

namespace match3 {

class EngineConstants;

// A snapshot's level key of an obstacle chip, refused with EngineExternalError
// "invalid_chip_level" naming the chip, the key and the range when outside 0 to max.
int32_t ReadChipLevel(kestrel::IRead& read, std::string_view chip, std::string_view key,
                      int32_t max);

class LevelledChip : public Chip {
public:
    int32_t getLevels() const override { return level + 1; }
    bool isBadGuy() const override { return true; }
    bool canSwap() const override { return true; }
    bool isCoveringFossil(Field&) const override { return true; }
    bool willRespondToNearMatch(const EngineColor*) const override { return true; }
    bool willRespondToSuperchargeSplash(int32_t) const override { return true; }
    int32_t getSpecialGenPriority(const SpecialGeneratorType&) const override { return 1; }
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    // "level".
    void save(kestrel::IStore& store) const override;

    // The levels left beyond the last one; 0: the next accepted hit is the last.
    int32_t level = 0;

protected:
    void initializeLevelled(Field& field, int32_t startLevel);
    // Whether hits find the chip unable to take them (decaying, for most kinds).
    virtual bool refusesHits() const { return isDecaying(); }
    // The time the chip's cell stays locked after the last hit.
    virtual int32_t destroyTime(const EngineConstants& constants) const = 0;
    // The listener's report of one lost level.
    virtual void reportLevelLost(Field& field) = 0;
    // One layer of the chip was taken (its goal event is raised already).
    virtual void onLayerTaken(Field&) {}
    // The layers a destroying last hit still finds beyond the one it took.
    virtual void takeRemainingLayers(Field& field);
    // What the last hit does once the cell is locked; destroyed by the hit unless the kind
    // says otherwise.
    virtual void finishLastHit(HitQueue& hitQueue, HitSource& hitSource);
    // After the hit had its effect.
    virtual void afterHit(HitQueue&) {}

    void raiseLayer(Field& field);
};

}  // namespace match3
