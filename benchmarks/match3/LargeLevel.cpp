/*
 * Builds one large, repeatable level for the benchmarks to write and read. A running cell index is
 * tested against many different divisors, and each hit adds one feature, so features overlap in
 * varied combinations without random numbers. One helper puts chips, covers, tiles and subchips
 * into the main field and the waves alike, while weights, tags, borders and corners come from the
 * field loop alone. The level is reset before anything is added to it, and the caller owns the
 * finished level.
 */
#include "match3/LargeLevel.h"

#include <cstdint>
#include <string>

#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellMutator.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Direction.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/Portal.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipLine.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/generator/SpecialGeneratorMode.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"
#include "utils/ByteArray.h"

namespace match3_bench {

using namespace match3;

namespace {

// The field is kSize x kSize, 2,304 cells. The portal and zone coordinates further down include
// plain numbers up to 47, so check them when this changes.
constexpr int32_t kSize = 48;
constexpr int32_t kWaves = 3;
constexpr int32_t kWaveCells = 240;

// The chip is set for each i; the rest depends on divisibility. i = 55 gets a line chip (55 % 11
// == 0) and Bound(1), while i = 0 passes every test and gets one of each kind. i must not be
// negative, as it picks the entry in the colour table. The cell's type, tags and weights are left
// to the caller.
void fillCell(Cell& cell, int32_t i) {
    const Color& color = *Color::Exacts[static_cast<size_t>(i % Color::COLORS_EXACT_COUNT)];
    if (i % 11 == 0)
        cell.setChip(ChipTemplate::Make(ChipRegistry::Regulars().LineVertical(color), nullptr));
    else
        cell.setChip(ChipTemplate::Make(ChipRegistry::Regulars().Normal(color), nullptr));
    if (i % 5 == 0)
        cell.covers.put(CoverTemplate::Make(CoverRegistry::Bound(i % 2)));
    if (i % 13 == 0)
        cell.covers.put(CoverTemplate::Make(CoverRegistry::Frozen(1)));
    if (i % 7 == 0)
        cell.tiles.put(TileTemplate::Make(TileRegistry::Jam()));
    if (i % 9 == 0)
        cell.tiles.put(TileTemplate::Make(TileRegistry::Golden(i % 2)));
    if (i % 17 == 0)
        cell.setSubchip(SubchipTemplate::Make(SubchipRegistry::Energycube()));
}

}  // namespace

std::unique_ptr<Level> MakeLargeLevel() {
    auto level = std::make_unique<Level>();
    level->reset();
    level->info.mode = &LevelMode::Tiles;
    level->info.limit = 30;
    CellTag* spawn = CellTag::Make("SpecialGen");
    CellTag* exit = CellTag::Make("exit");
    level->tags.add(spawn);
    level->tags.add(exit);
    CellColorWeight* weights[4];
    for (int32_t k = 0; k < 4; ++k) {
        weights[k] = CellColorWeight::Make();
        // Starts at colour 2, so entries 0 and 1 keep what Make gave them. Each set differs: for k
        // = 1 colour 2 gets 10 * (1 + 2) = 30, for k = 2 it gets 40.
        for (int32_t c = 2; c < Color::Count; ++c)
            weights[k]->weights[static_cast<size_t>(c)] = 10 * (k + c);
    }

    LevelField& field = level->field;
    for (int32_t row = 0; row < kSize; ++row) {
        for (int32_t column = 0; column < kSize; ++column) {
            const int32_t i = row * kSize + column;
            Cell& cell = field.cells.getCell(row, column);
            // A blocked cell gets no content, and the continue also skips its borders and corner.
            // This takes 80 of the 2,304 cells, the first one (i = 0) among them.
            if (i % 29 == 0) {
                cell.type = &CellType::Blocked;
                continue;
            }
            if (i % 31 == 0)
                cell.type = &CellType::Fallthrough;
            fillCell(cell, i);
            if (i % 6 == 0)
                cell.setColorWeight(weights[i % 4]);
            if (i % 8 == 0)
                cell.setTag(*spawn);
            if (i % 19 == 0)
                cell.unsetTag(*exit);
            if (i % 23 == 0)
                cell.direction = &Side::Right;
            // The remainder 1 keeps these borders away from the cells with colour weights, which
            // have remainder 0. i = 13 (row 0, column 13) passes this test and the corner test
            // below, since 13 % 6 == 1 and 13 % 10 == 3.
            if (i % 6 == 1)
                field.borders.getBorder(row, column, Side::Bottom).gravity = 0;
            if (i % 9 == 2)
                field.borders.getBorder(row, column, Side::Right)
                    .setPlate(PlateTemplate::Make(PlateRegistry::Blocker()));
            if (i % 10 == 3)
                field.corners.getCorner(row, column, Side::RightBottom).gravity = 0;
        }
        // The row counter serves as the column here: the field is square, so one generator per
        // pass fills the top edge, columns 0 to 47.
        field.generators.add(Generator::Make(0, row, Side::Top));
    }
    // Joins the bottom of the last row to the top of row 0, eight columns further right: k = 3
    // leads from column 3 to column 11.
    for (int32_t k = 0; k < 8; ++k)
        field.portals.add(
            Portal::Make(Portal::TYPE_NORMAL, kSize - 1, k, 0, k + 8, Side::Bottom, Side::Top));

    for (int32_t w = 0; w < kWaves; ++w) {
        Wave* wave = Wave::Create("wave" + std::to_string(w));
        for (int32_t k = 0; k < kWaveCells; ++k) {
            // The remainders keep both coordinates inside the field, and w moves each wave's cells
            // down by one row: k = 10 in wave 1 gives row 71 % 48 = 23 and column 50 % 48 = 2.
            Cell& cell = wave->cells.getCell((k * 7 + w) % kSize, (k * 5) % kSize);
            fillCell(cell, k + w);
            cell.type = &CellType::Normal;
            if (k % 10 == 0)
                cell.mutator = &CellMutator::MakeFishy;
        }
        level->appendWave(wave);
    }
    level->appendZone(Zone::Make("Start", 0, 0, 8, 8));
    level->appendZone(Zone::Make("end", 40, 40, 47, 47));
    for (const SpecialGeneratorType* type :
         {&SpecialGeneratorType::Diamonds, &SpecialGeneratorType::Stone}) {
        // The generator is held by reference, so the settings below change the level itself; a
        // copy would lose them.
        SpecialGenerator& generator = level->getSpecialGenerator(*type);
        generator.max = 3;
        generator.percent = 2500;
        generator.mode = &SpecialGeneratorMode::Spawn;
    }
    ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "main");
    chunk->copySource(std::string(4096, 'x'));
    level->script.addChunk(chunk);
    return level;
}

}  // namespace match3_bench
