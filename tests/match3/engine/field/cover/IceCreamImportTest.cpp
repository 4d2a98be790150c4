/*
 * Imports small levels and single templates to pin down how ice creams and block covers arrive on
 * the board. One test runs a whole engine set-up from a fixed seed and compares rolled ball
 * colours, a rolled chip and the final generator state with recorded values. The others expect an
 * EngineExternalError whose code and text name the cell, once for a rolled ball that has no cell
 * under it and once for two blocks that overlap on a layer. The importer is a shared instance, so
 * tests that use it directly must close what beginImport opened.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Cell.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelMode.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverDataIceCream.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeIceCream.h"
#include "match3/level/cover/CoverTypeJewelSmall.h"

using namespace match3;
using namespace match3::testing;

namespace {

// tests/tools/icecream_import_golden.py: the draws of a whole import with two ice creams.
constexpr int32_t kIceCreamBalls[2][4] = {{0, 2, 5, 3}, {4, 5, -1, 3}};
// Expected colour slot of the chip at row 0, column 4, the one chip that this level leaves
// Colorless.
constexpr int32_t kIceCreamChip = 5;
// Comparing the final state catches an added or missing draw even where the colours happen to come
// out the same.
constexpr const char* kIceCreamImportState =
    "Xoshiro128{42652201, 1305487185, -1089836610, 1371414032}";

TEST(IceCreamImportTest, BallRollsDrawBetweenOneCellsContentsAndTheNext) {
    RecordingListener listener;
    Match3Engine engine;
    engine.setListener(&listener);
    engine.setConstants(&gameConstants());
    LevelInstance instance;
    instance.level = std::make_unique<Level>();
    // The recorded balls, chip and state hold for this seed; another seed or a changed order of
    // draws needs new values.
    instance.seed = 11;
    Level& level = *instance.level;
    level.info.mode = &LevelMode::Tasks;
    level.info.limit = 5;
    level.info.colors().reset();
    level.info.colors().setFromCount(6);
    const Color* chips[2][5] = {
        {&Color::Red, &Color::Blue, &Color::Green, &Color::Yellow, &Color::Colorless},
        {&Color::Purple, &Color::Orange, &Color::Red, &Color::Blue, &Color::Green}};
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t c = 0; c < 5; ++c) {
            level.field.cells.getCell(r, c).setChip(
                ChipTemplate::Make(ChipRegistry::Regulars().Normal(*chips[r][c]), nullptr));
        }
    }
    level.field.cells.getCell(0, 0).covers.put(CoverTemplate::Make(CoverTypeIceCream::Get()));
    // A named colour stays as given, Colorless asks for a roll and nullptr means no ball. The
    // expected row {4, 5, -1, 3} shows it: red in slot 4, a rolled 5, nothing, a rolled 3. The ice
    // cream at column 0 has no data and has its four balls rolled.
    level.field.cells.getCell(0, 2).covers.put(CoverTemplate::Make(
        CoverTypeIceCream::Get(),
        CoverDataIceCream::Make({&Color::Red, &Color::Colorless, nullptr, &Color::Colorless})));
    engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, nullptr);
    ColorSet& colors = engine.colors();
    for (int32_t i = 0; i < 2; ++i) {
        for (int32_t ball = 0; ball < 4; ++ball) {
            // Balls are numbered along the rows here: for i = 1, ball 3 gives row 1, column 3.
            EngineCell* cell = engine.field().getAnyCell(ball / 2, 2 * i + ball % 2);
            auto* piece = dynamic_cast<CoverIceCreamPiece*>(cell->covers.top);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->color, kIceCreamBalls[i][ball] < 0
                                        ? nullptr
                                        : colors.atIndex(kIceCreamBalls[i][ball]))
                << i << ball;
            // The door belongs to the top-left piece, so the other three must read as open.
            EXPECT_EQ(piece->closed, ball == 0);
        }
    }
    EXPECT_EQ(engine.field().getAnyCell(0, 4)->currentChip->getColor(),
              colors.atIndex(kIceCreamChip));
    EXPECT_EQ(engine.rng().stateToString(), kIceCreamImportState);
}

TEST(IceCreamImportTest, ARolledBallOnAMissingCellIsRefusedNamingTheCell) {
    // The rig has a single row, so the lower two balls of an ice cream at row 0 fall outside the
    // board.
    PieceRig rig(1, 2);
    CoverTemplate* cover = CoverTemplate::Make(
        CoverTypeIceCream::Get(),
        CoverDataIceCream::Make({&Color::Red, nullptr, &Color::Colorless, nullptr}));
    LevelImporter& importer = LevelImporter::Instance();
    importer.beginImport(rig.field);
    try {
        importer.importCover(*cover, rig.cell(0, 0));
        ADD_FAILURE();
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "icecream_ball_without_cell");
        EXPECT_STREQ(e.what(), "Ice cream ball at row 1, column 0 lies on no cell");
    }
    // The throw left the import open. It is aborted here so that the shared importer can begin
    // again below.
    importer.abortImport(rig.field);
    cover->dispose();
    // Same shape, but the ball below the board is a fixed blue one. With nothing to roll on the
    // missing cell, the import returns null instead of throwing.
    CoverTemplate* explicitBalls =
        CoverTemplate::Make(CoverTypeIceCream::Get(),
                            CoverDataIceCream::Make({&Color::Red, nullptr, &Color::Blue, nullptr}));
    importer.beginImport(rig.field);
    EXPECT_EQ(importer.importCover(*explicitBalls, rig.cell(0, 0)), nullptr)
        << "no roll needed: the cut block is dropped";
    importer.endImport();
    explicitBalls->dispose();
}

// Two block covers of one layer that overlap in a level: the second is refused naming its
// cell, and none of its pieces is left behind.
TEST(IceCreamImportTest, ABlockOverlappingAnotherOnItsLayerIsRefusedNamingTheCell) {
    RecordingListener listener;
    Match3Engine engine;
    engine.setListener(&listener);
    engine.setConstants(&gameConstants());
    LevelInstance instance;
    instance.level = std::make_unique<Level>();
    instance.seed = 3;
    Level& level = *instance.level;
    level.info.mode = &LevelMode::Tasks;
    level.info.limit = 5;
    level.info.colors().reset();
    level.info.colors().setFromCount(6);
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            level.field.cells.getCell(r, c).setChip(
                ChipTemplate::Make(ChipRegistry::Regulars().Normal(Color::Colorless), nullptr));
        }
    }
    // The red block starts at column 0 and reaches column 1, where the blue one starts, so the two
    // collide.
    level.field.cells.getCell(0, 0).covers.put(
        CoverTemplate::Make(CoverRegistry::JewelSmall(Color::Red, 2)));
    level.field.cells.getCell(0, 1).covers.put(
        CoverTemplate::Make(CoverRegistry::JewelSmall(Color::Blue, 2)));
    try {
        engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, nullptr);
        ADD_FAILURE();
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "overlapping_cover");
        // Two cells are named: the one that holds the refused cover, then the one where the clash
        // was found.
        EXPECT_STREQ(e.what(),
                     "Cover 'jewelsmall' at row 0, column 1 overlaps another cover of its layer "
                     "at row 1, column 1");
    }
}

}  // namespace
