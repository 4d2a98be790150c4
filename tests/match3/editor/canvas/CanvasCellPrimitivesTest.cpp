#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"

#include <gtest/gtest.h>

#include "PrimitivesRig.h"

#include "error/Error.h"
#include "match3/level/CellMutator.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/cover/CoverTypeBush.h"
#include "match3/level/generator/GeneratorSet.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/tile/TileRegistry.h"

namespace {

using Lines = std::vector<std::string>;
using match3::CoverLayer;
using match3::CoverRegistry;
using match3::Side;

const match3::ChipType& Red() {
    return match3::ChipRegistry::Regulars().Normal(match3::Color::Red);
}

class CanvasCellPrimitivesTest : public ::testing::Test {
protected:
    testing_support::PrimitivesRig rig;
    match3::CanvasCellPrimitives& cells = rig.cells;
    testing_support::RecordingReports& reports = rig.reports;

    Lines drawLevel(int32_t rows, int32_t columns) {
        return testing_support::PrimitivesRig::draw(rig.level.field.cells, rows, columns);
    }
    match3::Wave& selectNewWave() {
        match3::Wave* wave = match3::Wave::Create("w");
        rig.level.appendWave(wave);
        rig.field->selectWave(wave);
        return *wave;
    }
};

// Erasing one piece takes the rest of the snake piece by piece; each freed level cell gets a
// colourless normal chip (the erased one keeps what it had), and a snake beside it stays.
TEST_F(CanvasCellPrimitivesTest, ASnakeErasedPieceByPieceOnTheLevel) {
    rig.board({"TBBBH", "  t  ", "  h  "});
    cells.eraseCoverOnLayer(0, 2, CoverLayer::Snake);
    EXPECT_EQ(drawLevel(3, 5), (Lines{"oo.oo", "  t", "  h"}));
    // The two neighbours go in the first walk (right before left), then their neighbours in
    // queue order; each freed cell reports its new chip, then itself; the erased cell last.
    EXPECT_EQ(reports.take(), (Lines{"cell 0,3", "cell 0,3", "cell 0,1", "cell 0,1", "cell 0,4",
                                     "cell 0,4", "cell 0,0", "cell 0,0", "cell 0,2"}));
}

// With a wave selected the wave's pieces go the same way, the freed wave cells keep their
// chips, and the recorder (as the widget) drops those left empty; the level is not touched.
TEST_F(CanvasCellPrimitivesTest, ASnakeErasedOnAWaveKeepsTheWaveChips) {
    rig.board({"....."});
    match3::Wave& wave = selectNewWave();
    rig.put(wave.cells, {"TBBH"}, false);
    wave.cells.findCell(0, 1)->setChip(match3::ChipTemplate::Make(Red(), nullptr));
    cells.eraseCoverOnLayer(0, 3, CoverLayer::Snake);
    EXPECT_EQ(testing_support::PrimitivesRig::draw(wave.cells, 1, 5), (Lines{" r"}));
    EXPECT_EQ(drawLevel(1, 5), (Lines{"....."}));
    EXPECT_EQ(reports.take(),
              (Lines{"cell 0,2 wave", "cell 0,1 wave", "cell 0,0 wave", "cell 0,3 wave"}));
}

// A piece that breaks its own chain is taken by the same checks, and the wave cell with it:
// the result and the report name what is left, not the cell the recorder dropped.
TEST_F(CanvasCellPrimitivesTest, APieceTakenByItsOwnChecksIsNotHandedBack) {
    rig.board({".."});
    match3::Wave& wave = selectNewWave();
    rig.put(wave.cells, {"TH"}, false);
    EXPECT_EQ(cells.modifyCover(
                  0, 1, &CoverRegistry::Snake(2, false, false, match3::Direction::Vertical, 0)),
              nullptr);
    EXPECT_FALSE(wave.cells.hasAny());
    EXPECT_EQ(reports.take(), (Lines{"cell 0,0 wave", "cell 0,1 wave", "cell 0,1 wave"}));
}

// A snake drawn inside one transaction is checked only at the outermost close: no piece goes
// while it is drawn, and the finished snake stays.
TEST_F(CanvasCellPrimitivesTest, NestedTransactionsCheckOnlyAtTheOutermostClose) {
    rig.board({"....."});
    cells.beginModify();
    cells.beginModify();
    cells.modifyCover(0, 0,
                      &CoverRegistry::Snake(0, false, false, match3::Direction::Horizontal, 0));
    cells.modifyCover(0, 1,
                      &CoverRegistry::Snake(1, false, false, match3::Direction::Horizontal, 0));
    cells.endModify();
    EXPECT_EQ(drawLevel(1, 5), (Lines{"TB..."}));
    cells.modifyCover(0, 2,
                      &CoverRegistry::Snake(2, false, false, match3::Direction::Horizontal, 0));
    EXPECT_EQ(cells.modifyDepth(), 1);
    cells.endModify();
    EXPECT_EQ(drawLevel(1, 5), (Lines{"TBH.."}));
    EXPECT_EQ(cells.modifyDepth(), 0);
    // Outside a transaction the check runs at once, and only around the changed cell: a lone
    // head stays until a neighbour changes.
    EXPECT_NE(cells.modifyCover(
                  0, 4, &CoverRegistry::Snake(2, false, false, match3::Direction::Horizontal, 0)),
              nullptr);
    cells.modifyCover(0, 3, &CoverRegistry::Gum());
    EXPECT_EQ(drawLevel(1, 5), (Lines{"TBH?o"}));
    EXPECT_THROW(cells.endModify(), kestrel::Error);
}

// Erasing a dog takes every sausage of the lines that lead to it; a sausage facing a sausage
// of its own side that stays stays too, and so does one facing another dog.
TEST_F(CanvasCellPrimitivesTest, ADogsLinesGoWithIt) {
    rig.board({">>>D<<", "   ^  ", "   ^  ", ">>>>D "});
    cells.eraseCoverOnLayer(0, 3, CoverLayer::SausageDog);
    EXPECT_EQ(drawLevel(4, 6), (Lines{"ooo.oo", "   o", "   o", ">>>>D"}));
}

TEST_F(CanvasCellPrimitivesTest, ASausageFacingItsLikeStays) {
    rig.board({">>>D", "vv..", "><<"});
    // A change beside them checks the sausages that face nothing of their own side (the
    // ones pointing down, and those facing each other below) and takes them, line after
    // line; the line above, which ends at its dog, does not depend on them.
    cells.modifyCover(1, 2, &CoverRegistry::Aquarium());
    EXPECT_EQ(drawLevel(3, 4), (Lines{">>>D", "oo?.", "ooo"}));
    // Erasing the line's first sausage leaves the second, which faces the third; erasing the
    // third takes the second, which now faces nothing, and leaves nothing else.
    cells.eraseCoverOnLayer(0, 0, CoverLayer::SausageHorizontal);
    EXPECT_EQ(drawLevel(3, 4), (Lines{".>>D", "oo?.", "ooo"}));
    cells.eraseCoverOnLayer(0, 2, CoverLayer::SausageHorizontal);
    EXPECT_EQ(drawLevel(3, 4), (Lines{".o.D", "oo?.", "ooo"}));
}

TEST_F(CanvasCellPrimitivesTest, ChipChangesReportOnlyRealChanges) {
    rig.board({"."});
    ASSERT_NE(cells.modifyChipType(0, 0, &match3::ChipRegistry::Egg(0),
                                   match3::ChipDataContainer::Make(0, "a")),
              nullptr);
    EXPECT_EQ(reports.take(), (Lines{"cell 0,0"}));
    // An equal container of another object, and the same kind without data on both sides,
    // change nothing.
    match3::ChipTemplate* chip = cells.modifyChipType(0, 0, &match3::ChipRegistry::Egg(0),
                                                      match3::ChipDataContainer::Make(0, "a"));
    EXPECT_EQ(chip, rig.level.field.cells.findCell(0, 0)->chip());
    cells.modifyChipType(0, 0, &match3::ChipRegistry::Egg(0),
                         match3::ChipDataContainer::Make(1, "a"));
    cells.modifyChipType(0, 0, &Red());
    cells.modifyChipType(0, 0, &Red());
    EXPECT_EQ(reports.take(), (Lines{"cell 0,0", "cell 0,0"}));
    // The same cover with its own data object, covers and tiles cleared where none are, and
    // the snail data request only for container data.
    match3::CoverTemplate* cover = cells.modifyCover(0, 0, &CoverRegistry::Gum());
    EXPECT_EQ(cells.modifyCover(0, 0, &CoverRegistry::Gum(), cover->data), cover);
    cells.eraseCoverOnLayer(0, 0, CoverLayer::Gum);
    cells.modifyCover(0, 0, nullptr);
    cells.modifyTile(0, 0, nullptr);
    cells.modifyTile(0, 0, &match3::TileRegistry::Jam());
    cells.modifyTile(0, 0, &match3::TileRegistry::Jam());
    cells.editChipSnailData(0, 0);
    EXPECT_EQ(reports.take(), (Lines{"cell 0,0", "cell 0,0", "cell 0,0", "cell 0,0", "cell 0,0"}));
    cells.modifyChipType(0, 0, &match3::ChipRegistry::Egg(1),
                         match3::ChipDataContainer::Make(0, "b"));
    cells.editChipSnailData(0, 0);
    EXPECT_EQ(reports.take(), (Lines{"cell 0,0", "edit snail 0,0"}));
}

TEST_F(CanvasCellPrimitivesTest, CellTypeChanges) {
    using match3::CellType;
    rig.level.field.cells.getCell(0, 0).type = &CellType::Blocked;
    cells.modifyCellType(0, 0, &CellType::Normal, nullptr);
    EXPECT_EQ(drawLevel(1, 1), (Lines{"o"}));
    EXPECT_EQ(reports.take(), (Lines{"cell 0,0", "field 0,0"}));
    // Only the direction: one report, contents kept.
    cells.modifyCellType(0, 0, &CellType::Normal, &Side::Right);
    EXPECT_EQ(reports.take(), (Lines{"field 0,0"}));
    EXPECT_EQ(drawLevel(1, 1), (Lines{"o"}));
    // Blocked empties the cell and takes its generators.
    rig.structure.addOrEditGenerator(0, 0, Side::Top);
    cells.modifyCover(0, 0, &CoverRegistry::Gum());
    cells.modifySubchipType(0, 0, &match3::SubchipRegistry::Energycube());
    cells.modifyChipMutator(0, 0, &match3::CellMutator::XJam);
    reports.take();
    cells.modifyCellType(0, 0, &CellType::Blocked, &Side::Right);
    const match3::Cell* cell = rig.level.field.cells.findCell(0, 0);
    EXPECT_EQ(cell->chip(), nullptr);
    EXPECT_FALSE(cell->covers.hasAny());
    EXPECT_EQ(cell->subchip(), nullptr);
    EXPECT_EQ(cell->mutator, nullptr);
    EXPECT_EQ(rig.level.field.generators.count(), 0u);
    EXPECT_EQ(reports.take(), (Lines{"cell 0,0", "cell 0,0", "cell 0,0", "cell 0,0", "cell 0,0",
                                     "generator.remove 0,0 top", "field 0,0"}));
    cells.modifyCellType(0, 0, nullptr, nullptr);
    cells.modifyCellType(0, 0, nullptr, nullptr);
    EXPECT_EQ(reports.take(), (Lines{"field 0,0 gone"}));
}

// With a wave selected cell types are left alone, a chip makes the wave's cell, and removing
// its last content lets the widget drop it.
TEST_F(CanvasCellPrimitivesTest, AWaveCellComesAndGoes) {
    rig.board({"."});
    match3::Wave& wave = selectNewWave();
    cells.modifyCellType(0, 1, &match3::CellType::Normal, nullptr);
    EXPECT_EQ(rig.level.field.cells.findCell(0, 1), nullptr);
    EXPECT_NE(cells.modifyChipType(0, 0, &Red()), nullptr);
    ASSERT_NE(wave.cells.findCell(0, 0), nullptr);
    EXPECT_EQ(cells.modifyChipType(0, 0, nullptr), nullptr);
    EXPECT_EQ(wave.cells.findCell(0, 0), nullptr);
    EXPECT_EQ(rig.level.field.cells.findCell(0, 0)->chip(), nullptr);
    // Where the wave has no cell, a reset still reports the position.
    cells.resetChip(0, 0);
    EXPECT_EQ(reports.take(), (Lines{"cell 0,0 wave", "cell 0,0 wave", "cell 0,0 wave"}));
}

// Nothing is made or reported beyond the writer's range, and the edges of the range work.
TEST_F(CanvasCellPrimitivesTest, NothingBeyondTheRange) {
    constexpr int32_t M = 16383;
    const int32_t far = 2147483647;
    for (auto [row, column] :
         {std::pair{M + 1, 0}, std::pair{0, -M - 1}, std::pair{far, far}, std::pair{-far - 1, 0}}) {
        cells.modifyCellType(row, column, &match3::CellType::Normal, nullptr);
        cells.resetChip(row, column);
        cells.resetChipWithinCoverBounds(row, column, match3::CoverTypeBush::Get(0));
    }
    EXPECT_FALSE(rig.level.field.cells.hasAny());
    match3::Wave& wave = selectNewWave();
    EXPECT_EQ(cells.modifyChipType(M + 1, M + 1, &Red()), nullptr);
    EXPECT_EQ(cells.modifyCover(-far - 1, -far - 1, &CoverRegistry::Gum()), nullptr);
    cells.modifyTile(far, 0, &match3::TileRegistry::Jam());
    EXPECT_FALSE(wave.cells.hasAny());
    EXPECT_TRUE(reports.take().empty());
    // At the corner of the range a snake piece is made and checked against neighbours beyond.
    EXPECT_NE(cells.modifyCover(
                  M, M, &CoverRegistry::Snake(0, false, false, match3::Direction::Horizontal, 0)),
              nullptr);
    EXPECT_EQ(reports.take(), (Lines{"cell 16383,16383 wave"}));
    EXPECT_NE(cells.modifyChipType(-M, -M, &Red()), nullptr);
    EXPECT_EQ(wave.cells.count(), 2u);
}

}  // namespace
