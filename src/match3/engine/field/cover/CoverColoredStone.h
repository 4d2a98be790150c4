#pragma once
// A stone of one colour. Matches, swap matches and supercharge splashes take its layers only
// when they carry its colour (and only a match of its colour beside it hits it at all);
// every other hit takes a layer whatever its colour. Saved as "coloredstone".

#include <cstdint>
#include <string>

#include "match3/engine/field/cover/Cover.h"

namespace match3 {

class CoverColoredStone : public PooledCover<CoverColoredStone> {
public:
    static constexpr const char* ID = "coloredstone";

    static CoverColoredStone* Make(Field& field, EngineColor* color, int32_t level);
    // "level" and "color" (an engine colour index; one outside the colours raises
    // "invalid_stone_color").
    static CoverColoredStone* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    std::string getDescription() const override { return ID; }
    void save(kestrel::IStore& store) const override;

    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    bool isBlocker() const override { return !isDestroyed(); }
    bool canSeeThrough(Field&) const override { return false; }
    bool willRespondToNearMatch(Field& field, const EngineColor* color) const override;
    bool willRespondToSuperchargeSplash(Field&) const override { return true; }
    bool doesBlockGrass(Field&) const override { return true; }
    bool doesBlockGum(Field&) const override { return true; }
    int32_t getLevels(Field&) const override { return level + 1; }

    EngineColor* color = nullptr;
    int32_t level = 0;
};

}  // namespace match3
