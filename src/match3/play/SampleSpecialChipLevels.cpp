// The end-to-end levels of the special chips: diamonds falling to a fall-away bottom row,
// frogs, snails and a character on a road; water fish over rising liquids; a character fed by
// food along a road with a junction; special generators of every mode; chips falling into the
// start frame from cells above it.

#include <string>

#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Side.h"
#include "match3/level/Zone.h"
#include "match3/level/chip/Character.h"
#include "match3/level/chip/ChipCharacter.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipFood.h"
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

// Overwrites the settings of the level's own generator of this type, reached by reference, so a
// second call for the same type replaces the first. The mode is kept as a pointer and must outlive
// the level, which the shared SpecialGeneratorMode constants do. The chance is in hundredths of a
// percent: 3000 here is the 30 that the script in ScriptedSpecialGeneration passes for diamonds. A
// caller that gives no count leaves -1 in place.
void special(Level& level, const SpecialGeneratorType& type, const SpecialGeneratorMode& mode,
             int32_t max, int32_t percent, int32_t count = -1) {
    SpecialGenerator& generator = level.getSpecialGenerator(type);
    generator.mode = &mode;
    generator.max = max;
    generator.percent = percent;
    generator.count = count;
}

// The content is inline text naming what the snail carries, with commas between several items, as
// in "3, mine". The chip and its data go into the cell together as one template.
void snail(Level& level, int32_t row, int32_t column, const std::string& content) {
    level.field.cells.getCell(row, column)
        .setChip(
            ChipTemplate::Make(ChipSnail::Get(Color::Colorless),
                               ChipDataContainer::Make(ChipDataContainer::TYPE_INLINE, content)));
}

}  // namespace

// Rows count from 0 at the top, so the diamonds start in row 0 and have to travel the whole column
// to reach the fall-away cells of row 8. The targets equal what is placed: three diamonds, three
// frogs and two snails.
std::unique_ptr<Level> SampleLevels::SpecialChips() {
    auto level = board(9, 5, 30);
    for (int32_t c = 0; c < 9; ++c)
        level->field.cells.getCell(8, c).type = &CellType::FallAway;
    for (int32_t c : {1, 4, 7})
        chip(*level, 0, c, ChipRegistry::Diamond());
    // The frogs differ in colour and in their last argument, yet all three are needed for
    // "frog_any", whose target is 3.
    chip(*level, 4, 1, ChipFrog::Get(Color::Colorless, 0, 0));
    chip(*level, 4, 4, ChipFrog::Get(Color::Colorless, 0, 2));
    chip(*level, 4, 7, ChipFrog::Get(Color::Red, 0, 1));
    snail(*level, 2, 2, "bomb");
    snail(*level, 2, 6, "3, mine");
    // A road along row 6 with the character at its left end.
    chip(*level, 6, 0, Character::Bear().characterChip());
    // A road tile lists the sides on which it is open, and neighbours have to agree: this one
    // opens right onto column 1, columns 1 to 3 open both ways, and column 4 opens only left,
    // which ends the road.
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

// One liquid covers three rows, and the level in a cell is the height at which that cell goes
// under: row 8 at 0, row 7 at 2, row 6 at 4. Each getCell result must stay a reference, since a
// copy would leave the board dry.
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
        // Limits this generator to the time its cell is under liquid. Row 8 has level 0, the
        // lowest, so it is the first row to be fed from below.
        below->liquidOnly = true;
        level->field.generators.add(below);
    }
    // Columns 1, 3, 5 and 7 get rows 2, 1, 3 and 2 from 1 + c % 3, so all four fish start above
    // the highest liquid row, 6. The loop bounds therefore also fix the task's target of 4.
    for (int32_t c = 1; c < 9; c += 2)
        chip(*level, 1 + c % 3, c, ChipWaterFish::Get(Color::Colorless));
    task(*level, "waterfish", 4);
    return level;
}

// From column 0 the walk is five steps right to the junction and three down to row 7, eight in
// all. The food holds eight levels too, so the target of 7 is one below both; shortening the road
// or lowering a food chip uses up that margin.
std::unique_ptr<Level> SampleLevels::RoadWalk() {
    auto level = board(9, 5, 30);
    // The road runs right along row 4 to a junction at column 5, whose branch up is a dead end
    // and whose branch down leads on to row 7: reached from the left, the walk turns down.
    constexpr int32_t left = TileRoad::MASK_LEFT_BIT;
    constexpr int32_t right = TileRoad::MASK_RIGHT_BIT;
    constexpr int32_t top = TileRoad::MASK_TOP_BIT;
    constexpr int32_t bottom = TileRoad::MASK_BOTTOM_BIT;
    chip(*level, 4, 0, Character::Bear().characterChip());
    tile(*level, 4, 0, TileRegistry::Road(right, true));
    for (int32_t c = 1; c < 5; ++c)
        tile(*level, 4, c, TileRegistry::Road(left | right, true));
    // There is no right side here, so a walk coming from the left has only up and down to choose
    // from.
    tile(*level, 4, 5, TileRegistry::Road(left | top | bottom, true));
    tile(*level, 3, 5, TileRegistry::Road(bottom, true));
    for (int32_t r = 5; r < 7; ++r)
        tile(*level, r, 5, TileRegistry::Road(top | bottom, true));
    tile(*level, 7, 5, TileRegistry::Road(top, true));
    // Levels count from zero, so the four chips hold 3 + 2 + 1 + 2 = 8 levels.
    chip(*level, 1, 1, ChipRegistry::Food(2));
    chip(*level, 1, 7, ChipRegistry::Food(1));
    chip(*level, 6, 2, ChipRegistry::Food(0));
    chip(*level, 7, 7, ChipRegistry::Food(1));
    task(*level, "road_walk", 7);
    return level;
}

// The fall-away bottom row is what the spawned diamonds need for their task.
// ScriptedSpecialGeneration builds on this level, so a change to the board or the tasks here
// changes that one as well.
std::unique_ptr<Level> SampleLevels::SpecialGeneration() {
    auto level = board(9, 5, 30);
    for (int32_t c = 0; c < 9; ++c)
        level->field.cells.getCell(8, c).type = &CellType::FallAway;
    special(*level, SpecialGeneratorType::Diamonds, SpecialGeneratorMode::Spawn, 2, 3000, 4);
    special(*level, SpecialGeneratorType::GoldTile, SpecialGeneratorMode::Spawn, 3, 2500);
    special(*level, SpecialGeneratorType::Food_1, SpecialGeneratorMode::Generate, 2, 4000);
    special(*level, SpecialGeneratorType::Fish, SpecialGeneratorMode::Generate, 3, 5000);
    // 10000 is a chance of 100 percent. No task asks for stones, so the goals do not depend on
    // this generator.
    special(*level, SpecialGeneratorType::Stone, SpecialGeneratorMode::Spawn, 2, 10000);
    task(*level, "diamond", 3);
    task(*level, "gold_tile", 4);
    task(*level, "food", 2);
    return level;
}

std::unique_ptr<Level> SampleLevels::ScriptedSpecialGeneration() {
    // The script gives chances in whole percent, 40 for the 4000 used above. The order of the
    // first calls matters: enableOnly switches the other generators off, so food is enabled after
    // it. Repeat() arms the turn handler again; without it the handler would run once and never
    // see turn 8 or 16.
    static constexpr const char* Script =
        "diamonds = SpecialGen.new(SpecialGen.Diamond, SpecialGen.Spawn, 2, 30, 1, 4)\n"
        "food = SpecialGen.new(SpecialGen.Food, SpecialGen.Generate, 2, 40)\n"
        "local tiles = SpecialGen.new(SpecialGen.Tile, SpecialGen.Spawn, 3, 25)\n"
        "SpecialGen.enableOnly(diamonds)\n"
        "food:enabled(true)\n"
        "OnTurnStart(function()\n"
        "  local turn = Turn()\n"
        "  if turn == 8 then\n"
        "    tiles:enabled(true); food:percent(1, 3)\n"
        "    Print('tiles too', diamonds:count(), food:percent())\n"
        "  end\n"
        "  if turn == 16 then\n"
        "    SpecialGen.enableOnly(tiles)\n"
        "    Print('tiles only', diamonds:count(), food:percent())\n"
        "  end\n"
        "  Repeat()\n"
        "end)\n";
    auto level = SpecialGeneration();
    // Goes through every type, not just the five set by SpecialGeneration, so the generators the
    // script makes are the only ones left even if that level gains another.
    for (const SpecialGeneratorType* type : SpecialGeneratorType::All)
        level->removeSpecialGenerator(*type);
    ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "specialgen");
    chunk->copySource(Script);
    level->script.addChunk(chunk);
    return level;
}

// The zone's numbers are its first row and column and its last row and column, both ends included:
// rows 2 to 8 and columns 0 to 8, seven rows of nine cells.
std::unique_ptr<Level> SampleLevels::EntryFromOutside() {
    auto level = board(9, 5, 30);
    // The top two rows lie above the start frame: chips fall into it from there.
    level->appendZone(Zone::Make("Start", 2, 0, 8, 8));
    special(*level, SpecialGeneratorType::Fish, SpecialGeneratorMode::Generate, 2, 5000);
    task(*level, "red", 15);
    return level;
}

}  // namespace match3
