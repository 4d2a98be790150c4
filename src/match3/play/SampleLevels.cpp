#include "match3/play/SampleLevels.h"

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
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"

namespace match3 {

namespace {

// size x size cells of colourless regular chips (the import colours them without a ready
// match), a generator above every column unless told otherwise, mode "tasks".
std::unique_ptr<Level> board(int32_t size, int32_t colors, int32_t moves, bool generators = true) {
    auto level = std::make_unique<Level>();
    level->info.mode = &LevelMode::Tasks;
    level->info.limit = moves;
    level->info.colors().reset();
    level->info.colors().setFromCount(colors);
    for (int32_t r = 0; r < size; ++r) {
        for (int32_t c = 0; c < size; ++c) {
            level->field.cells.getCell(r, c).setChip(
                ChipTemplate::Make(ChipRegistry::Regulars().Normal(Color::Colorless), nullptr));
        }
    }
    for (int32_t c = 0; generators && c < size; ++c)
        level->field.generators.add(Generator::Make(0, c, Side::Top));
    return level;
}

void task(Level& level, std::string_view id, int32_t count) {
    level.info.tasks().push_back(LevelTask::Make(*LevelTaskType::Find(id), count));
}

void chip(Level& level, int32_t row, int32_t column, const ChipType& kind) {
    level.field.cells.getCell(row, column).setChip(ChipTemplate::Make(kind, nullptr));
}

void cover(Level& level, int32_t row, int32_t column, const CoverType& kind) {
    level.field.cells.getCell(row, column).covers.put(CoverTemplate::Make(kind));
}

void tile(Level& level, int32_t row, int32_t column, const TileType& kind) {
    level.field.cells.getCell(row, column).tiles.put(TileTemplate::Make(kind));
}

void plate(Level& level, int32_t row, int32_t column, const Side& side, const PlateType& kind) {
    level.field.borders.getBorder(row, column, side).setPlate(PlateTemplate::Make(kind));
}

}  // namespace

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

std::unique_ptr<Level> SampleLevels::Plain() {
    auto level = board(8, 6, 20);
    task(*level, "blue", 20);
    return level;
}

std::unique_ptr<Level> SampleLevels::Blockers() {
    auto level = board(9, 5, 30);
    for (int32_t c = 0; c < 9; ++c) {
        cover(*level, 7, c, CoverRegistry::Bound(c % 2));
        cover(*level, 8, c, CoverRegistry::Honey(c % 3));
    }
    for (int32_t c = 3; c < 6; ++c)
        cover(*level, 4, c, CoverRegistry::Stone(1));
    task(*level, "bound", 9);
    task(*level, "honey", 9);
    task(*level, "stone", 3);
    return level;
}

std::unique_ptr<Level> SampleLevels::Tiles() {
    auto level = board(9, 5, 30);
    for (int32_t c = 0; c < 9; ++c) {
        tile(*level, 8, c, TileRegistry::Ice(1));
        tile(*level, 7, c, TileRegistry::Golden(1));
    }
    for (int32_t c = 2; c < 7; ++c)
        tile(*level, 4, c, TileRegistry::Jam());
    task(*level, "ice", 9);
    task(*level, "gold_tile", 9);
    task(*level, "green", 15);
    return level;
}

std::unique_ptr<Level> SampleLevels::Plates() {
    auto level = board(9, 5, 30);
    for (int32_t c = 0; c < 9; ++c)
        plate(*level, 6, c, Side::Bottom, PlateRegistry::TripleBlocker(c % 3));
    for (int32_t r = 1; r < 5; ++r)
        plate(*level, r, 4, Side::Right, PlateRegistry::Blocker());
    plate(*level, 2, 1, Side::Bottom, PlateRegistry::Solid());
    task(*level, "triple_blocker", 9);
    task(*level, "plate_blocker", 4);
    return level;
}

std::unique_ptr<Level> SampleLevels::Square(int32_t size, int32_t moves, bool generators) {
    auto level = board(size, 6, moves, generators);
    level->appendZone(Zone::Make("Start", 0, 0, size - 1, size - 1));
    task(*level, "red", size * size / 2);
    return level;
}

const std::vector<SampleLevels::Entry>& SampleLevels::All() {
    static const std::vector<Entry> entries{
        {"demo.match3", true, false, Demo},
        {"play-plain.match3", false, false, Plain},
        {"play-blockers.match3", false, false, Blockers},
        {"play-tiles.match3", false, false, Tiles},
        {"play-plates.match3", false, false, Plates},
        {"play-20x20.match3", false, true, [] { return Square(20, 20); }},
        {"play-40x40.match3", false, true, [] { return Square(40, 10, false); }},
        {"play-gardens.match3", false, false, Gardens},
        {"play-butterflies.match3", false, false, Butterflies},
        {"play-fossils.match3", false, false, Fossils},
        {"play-snakes.match3", false, false, Snakes},
    };
    return entries;
}

}  // namespace match3
