/*
 * Makes each coloured or line kind on first request and then returns the same object from a table
 * indexed by colour. The public methods choose the table and id, and the two private helpers fill
 * the slot. MutateFrom goes through them again to find this registry's counterpart of a kind from
 * either registry.
 */
#include "match3/level/chip/ChipMundaneRegistry.h"

#include "match3/level/Direction.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipID.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundane.h"

namespace match3 {

// Kinds are never freed: they live for the whole process, like the registries.
ChipMundaneRegistry::ChipMundaneRegistry(bool fishy)
    : fishy_(fishy), omni_(new ChipMundane(ChipID::ID_OMNI, fishy)) {}

const ChipColored& ChipMundaneRegistry::colored(ColoredTable& table, std::string_view id,
                                                const Color& color) {
    // A reference to the slot, so that the new kind is kept in the table. The colour's index must
    // lie in 0 to Color::Count - 1.
    const ChipColored*& slot = table[static_cast<size_t>(color.get_index())];
    if (!slot)
        slot = new ChipColored(id, fishy_, color);
    return *slot;
}

// The direction is used only when the slot is empty, so a table must be passed the same direction
// on each call.
const ChipLine& ChipMundaneRegistry::line(LineTable& table, const Color& color,
                                          const Direction& direction) {
    const ChipLine*& slot = table[static_cast<size_t>(color.get_index())];
    if (!slot)
        slot = new ChipLine(fishy_, color, direction);
    return *slot;
}

const ChipColored& ChipMundaneRegistry::Normal(const Color& color) {
    return colored(normal_, ChipID::ID_NORMAL, color);
}
const ChipColored& ChipMundaneRegistry::Mine(const Color& color) {
    return colored(mine_, ChipID::ID_MINE, color);
}
const ChipColored& ChipMundaneRegistry::Bomb(const Color& color) {
    return colored(bomb_, ChipID::ID_BOMB, color);
}
const ChipColored& ChipMundaneRegistry::Tint(const Color& color) {
    return colored(tint_, ChipID::ID_TINT, color);
}

const ChipLine& ChipMundaneRegistry::Line(const Color& color, const Direction& direction) {
    return &direction == &Direction::Horizontal ? LineHorizontal(color) : LineVertical(color);
}
const ChipLine& ChipMundaneRegistry::LineHorizontal(const Color& color) {
    return line(lineHorizontal_, color, Direction::Horizontal);
}
const ChipLine& ChipMundaneRegistry::LineVertical(const Color& color) {
    return line(lineVertical_, color, Direction::Vertical);
}

const ChipMundane* ChipMundaneRegistry::MutateFrom(const ChipMundane* chip) {
    if (!chip)
        return nullptr;
    const std::string& id = chip->id();
    // Omni has no colour, so it is settled before the casts.
    if (id == ChipID::ID_OMNI)
        return omni_;
    // Lines come before the coloured test: a ChipLine is also a ChipColored, but its id "line"
    // matches none of the id tests below and would end in null.
    if (const auto* lineChip = dynamic_cast<const ChipLine*>(chip))
        return &Line(lineChip->color(), lineChip->direction());
    const auto* colored = dynamic_cast<const ChipColored*>(chip);
    if (!colored)
        return nullptr;
    if (id == ChipID::ID_NORMAL)
        return &Normal(colored->color());
    if (id == ChipID::ID_MINE)
        return &Mine(colored->color());
    if (id == ChipID::ID_BOMB)
        return &Bomb(colored->color());
    if (id == ChipID::ID_TINT)
        return &Tint(colored->color());
    return nullptr;
}

}  // namespace match3
