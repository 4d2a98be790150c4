/*
 * Holds the shared steps for building a level in code. board makes the complete base, and the
 * other helpers change a level that already exists, so board comes first. Each helper wraps the
 * kind it is given in a new template and hands that to the cell, border or task list concerned.
 * Rows and columns count from 0, with row 0 at the top.
 */
#include "match3/play/SampleLevelParts.h"

#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelTask.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/Side.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundane.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/tile/TileTemplate.h"

namespace match3::sample {

std::unique_ptr<Level> board(int32_t size, int32_t colors, int32_t moves, bool generators) {
    auto level = std::make_unique<Level>();
    level->info.mode = &LevelMode::Tasks;
    level->info.limit = moves;
    level->info.colors().reset();
    level->info.colors().setFromCount(colors);
    for (int32_t r = 0; r < size; ++r) {
        for (int32_t c = 0; c < size; ++c) {
            // Every cell gets a template of its own, though all share the one colourless kind.
            level->field.cells.getCell(r, c).setChip(
                ChipTemplate::Make(ChipRegistry::Regulars().Normal(Color::Colorless), nullptr));
        }
    }
    // The flag sits in the loop condition: when it is false the body does not run once, and the
    // board has no generators.
    for (int32_t c = 0; generators && c < size; ++c)
        level->field.generators.add(Generator::Make(0, c, Side::Top));
    return level;
}

// The result of Find is dereferenced at once, so id must name an existing task type. Tasks are
// appended in call order.
void task(Level& level, std::string_view id, int32_t count) {
    level.info.tasks().push_back(LevelTask::Make(*LevelTaskType::Find(id), count));
}

// The cell already holds a colourless chip from board; this sets another in its place.
void chip(Level& level, int32_t row, int32_t column, const ChipType& kind) {
    level.field.cells.getCell(row, column).setChip(ChipTemplate::Make(kind, nullptr));
}

// Leaves the cell's chip as it is. The data is passed on unchanged, null for kinds placed without
// any.
void cover(Level& level, int32_t row, int32_t column, const CoverType& kind, CoverData* data) {
    level.field.cells.getCell(row, column).covers.put(CoverTemplate::Make(kind, data));
}

void tile(Level& level, int32_t row, int32_t column, const TileType& kind) {
    level.field.cells.getCell(row, column).tiles.put(TileTemplate::Make(kind));
}

// A plate belongs to a border, not to a cell, so it is addressed by a cell and one of that cell's
// sides.
void plate(Level& level, int32_t row, int32_t column, const Side& side, const PlateType& kind) {
    level.field.borders.getBorder(row, column, side).setPlate(PlateTemplate::Make(kind));
}

}  // namespace match3::sample
