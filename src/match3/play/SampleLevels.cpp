/*
 * Builds sample levels in code and lists them under file names. A builder takes a board from the
 * shared helpers, puts its chips, covers, tiles or plates onto it, adds the tasks and returns the
 * level to the caller. Many goals equal the number of pieces placed, so a change to a loop's range
 * often needs the task count below it changed as well. The list at the end holds functions rather
 * than levels, some of them defined in sibling sources; nothing is built until an entry's function
 * is called.
 */
#include "match3/play/SampleLevels.h"
#include "match3/play/SampleLevelParts.h"

#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelTask.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/Side.h"
#include "match3/level/Zone.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundane.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverDataMagicBox.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeBlooplet.h"
#include "match3/level/cover/CoverTypeBookshelf.h"
#include "match3/level/cover/CoverTypeBoomberry.h"
#include "match3/level/cover/CoverTypeBush.h"
#include "match3/level/cover/CoverTypeCage.h"
#include "match3/level/cover/CoverTypeDrill.h"
#include "match3/level/cover/CoverTypeDucks.h"
#include "match3/level/cover/CoverTypeIceCream.h"
#include "match3/level/cover/CoverTypeJewel.h"
#include "match3/level/cover/CoverTypeJewelSmall.h"
#include "match3/level/cover/CoverTypeMagnet.h"
#include "match3/level/cover/CoverTypeSausage.h"
#include "match3/level/cover/CoverTypeSimple.h"
#include "match3/level/cover/CoverTypeTrack.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/tile/TileGrass.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"

namespace match3 {

using namespace sample;

// Bonuses starts from the same board, the same four chips in the same cells and the same red task,
// then adds more; a change here does not carry over to it.
std::unique_ptr<Level> SampleLevels::Demo() {
    auto level = board(9, 5, 25);
    ChipMundaneRegistry& regulars = ChipRegistry::Regulars();
    chip(*level, 2, 2, regulars.LineHorizontal(Color::Red));
    chip(*level, 6, 6, regulars.LineVertical(Color::Blue));
    chip(*level, 4, 4, regulars.Bomb(Color::Green));
    chip(*level, 8, 0, regulars.Omni());
    task(*level, "red", 30);
    return level;
}

// The bare case: regular chips and generators with no other pieces, on a smaller board of 8 by 8
// but with six colours instead of five.
std::unique_ptr<Level> SampleLevels::Plain() {
    auto level = board(8, 6, 20);
    task(*level, "blue", 20);
    return level;
}

std::unique_ptr<Level> SampleLevels::Blockers() {
    auto level = board(9, 5, 30);
    // Two full rows with mixed levels: Bound alternates 0 and 1, Honey cycles 0, 1, 2. Column 5,
    // for example, gets Bound(1) above Honey(2). Each task counts one per cover, nine and nine,
    // whatever the level.
    for (int32_t c = 0; c < 9; ++c) {
        cover(*level, 7, c, CoverRegistry::Bound(c % 2));
        cover(*level, 8, c, CoverRegistry::Honey(c % 3));
    }
    // Three stones in the middle of row 4, columns 3 to 5, matching the stone task.
    for (int32_t c = 3; c < 6; ++c)
        cover(*level, 4, c, CoverRegistry::Stone(1));
    task(*level, "bound", 9);
    task(*level, "honey", 9);
    task(*level, "stone", 3);
    return level;
}

std::unique_ptr<Level> SampleLevels::Tiles() {
    auto level = board(9, 5, 30);
    // Ice fills the bottom row and golden tiles the row above it, nine of each, as their tasks
    // ask.
    for (int32_t c = 0; c < 9; ++c) {
        tile(*level, 8, c, TileRegistry::Ice(1));
        tile(*level, 7, c, TileRegistry::Golden(1));
    }
    // The five jam tiles have no task in this level; the third goal is the colour green.
    for (int32_t c = 2; c < 7; ++c)
        tile(*level, 4, c, TileRegistry::Jam());
    task(*level, "ice", 9);
    task(*level, "gold_tile", 9);
    task(*level, "green", 15);
    return level;
}

std::unique_ptr<Level> SampleLevels::Plates() {
    auto level = board(9, 5, 30);
    // An unbroken line of nine plates between rows 6 and 7, cycling through 0, 1 and 2, so three
    // of each.
    for (int32_t c = 0; c < 9; ++c)
        plate(*level, 6, c, Side::Bottom, PlateRegistry::TripleBlocker(c % 3));
    // Rows 1 to 4 give the four plates of the "plate_blocker" task, a vertical wall between
    // columns 4 and 5.
    for (int32_t r = 1; r < 5; ++r)
        plate(*level, r, 4, Side::Right, PlateRegistry::Blocker());
    // A single solid plate, which counts for no task.
    plate(*level, 2, 1, Side::Bottom, PlateRegistry::Solid());
    task(*level, "triple_blocker", 9);
    task(*level, "plate_blocker", 4);
    return level;
}

std::unique_ptr<Level> SampleLevels::Sausages() {
    auto level = board(9, 5, 30);
    // The dog sits in the middle of the bottom row and the sausages fill the rest of it. Those on
    // the left are given Side::Right and those on the right Side::Left, so each side points at the
    // dog. Four and four make the sausage goal of 8.
    cover(*level, 8, 4, CoverRegistry::Dog());
    for (int32_t c = 0; c < 4; ++c)
        cover(*level, 8, c, CoverRegistry::Sausage(Side::Right));
    for (int32_t c = 5; c < 9; ++c)
        cover(*level, 8, c, CoverRegistry::Sausage(Side::Left));
    task(*level, "sausage", 8);
    task(*level, "dog", 1);
    return level;
}

std::unique_ptr<Level> SampleLevels::Magnets() {
    auto level = board(9, 5, 30);
    // The bottom row is one closed line: a magnet at each end, turned towards the other, and a
    // track in each of the seven cells between. The tracks join left to right, so a gap in columns
    // 1 to 7 would break the line.
    cover(*level, 8, 0, CoverTypeMagnet::Get(Side::Right));
    for (int32_t c = 1; c < 8; ++c)
        cover(*level, 8, c, CoverTypeTrack::Get(Side::Left, Side::Right));
    cover(*level, 8, 8, CoverTypeMagnet::Get(Side::Left));
    // The goals match the covers placed: 7 for the tracks and 2 for the magnets. A longer or
    // shorter line needs the first one changed.
    task(*level, "magnet", 7);
    task(*level, "magnet_x", 2);
    return level;
}

std::unique_ptr<Level> SampleLevels::Drills() {
    auto level = board(9, 5, 30);
    // The drills stand in the two bottom corners and both point up their columns. Their data share
    // the 12 but differ in the second number, 0 and 1, as the drills differ in colour. Both are
    // needed for the goal of 2.
    level->field.cells.getCell(8, 0).covers.put(CoverTemplate::Make(
        CoverTypeDrill::Get(Side::Top, Color::Red), CoverDataDrill::Make(12, 0)));
    level->field.cells.getCell(8, 8).covers.put(CoverTemplate::Make(
        CoverTypeDrill::Get(Side::Top, Color::Blue), CoverDataDrill::Make(12, 1)));
    task(*level, "drill", 2);
    return level;
}

std::unique_ptr<Level> SampleLevels::MagicBoxes() {
    auto level = board(9, 5, 30);
    // One box in the centre with 6 and one in the lower left corner with 3. Neither has a task;
    // the level is won by collecting green.
    level->field.cells.getCell(4, 4).covers.put(
        CoverTemplate::Make(CoverRegistry::MagicBox(), CoverDataMagicBox::Make(6)));
    level->field.cells.getCell(8, 0).covers.put(
        CoverTemplate::Make(CoverRegistry::MagicBox(), CoverDataMagicBox::Make(3)));
    task(*level, "green", 25);
    return level;
}

std::unique_ptr<Level> SampleLevels::Growth() {
    auto level = board(9, 5, 30);
    // One loop fills three places: chocolate in the lower left, grass in the top left and, through
    // c + 6, gum in columns 6 to 8 of the bottom row.
    for (int32_t c = 0; c < 3; ++c) {
        cover(*level, 8, c, CoverRegistry::Chocolate(0));
        tile(*level, 0, c, TileGrass::Instance());
        tile(*level, 8, c + 6, TileRegistry::Gum());
    }
    // The volcano and the hot lava have no task of their own.
    cover(*level, 8, 4, CoverRegistry::Volcano(0));
    cover(*level, 4, 8, CoverRegistry::HotLava(0));
    // The goals for chocolate (6) and grass (4) are above the three pieces placed of each, so they
    // are not counts of the start pieces; the gum goal of 3 is.
    task(*level, "chocolate", 6);
    task(*level, "grass", 4);
    task(*level, "gum", 3);
    return level;
}

std::unique_ptr<Level> SampleLevels::TwoByTwo() {
    auto level = board(9, 5, 30);
    // Each piece is put into a single cell. Row 7 leaves one row below, and columns 0, 3 and 6
    // leave a column to the right, so a two by two piece has room: from (7, 6) it reaches (8, 7).
    // Row 8 or column 8 would leave none.
    cover(*level, 7, 0, CoverTypeDucks::Get(3));
    cover(*level, 7, 3, CoverTypeCage::Get(2));
    cover(*level, 7, 6, CoverTypeBush::Get(1));
    cover(*level, 4, 3, CoverTypeBlooplet::Get(2));
    // Three ducks from the one cover made with 3; the other tasks ask for one piece each.
    task(*level, "duck", 3);
    task(*level, "cage", 1);
    task(*level, "bush", 1);
    task(*level, "blooplet_box", 1);
    return level;
}

std::unique_ptr<Level> SampleLevels::Collectors() {
    auto level = board(9, 5, 30);
    // The same three cells as the bottom row of pieces in TwoByTwo. Only one cover of each kind is
    // placed while the goals are 2, 2 and 4, so the tasks do not count covers.
    cover(*level, 7, 0, CoverTypeBoomberry::Get(6));
    cover(*level, 7, 3, CoverTypeBookshelf::Get(2, true));
    cover(*level, 7, 6, CoverTypeIceCream::Get());
    task(*level, "boomberry", 2);
    task(*level, "book", 2);
    task(*level, "icecream", 4);
    return level;
}

std::unique_ptr<Level> SampleLevels::Jewels() {
    auto level = board(9, 5, 30);
    // The numbers given to the two jewels add up to the goal: 3 + 4 = 7. The second jewel is put
    // at row 6, which leaves two rows below it.
    cover(*level, 7, 0, CoverRegistry::JewelSmall(Color::Red, 3));
    cover(*level, 6, 5, CoverRegistry::Jewel(Color::Blue, 4));
    task(*level, "jewel", 7);
    return level;
}

// A plain board of any size with six colours. The red goal grows with the area: size 20 gives 200,
// size 40 gives 800, and an odd area is rounded down.
std::unique_ptr<Level> SampleLevels::Square(int32_t size, int32_t moves, bool generators) {
    auto level = board(size, 6, moves, generators);
    // The corners of the zone are inclusive, hence size - 1: on a board of 20 it runs from (0, 0)
    // to (19, 19) and covers every cell.
    level->appendZone(Zone::Make("Start", 0, 0, size - 1, size - 1));
    task(*level, "red", size * size / 2);
    return level;
}

const std::vector<SampleLevels::Entry>& SampleLevels::All() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference. The first flag is set for the demo alone, the second for the two big squares
    // alone. Square takes arguments, so a lambda fixes them for each size; the 40 by 40 one also
    // turns the generators off. A new builder has to be added here to be found through this list.
    static const std::vector<Entry> entries{
        {"demo.match3", true, false, Demo},
        {"play-plain.match3", false, false, Plain},
        {"play-blockers.match3", false, false, Blockers},
        {"play-tiles.match3", false, false, Tiles},
        {"play-plates.match3", false, false, Plates},
        {"play-nests.match3", false, false, Nests},
        {"play-banks.match3", false, false, Banks},
        {"play-receivers.match3", false, false, Receivers},
        {"play-padlocks.match3", false, false, Padlocks},
        {"play-sausages.match3", false, false, Sausages},
        {"play-magnets.match3", false, false, Magnets},
        {"play-drills.match3", false, false, Drills},
        {"play-magicboxes.match3", false, false, MagicBoxes},
        {"play-growth.match3", false, false, Growth},
        {"play-two-by-two.match3", false, false, TwoByTwo},
        {"play-collectors.match3", false, false, Collectors},
        {"play-jewels.match3", false, false, Jewels},
        {"play-20x20.match3", false, true, [] { return Square(20, 20); }},
        {"play-40x40.match3", false, true, [] { return Square(40, 10, false); }},
        {"play-gardens.match3", false, false, Gardens},
        {"play-butterflies.match3", false, false, Butterflies},
        {"play-fossils.match3", false, false, Fossils},
        {"play-snakes.match3", false, false, Snakes},
        {"play-liquids.match3", false, false, Liquids},
        {"play-belts.match3", false, false, Belts},
        {"play-energycubes.match3", false, false, EnergyCubes},
        {"play-special-chips.match3", false, false, SpecialChips},
        {"play-waterfish.match3", false, false, WaterFish},
        {"play-road-walk.match3", false, false, RoadWalk},
        {"play-bonuses.match3", false, false, Bonuses},
        {"play-collectibles.match3", false, false, Collectibles},
        {"play-critters.match3", false, false, Critters},
        {"play-waves.match3", false, false, Waves},
        {"play-scripted.match3", false, false, Scripted},
        {"play-sequences.match3", false, false, Sequences},
        {"play-legacy-sequences.match3", false, false, LegacySequences},
        {"play-special-generation.match3", false, false, SpecialGeneration},
        {"play-scripted-specialgen.match3", false, false, ScriptedSpecialGeneration},
        {"play-entry-from-outside.match3", false, false, EntryFromOutside},
    };
    return entries;
}

}  // namespace match3
