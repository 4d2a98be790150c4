#pragma once
// What a chip looks like, as the views need it: its kind of picture, its colour, whether it
// carries a fish, its level and the kind's own parameters (type, trait, state, open flag).
// The factory reads it from an engine chip without changing the chip, or a caller gives it
// directly (a picture of a chip the engine does not hold, a chip shown in a new colour).
// Every value may come from a level file: the views never read past their picture lists.

#include <cstdint>
#include <string>

namespace match3 {

class Chip;
class Color;

struct ChipLook {
    // One kind per engine chip class the views tell apart; no class derives from another.
    enum class Kind {
        Normal,
        Bomb,
        LineHorizontal,
        LineVertical,
        Mine,
        Omni,
        Tint,
        Egg,
        Cookie,
        // A chip class outside the views' table: refused with its description.
        Other,
        Diamond,
        Character,
        Frog,
        Wafer,
        Snail,
        WaterFish,
        Clam,
        GrassBall,
        AltMine,
        AltLineHorizontal,
        AltLineVertical,
        AltBomb,
        AltOmni,
        Coin,
        Magic,
        // Their chip objects make their own views.
        Food,
        Bird,
    };

    // The look of the engine chip: its kind, its visual colour (none for a colourless
    // chip), its fish mark, its level and parameters, and its description.
    static ChipLook Of(const Chip& chip);

    Kind kind = Kind::Normal;
    const Color* color = nullptr;
    bool fishy = false;
    int32_t level = 0;
    // Grass balls and alternate bonuses: their type; frogs: their trait; birds: their state.
    int32_t type = 0;
    int32_t trait = 0;
    int32_t state = 0;
    bool open = false;
    // The engine chip's description, named when the views have no kind for it.
    std::string description{};
};

}  // namespace match3
