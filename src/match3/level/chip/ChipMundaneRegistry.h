#pragma once
// Interns the six mundane chip kinds for one value of the fishy flag. There are two
// registries, ChipRegistry::Regulars() and ChipRegistry::Fishy(); the same id and colour
// give a distinct kind in each.

#include <array>

#include "match3/level/Color.h"

namespace match3 {

class ChipColored;
class ChipLine;
class ChipMundane;
class Direction;

class ChipMundaneRegistry {
public:
    explicit ChipMundaneRegistry(bool fishy);
    ChipMundaneRegistry(const ChipMundaneRegistry&) = delete;
    ChipMundaneRegistry& operator=(const ChipMundaneRegistry&) = delete;

    bool fishy() const { return fishy_; }
    const ChipMundane& Omni() const { return *omni_; }
    const ChipColored& Normal(const Color& color);
    const ChipColored& Mine(const Color& color);
    const ChipColored& Bomb(const Color& color);
    const ChipColored& Tint(const Color& color);
    // Horizontal uses the horizontal table, any other direction the vertical one.
    const ChipLine& Line(const Color& color, const Direction& direction);
    const ChipLine& LineHorizontal(const Color& color);
    const ChipLine& LineVertical(const Color& color);
    // This registry's kind with the same id, colour and direction; none for no chip or an id
    // that is not one of the six mundane ids.
    const ChipMundane* MutateFrom(const ChipMundane* chip);

private:
    using ColoredTable = std::array<const ChipColored*, Color::Count>;
    using LineTable = std::array<const ChipLine*, Color::Count>;
    const ChipColored& colored(ColoredTable& table, std::string_view id, const Color& color);
    const ChipLine& line(LineTable& table, const Color& color, const Direction& direction);

    bool fishy_;
    const ChipMundane* omni_;
    ColoredTable normal_{};
    ColoredTable mine_{};
    ColoredTable bomb_{};
    ColoredTable tint_{};
    LineTable lineHorizontal_{};
    LineTable lineVertical_{};
};

}  // namespace match3
