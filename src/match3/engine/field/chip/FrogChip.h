#pragma once
// The frog: a layered obstacle with a colour that never matches. A match of its colour next
// to it (or a supercharge splash carrying its colour) removes it whatever its level; any
// other hit takes one layer and protects it for FrogProtectionTime. It may be swapped.
// Pooled.

#include <cstdint>

#include "match3/engine/field/chip/Chip.h"

namespace match3 {

class FrogChip final : public Chip {
public:
    static FrogChip* Make(Field& field, int32_t trait, int32_t level);
    // "level" and "trait" (defaults 0) into Make; read sets the colour. EngineExternalError
    // "invalid_frog_level" for a level outside 0 to 4, so a snapshot cannot make the layer
    // count wrap.
    static FrogChip* Read(Field& field, kestrel::IRead& read);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<FrogChip>;
    }
    std::string getDescription() const override { return "frog"; }
    std::string getID() const override { return "frog"; }
    int32_t getLevels() const override { return level + 1; }
    bool isBadGuy() const override { return true; }
    bool canSwap() const override { return true; }
    bool willRespondToNearMatch(const EngineColor* matchColor) const override;
    bool willRespondToSuperchargeSplash(int32_t) const override { return true; }
    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    int32_t willAcceptChocolate() const override { return 0; }
    bool needsColor() const override { return color == nullptr; }
    bool willAcceptColor(const EngineColor* c) const override { return c != nullptr; }
    void colorize(const EngineColor* c) override { color = c; }
    // "color", "level", and "trait" only when not 0.
    void save(kestrel::IStore& store) const override;
    void read(Match3Engine& engine, kestrel::IRead& read) override;

    // The layers above the last one.
    int32_t level = 0;
    // The look variant, for the views.
    int32_t trait = 0;
    // Not a match colour: getColor stays none.
    const EngineColor* color = nullptr;
};

}  // namespace match3
