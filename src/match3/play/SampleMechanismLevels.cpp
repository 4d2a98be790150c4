// The end-to-end levels of the board mechanisms that work between turns: liquids and
// conveyor belts.

#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/Portal.h"
#include "match3/level/Side.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/tile/TileBelt.h"
#include "match3/play/SampleLevelParts.h"
#include "match3/play/SampleLevels.h"

namespace match3 {

using namespace sample;

namespace {

void liquid(Level& level, int32_t row, int32_t column, int32_t id, int32_t from) {
    LiquidCell& cell = level.field.liquid.getCell(row, column);
    cell.type = id;
    cell.level = from;
}

// A belt tile on the cell carrying from the side `from` toward `to` (0 right, 1 bottom,
// 2 left, 3 top).
void belt(Level& level, int32_t row, int32_t column, int32_t from, int32_t to) {
    tile(level, row, column, TileBelt::Get(from, to));
}

}  // namespace

std::unique_ptr<Level> SampleLevels::Liquids() {
    auto level = board(9, 5, 30);
    level->info.bubbles_override = true;
    for (int32_t c = 0; c < 9; ++c) {
        // Liquid 0 under the left five columns goes under at levels 0, 3 and 5; liquid 1 under
        // the right four at 0 and 2.
        const bool left = c < 5;
        liquid(*level, 8, c, left ? 0 : 1, 0);
        liquid(*level, 7, c, left ? 0 : 1, left ? 3 : 2);
        if (left)
            liquid(*level, 6, c, 0, 5);
        // Inside the water chips rise, so the water is fed from below.
        Generator* below = Generator::Make(8, c, Side::Bottom);
        below->liquidOnly = true;
        level->field.generators.add(below);
    }
    for (int32_t c = 1; c < 9; c += 2)
        chip(*level, 2 + c % 3, c, ChipRegistry::Fishy().Normal(Color::Colorless));
    task(*level, "red", 25);
    return level;
}

std::unique_ptr<Level> SampleLevels::Belts() {
    auto level = board(9, 5, 30);
    // A ring round rows 3 to 5, columns 2 to 6, turning clockwise.
    for (int32_t c = 2; c < 6; ++c) {
        belt(*level, 3, c, 2, 0);
        belt(*level, 5, c + 1, 0, 2);
    }
    belt(*level, 3, 6, 2, 1);
    belt(*level, 4, 6, 3, 1);
    belt(*level, 5, 2, 0, 3);
    belt(*level, 4, 2, 1, 3);
    // The bottom row carries to the right and back through a belt portal to its first cell.
    for (int32_t c = 0; c < 9; ++c)
        belt(*level, 8, c, 2, 0);
    level->field.portals.add(Portal::Make(Portal::TYPE_BELT, 8, 8, 8, 0, Side::Right, Side::Left));
    task(*level, "blue", 25);
    return level;
}

}  // namespace match3
