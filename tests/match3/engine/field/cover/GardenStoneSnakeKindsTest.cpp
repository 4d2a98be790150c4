/*
 * Runs a level that mixes many cover kinds through the importer under test, one template at a
 * time, and expects a single spawn-list node on the template's own layer for six chosen ids. The
 * ids met are gathered as it goes and compared with the expected set, so a kind missing from the
 * level data fails too. A second board then receives a cell at the gathered positions before the
 * level's fossils are imported and counted against the templates.
 */
#include "match3/engine/field/cover/GardenStoneSnakeKinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverSpawnList.h"
#include "match3/engine/field/fossils/EngineFossilSet.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Level.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/play/PlayFiles.h"

using namespace match3;
using namespace match3::testing;

namespace {

TEST(GardenStoneSnakeKindsTest, TheseKindsAndTheFossilsOfTheAllKindsLevelImport) {
    std::unique_ptr<Level> level =
        PlayFiles::ReadLevel(std::string(GEMVALE_TEST_DATA) + "/levels/all-kinds.match3");
    const std::set<std::string> ids{"garden",          "catsbusket",   "redButterfly",
                                    "violetButterfly", "coloredstone", "snake"};
    PieceRig rig(1, 1);
    std::set<std::string> met;
    std::set<std::pair<int32_t, int32_t>> engineCells;
    LevelImporter::Instance().beginImport(rig.field);
    level->field.cells.visit([&](int32_t row, int32_t column, Cell& cell) {
        // Fallthrough and Blocked cells are left out, so the second board gets no cell made for
        // them.
        if (cell.type != &CellType::Fallthrough && cell.type != &CellType::Blocked)
            engineCells.insert({row, column});
        for (const CoverTemplate* cover = cell.covers.top; cover; cover = cover->next) {
            if (!ids.count(cover->type->id()))
                continue;
            met.insert(cover->type->id());
            CoverSpawnList* list = nullptr;
            // A failed ASSERT here returns from the lambda alone, so the visit carries on with the
            // next cell and the checks after it still run.
            ASSERT_TRUE(GardenStoneSnakeKinds::Import(rig.field, *cover, rig.cell(0, 0), list));
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->next, nullptr) << "one piece";
            EXPECT_EQ(list->cover->getLayer(), cover->type->getLayer()) << cover->type->id();
            // The cover goes first because it is reached through the node that the next line
            // disposes.
            list->cover->dispose();
            list->dispose();
        }
    });
    LevelImporter::Instance().endImport();
    EXPECT_EQ(met, ids);

    PieceRig board(1, 1);
    for (const auto& [row, column] : engineCells)
        board.field.makeCell(row, column);
    for (FossilTemplate* fossil : level->field.fossils.list)
        LevelImporter::Instance().importFossil(board.field, *fossil);
    EXPECT_EQ(board.field.fossils().list().size(), level->field.fossils.list.size());
}

}  // namespace
