#pragma once
// What a chip looks like, as the views need it: its kind of picture, its colour, whether it
// carries a fish and its level. The factory reads it from an engine chip without changing
// the chip, or a caller gives it directly (a picture of a chip the engine does not hold).

#include <cstdint>

namespace match3 {

class Chip;
class Color;

struct ChipLook {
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
        // The kinds whose views come later: drawn with the fallback picture for now.
        Other,
    };

    // The look of the engine chip: its kind, its visual colour (none for a colourless
    // chip), its fish mark and, for eggs and cookies, its level.
    static ChipLook Of(const Chip& chip);

    Kind kind = Kind::Normal;
    const Color* color = nullptr;
    bool fishy = false;
    int32_t level = 0;
};

}  // namespace match3
