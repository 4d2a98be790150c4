// The end-to-end levels of the special chips: diamonds falling to a fall-away bottom row,
// frogs, snails and a character on a road; water fish over rising liquids; special generators
// of every mode; chips falling into the start frame from cells above it.

#include <string>

#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/Side.h"
#include "match3/level/Zone.h"
#include "match3/level/chip/Character.h"
#include "match3/level/chip/ChipCharacter.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipFrog.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipSnail.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipWaterFish.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileRoad.h"
#include "match3/play/SampleLevelParts.h"
#include "match3/play/SampleLevels.h"

namespace match3 {

using namespace sample;

namespace {

void special(Level& level, const SpecialGeneratorType& type, const SpecialGeneratorMode& mode,
             int32_t max, int32_t percent, int32_t count = -1) {
    SpecialGenerator& generator = level.getSpecialGenerator(type);
    generator.mode = &mode;
    generator.max = max;
    generator.percent = percent;
    generator.count = count;
}

void snail(Level& level, int32_t row, int32_t column, const std::string& content) {
    level.field.cells.getCell(row, column)
        .setChip(
            ChipTemplate::Make(ChipSnail::Get(Color::Colorless),
                               ChipDataContainer::Make(ChipDataContainer::TYPE_INLINE, content)));
}

}  // namespace

std::unique_ptr<Level> SampleLevels::SpecialChips() {
    auto level = board(9, 5, 30);
    for (int32_t c = 0; c < 9; ++c)
        level->field.cells.getCell(8, c).type = &CellType::FallAway;
    for (int32_t c : {1, 4, 7})
        chip(*level, 0, c, ChipRegistry::Diamond());
    chip(*level, 4, 1, ChipFrog::Get(Color::Colorless, 0, 0));
    chip(*level, 4, 4, ChipFrog::Get(Color::Colorless, 0, 2));
    chip(*level, 4, 7, ChipFrog::Get(Color::Red, 0, 1));
    snail(*level, 2, 2, "bomb");
    snail(*level, 2, 6, "3, mine");
    // A road along row 6 with the character at its left end.
    chip(*level, 6, 0, Character::Bear().characterChip());
    tile(*level, 6, 0, TileRegistry::Road(TileRoad::MASK_RIGHT_BIT, true));
    for (int32_t c = 1; c < 4; ++c)
        tile(*level, 6, c,
             TileRegistry::Road(TileRoad::MASK_LEFT_BIT | TileRoad::MASK_RIGHT_BIT, true));
    tile(*level, 6, 4, TileRegistry::Road(TileRoad::MASK_LEFT_BIT, true));
    task(*level, "diamond", 3);
    task(*level, "frog_any", 3);
    task(*level, "snail", 2);
    return level;
}

std::unique_ptr<Level> SampleLevels::WaterFish() {
    auto level = board(9, 5, 30);
    for (int32_t c = 0; c < 9; ++c) {
        LiquidCell& bottom = level->field.liquid.getCell(8, c);
        bottom.type = 0;
        bottom.level = 0;
        LiquidCell& above = level->field.liquid.getCell(7, c);
        above.type = 0;
        above.level = 2;
        LiquidCell& top = level->field.liquid.getCell(6, c);
        top.type = 0;
        top.level = 4;
        // Inside the water chips rise, so the water is fed from below.
        Generator* below = Generator::Make(8, c, Side::Bottom);
        below->liquidOnly = true;
        level->field.generators.add(below);
    }
    for (int32_t c = 1; c < 9; c += 2)
        chip(*level, 1 + c % 3, c, ChipWaterFish::Get(Color::Colorless));
    task(*level, "waterfish", 4);
    return level;
}

std::unique_ptr<Level> SampleLevels::SpecialGeneration() {
    auto level = board(9, 5, 30);
    for (int32_t c = 0; c < 9; ++c)
        level->field.cells.getCell(8, c).type = &CellType::FallAway;
    special(*level, SpecialGeneratorType::Diamonds, SpecialGeneratorMode::Spawn, 2, 3000, 4);
    special(*level, SpecialGeneratorType::GoldTile, SpecialGeneratorMode::Spawn, 3, 2500);
    special(*level, SpecialGeneratorType::Food_1, SpecialGeneratorMode::Generate, 2, 4000);
    special(*level, SpecialGeneratorType::Fish, SpecialGeneratorMode::Generate, 3, 5000);
    special(*level, SpecialGeneratorType::Stone, SpecialGeneratorMode::Spawn, 2, 10000);
    task(*level, "diamond", 3);
    task(*level, "gold_tile", 4);
    task(*level, "food", 2);
    return level;
}

std::unique_ptr<Level> SampleLevels::EntryFromOutside() {
    auto level = board(9, 5, 30);
    // The top two rows lie above the start frame: chips fall into it from there.
    level->appendZone(Zone::Make("Start", 2, 0, 8, 8));
    special(*level, SpecialGeneratorType::Fish, SpecialGeneratorMode::Generate, 2, 5000);
    task(*level, "red", 15);
    return level;
}

}  // namespace match3
