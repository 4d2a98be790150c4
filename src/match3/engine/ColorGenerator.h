#pragma once
// Weighted draws of colour slots without replacement: begin picks the candidates, each
// takeNext draws one of the remaining ones by weight (exactly one engine draw per slot it
// returns) and removes it.

#include <array>
#include <cstdint>

#include "match3/engine/EngineColor.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class CellColorWeight;
class ColorSet;
class EngineRNG;
class LevelColors;

class ColorGenerator {
public:
    // Draws slots of this colour set.
    explicit ColorGenerator(ColorSet& colors) : colors_(colors) {}

    // All weights 0, no candidates.
    void reset();
    // Weight 1 for every slot whose level colour the level uses (colorless has no slot).
    void initFromLevelColors(const LevelColors& levelColors);
    // Each slot's weight from the cell weights at its level colour's position.
    void initFromCell(const CellColorWeight& colorWeight);

    void clear();
    void addWeight(int32_t index, int32_t weight);
    int32_t getWeight(const EngineColor& color) const;

    // Candidates: the slots, ascending, whose bit is in mask and whose weight is above 0.
    void begin(int32_t mask = EngineColor::AllMask);
    // None when the remaining weight is 0; otherwise one draw of nextInt(remaining weight).
    EngineColor* takeNext(EngineRNG& rng);
    // The first candidate, without a draw; none when nothing is left.
    EngineColor* takeFirst();

    // A list "weights" of 8 objects {"w"}, one per slot.
    void store(kestrel::IStore& store) const;
    // When "weights" is present: all weights 0, then element k's "w" (default 0) for slot k;
    // elements past the eighth are ignored.
    void read(kestrel::IRead& reader);

private:
    EngineColor* take(int32_t position);

    ColorSet& colors_;
    std::array<int32_t, EngineColor::Count> weights_{};
    std::array<int32_t, EngineColor::Count> candidates_{};
    int32_t candidateCount_ = 0;
    // The weights still in the draw, summed in 64 bits; level weights are bounded so that it
    // stays a 32-bit draw bound.
    int64_t remaining_ = 0;
};

}  // namespace match3
