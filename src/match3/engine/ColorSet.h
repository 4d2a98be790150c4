#pragma once
// The engine's eight colour slots with their visual colours, the level's colour generator and
// one ad hoc generator reused for cells with their own colour weights. Snapshots keep the set
// in the object "colors".

#include <array>
#include <cstdint>
#include <memory>

#include "match3/engine/ColorGenerator.h"
#include "match3/engine/EngineColor.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class CellColorWeight;
class Color;
class EngineRNG;
class LevelColors;

class ColorSet {
public:
    ColorSet();
    ColorSet(const ColorSet&) = delete;
    ColorSet& operator=(const ColorSet&) = delete;

    void initialize(const LevelColors& levelColors) { generation.initFromLevelColors(levelColors); }
    // Slots 0 .. 5 show their editor colours, slot 6 super; then, with seed > 1 and no lock,
    // slot i is swapped with slot nextInt(6) for i = 0 .. 5 (six draws). The magic colour is
    // the lowest slot showing purple.
    void shuffleVisual(bool lockVisual, int32_t seed, EngineRNG& rng);

    // Slot i, or none outside 0 .. 7 (indices read from snapshots).
    EngineColor* atIndex(int32_t i);
    // Exact colour id k: slot k - 1; super: slot 6; colorless: none.
    EngineColor* translate(const Color& color);
    EngineColor* getSuperColor() { return colors_[EngineColor::SuperIndex].get(); }
    EngineColor* getMagicColor() { return magic_; }

    // The ad hoc generator set up from a cell's weights; valid until the next call.
    ColorGenerator& makeAdhocGeneration(const CellColorWeight& colorWeight);
    void reset() { generation.reset(); }

    // A list "colors" of {"visual": id} for the slots that have a visual colour, in slot
    // order, then the object "generator".
    void save(kestrel::IStore& store) const;
    // Raises EngineExternalError "no_colors_list" without the list, "too_many_colors" for a
    // ninth element; an unknown "visual" id shows none.
    void read(kestrel::IRead& reader);

    ColorGenerator generation;

private:
    void updateMagicColor();

    std::array<std::unique_ptr<EngineColor>, EngineColor::Count> colors_;
    ColorGenerator adhoc_;
    EngineColor* magic_ = nullptr;
};

}  // namespace match3
