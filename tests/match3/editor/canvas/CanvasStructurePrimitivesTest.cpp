/*
 * Runs the canvas's structure edits (gravity, plates, portals, generators, liquids, colour
 * weights, zones, padlocks, tags, fossils) and checks both what the level then holds and which
 * report lines came out. A test makes its edits through the rig, reads the level directly and
 * compares the recorded lines in order; taking them empties the recorder, so a comparison covers
 * what happened since the last one. Many calls are repeated, since an edit that changes nothing
 * should not be reported. Zone, padlock and tag edits need a selection first, and a selected wave
 * redirects plate edits to itself.
 */
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"

#include <gtest/gtest.h>

#include "PrimitivesRig.h"

#include "match3/editor/canvas/objects/CanvasZone.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellTagging.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/Zone.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/fossil/FossilType.h"
#include "match3/level/generator/GeneratorSet.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/plate/PlateTemplate.h"

namespace {

using Lines = std::vector<std::string>;
using match3::CellBorder;
using match3::FossilRotation;
using match3::FossilType;
using match3::Side;

class CanvasStructurePrimitivesTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so level and recorder start afresh. The rig has to
    // stay first: the references below bind to parts of it, and members are initialized in
    // declaration order.
    testing_support::PrimitivesRig rig;
    match3::CanvasStructurePrimitives& structure = rig.structure;
    testing_support::RecordingReports& reports = rig.reports;
    match3::BorderSet& borders = rig.level.field.borders;
};

TEST_F(CanvasStructurePrimitivesTest, GravityRecords) {
    rig.board({"..", ".."});
    // Right side of one cell and left side of its neighbour: one record, 2 then 1.
    structure.addGravity(0, 0, &Side::Right);
    EXPECT_EQ(borders.findBorder(0, 0, Side::Right)->gravity, 2);
    structure.addGravity(0, 1, &Side::Left);
    EXPECT_EQ(borders.findBorder(0, 0, Side::Right)->gravity, 1);
    structure.addGravity(0, 1, &Side::Left);
    structure.addGravity(0, 1, nullptr);
    // Four calls give two lines, because the repeated left gravity and the null side change
    // nothing. A line names the cell and side of its call, so the second says 0,1 left although
    // the record is the one found at 0,0 right.
    EXPECT_EQ(reports.take(), (Lines{"border 0,0 right g2", "border 0,1 left g1"}));
    // Downward gravity where only the automatic one stood makes a record.
    EXPECT_TRUE(structure.hasGravity(0, 1, Side::Bottom));
    structure.addGravity(0, 1, &Side::Bottom);
    EXPECT_EQ(reports.take(), (Lines{"border 0,1 bottom g2"}));
    // Removing the automatic downward gravity leaves a record of 0.
    structure.removeGravity(0, 0, Side::Bottom);
    EXPECT_EQ(borders.findBorder(0, 0, Side::Bottom)->gravity, 0);
    EXPECT_FALSE(structure.hasGravity(0, 0, Side::Bottom));
    // The record of 0 is what overrides the automatic gravity; without it the cell would count as
    // flowing down again. The second removal finds 0 already there and adds no line.
    structure.removeGravity(0, 0, Side::Bottom);
    EXPECT_EQ(reports.take(), (Lines{"border 0,0 bottom g0"}));
    // A plate stays when the gravity goes.
    structure.modifyPlateType(1, 0, Side::Right, &match3::PlateRegistry::Solid());
    structure.addGravity(1, 1, &Side::Left);
    structure.removeGravity(1, 1, Side::Left);
    const CellBorder* plated = borders.findBorder(1, 0, Side::Right);
    EXPECT_EQ(plated->gravity, 0);
    ASSERT_NE(plated->plate(), nullptr);
    EXPECT_EQ(plated->plate()->type, &match3::PlateRegistry::Solid());
    reports.take();
    // Rotating to none clears what leaves the cell, the automatic gravity included (a record
    // of 0 also below the last row), and leaves what comes in.
    structure.addGravity(1, 0, &Side::Top);
    reports.take();
    // The border above 1,1 is the record of 0,1 bottom with gravity 2, which points into the cell
    // and so survives. The left border already holds 0, which leaves one line for the bottom.
    structure.rotateGravity(1, 1, nullptr);
    EXPECT_EQ(reports.take(), (Lines{"border 1,1 bottom g0"}));
    EXPECT_EQ(borders.findBorder(0, 1, Side::Bottom)->gravity, 2);
    // With a new direction, clearing comes before setting: the upward gravity added above drops to
    // 0, the automatic one below gets its 0, and then the right side gets 2.
    structure.rotateGravity(1, 0, &Side::Right);
    EXPECT_EQ(reports.take(),
              (Lines{"border 1,0 top g0", "border 1,0 bottom g0", "border 1,0 right g2"}));
}

TEST_F(CanvasStructurePrimitivesTest, DiagonalGravity) {
    match3::CornerSet& corners = rig.level.field.corners;
    // The calls name one meeting point in three ways: right-bottom of 0,0, left-top of 1,1 and
    // left-bottom of 0,1. With 16 no corner is left there: nothing is made on an empty one, and an
    // existing record goes.
    structure.putDiagonalGravity(0, 0, Side::RightBottom, 16);
    EXPECT_EQ(corners.findCorner(0, 0, Side::RightBottom), nullptr);
    structure.putDiagonalGravity(0, 0, Side::RightBottom, 8);
    structure.putDiagonalGravity(1, 1, Side::LeftTop, 8);
    EXPECT_EQ(corners.findCorner(1, 1, Side::LeftTop)->gravity, 8);
    structure.putDiagonalGravity(1, 1, Side::LeftTop, 1 | 2);
    structure.putDiagonalGravity(0, 1, Side::LeftBottom, 16);
    EXPECT_EQ(corners.findCorner(0, 0, Side::RightBottom), nullptr);
    EXPECT_EQ(reports.take(),
              (Lines{"corner 0,0 rightbottom", "corner 1,1 lefttop", "corner 0,1 leftbottom"}));
}

TEST_F(CanvasStructurePrimitivesTest, PlatesOnAWaveGoWithTheirBorder) {
    rig.board({".."});
    match3::Wave* wave = match3::Wave::Create("w");
    rig.level.appendWave(wave);
    rig.field->selectWave(wave);
    structure.modifyPlateType(0, 0, Side::Right, nullptr);
    structure.modifyPlateType(0, 0, Side::Right, &match3::PlateRegistry::Blocker());
    structure.modifyPlateType(0, 0, Side::Right, &match3::PlateRegistry::Blocker());
    structure.modifyPlateType(0, 1, Side::Left, &match3::PlateRegistry::TripleBlocker(1));
    EXPECT_EQ(rig.level.field.borders.findBorder(0, 0, Side::Right), nullptr);
    ASSERT_NE(wave->borders.findBorder(0, 0, Side::Right), nullptr);
    structure.modifyPlateType(0, 0, Side::Right, nullptr);
    EXPECT_EQ(wave->borders.findBorder(0, 0, Side::Right), nullptr);
    // Clearing a border with no plate and setting the same type again are silent, so five calls
    // leave three lines. The fourth call comes from the neighbour's side and changes the type on
    // the same border.
    EXPECT_EQ(reports.take(), (Lines{"border 0,0 right g0 wave", "border 0,1 left g0 wave",
                                     "border 0,0 right g0 wave"}));
}

TEST_F(CanvasStructurePrimitivesTest, OnePortalPerLink) {
    structure.makePortal("normal", 0, 0, Side::Bottom, 3, 0, Side::Top);
    structure.makePortal("normal", 0, 0, Side::Bottom, 3, 0, Side::Top);
    // The link already has a portal, so another type neither replaces it nor adds one. The count
    // of 3 and the three lines come from the first call and the two below.
    structure.makePortal("belt", 0, 0, Side::Bottom, 3, 0, Side::Top);
    // The way back and another target are other links.
    structure.makePortal("belt", 3, 0, Side::Top, 0, 0, Side::Bottom);
    structure.makePortal("normal", 0, 0, Side::Bottom, 3, 1, Side::Top);
    EXPECT_EQ(rig.level.field.portals.get_count(), 3);
    EXPECT_EQ(reports.take(), (Lines{"portal normal", "portal belt", "portal normal"}));
    structure.removePortalsAt(0, 0, Side::Bottom);
    EXPECT_EQ(rig.level.field.portals.get_count(), 0);
    // Removal covers portals that start at the side as well as those that end there. The two
    // normal ones leaving 0,0 go first, then the belt arriving from 3,0, which is not the order of
    // making.
    EXPECT_EQ(reports.take(), (Lines{"portal normal", "portal normal", "portal belt"}));
    // A portal from a side back to itself goes once; one the level does not hold is refused.
    structure.makePortal("normal", 1, 1, Side::Right, 1, 1, Side::Right);
    structure.removePortalsAt(1, 1, Side::Right);
    // Portal::Make takes both cells and then both sides, while makePortal takes cell and side
    // together. The level never took this portal in, so the test disposes of it itself.
    match3::Portal* stray = match3::Portal::Make("normal", 0, 0, 1, 1, Side::Top, Side::Top);
    structure.removePortal(*stray);
    stray->dispose();
    EXPECT_EQ(rig.level.field.portals.get_count(), 0);
    EXPECT_EQ(reports.take(), (Lines{"portal normal", "portal normal"}));
}

TEST_F(CanvasStructurePrimitivesTest, GeneratorsOnePerSide) {
    // True means a generator was made. On a side that has one already, the call asks for it to be
    // edited and returns false, hence the edit line between the two adds.
    EXPECT_TRUE(structure.addOrEditGenerator(0, 0, Side::Top));
    EXPECT_FALSE(structure.addOrEditGenerator(0, 0, Side::Top));
    EXPECT_TRUE(structure.addOrEditGenerator(0, 0, Side::Left));
    EXPECT_EQ(rig.level.field.generators.count(), 2u);
    structure.onGeneratorEdited(0, 0, Side::Top);
    structure.removeGeneratorsAt(0, 0);
    EXPECT_EQ(rig.level.field.generators.count(), 0u);
    EXPECT_EQ(reports.take(),
              (Lines{"generator.add 0,0 top", "edit generator 0,0", "generator.add 0,0 left",
                     "generators", "generator.remove 0,0 left", "generator.remove 0,0 top"}));
}

TEST_F(CanvasStructurePrimitivesTest, LiquidsAndActiveLevels) {
    match3::LiquidCell* liquid = structure.putLiquid(2, 3);
    ASSERT_NE(liquid, nullptr);
    EXPECT_EQ(structure.putLiquid(2, 3), liquid);
    // Writing to the liquid directly reports nothing, so onLiquidModified has to follow; it gives
    // the second of the two equal lines. The repeated put and the repeated removal are silent.
    liquid->setLiquidValue(2, 1);
    structure.onLiquidModified(2, 3);
    structure.removeLiquid(2, 3);
    structure.removeLiquid(2, 3);
    EXPECT_EQ(structure.findLiquid(2, 3), nullptr);
    EXPECT_EQ(reports.take(), (Lines{"liquid 2,3", "liquid 2,3", "liquid 2,3 gone"}));
    EXPECT_EQ(structure.getActiveLiquidLevel(1), 0);
    structure.setActiveLiquidLevel(1, 3);
    EXPECT_EQ(structure.getActiveLiquidLevel(1), 3);
    EXPECT_EQ(structure.getActiveLiquidLevel(2), 0);
}

TEST_F(CanvasStructurePrimitivesTest, ColorWeightsOfALevelWithFourColours) {
    rig.board({".."});
    rig.level.info.colors().setFromCount(4);
    // The first edit finds no weights, so it makes a record (the cell line) and then asks for the
    // editor; the second only asks for the editor. The new record gives 100 to the level's four
    // colours and 0 to the rest.
    structure.editCellColorWeight(0, 0);
    const match3::CellColorWeight* weights = rig.level.field.cells.findCell(0, 0)->colorWeight();
    ASSERT_NE(weights, nullptr);
    // Colorless, super, purple, blue, green, orange, red, yellow.
    EXPECT_EQ(weights->weights, (std::array<int32_t, 8>{0, 0, 100, 100, 100, 100, 0, 0}));
    structure.editCellColorWeight(0, 0);
    EXPECT_EQ(reports.take(), (Lines{"cell 0,0", "edit weights 0,0", "edit weights 0,0"}));
    // One record shared, then cleared; nothing on a wave.
    structure.putCellColorWeight(0, 1, rig.level.field.cells.findCell(0, 0)->colorWeight());
    structure.putCellColorWeight(0, 1, rig.level.field.cells.findCell(0, 0)->colorWeight());
    EXPECT_EQ(rig.level.field.cells.findCell(0, 1)->colorWeight(), weights);
    structure.clearCellColorWeight(0, 1);
    structure.clearCellColorWeight(0, 1);
    match3::Wave* wave = match3::Wave::Create("w");
    rig.level.appendWave(wave);
    rig.field->selectWave(wave);
    structure.clearCellColorWeight(0, 0);
    structure.editCellColorWeight(0, 0);
    EXPECT_EQ(reports.take(), (Lines{"cell 0,1", "cell 0,1"}));
}

TEST_F(CanvasStructurePrimitivesTest, ZonesAndPadlocksEditTheSelection) {
    match3::Zone* zone = match3::Zone::Make("Zone 1", 0, 0, 0, 0);
    rig.level.appendZone(zone);
    structure.updateZone(5, 7, 2, 3);
    EXPECT_TRUE(reports.take().empty());
    structure.selectZone(zone);
    // The arguments are two opposite corners, row before column, and they are sorted: 5,7 and 2,3
    // become rows 2 to 5 and columns 3 to 7. The label puts width first, 5 columns by 4 rows.
    structure.updateZone(5, 7, 2, 3);
    EXPECT_EQ((std::array{zone->minRow, zone->maxRow, zone->minColumn, zone->maxColumn}),
              (std::array{2, 5, 3, 7}));
    // Its view is reloaded: the label tells the new size.
    const match3::CanvasZone* view = rig.field->findZone(*zone);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->labelText, "Zone 1 (5x4)");
    structure.scrollToZone(*zone);
    // The scroll goes to the middle of the zone, with cells of 50 units. Columns 3 to 7 span 150
    // to 400, so x is 275; rows 2 to 5 span 100 to 300, so y is 200.
    EXPECT_EQ(rig.field->getScrollX(), 275);
    EXPECT_EQ(rig.field->getScrollY(), 200);
    structure.removeZone(*zone);
    EXPECT_EQ(structure.getSelectedZone(), nullptr);

    match3::Padlock* padlock = match3::Padlock::Make();
    rig.level.field.padlocks.add(padlock);
    structure.setCellInPadlock(1, 1, true);
    structure.selectPadlock(padlock);
    structure.selectPadlock(padlock);
    structure.setCellInPadlock(1, 1, true);
    structure.setCellInPadlock(1, 1, true);
    structure.setCellInPadlock(1, 1, false);
    EXPECT_FALSE(padlock->contains(1, 1));
    structure.removePadlock(*padlock);
    EXPECT_EQ(structure.getSelectedPadlock(), nullptr);
    // The zone line is from the update made after selecting. The padlock edit without a selection,
    // the second select and the second add are silent, and removing the selected padlock clears
    // the selection without another padlock.active line.
    EXPECT_EQ(reports.take(), (Lines{"zone", "padlock.active", "padlock 1,1", "padlock 1,1"}));
}

TEST_F(CanvasStructurePrimitivesTest, TagBits) {
    rig.board({"."});
    match3::CellTag* tag = match3::CellTag::Make("t");
    rig.level.tags.add(tag);
    structure.insertCurrentTagAt(0, 0, true);
    EXPECT_TRUE(reports.take().empty());
    rig.field->selectTag(tag);
    structure.insertCurrentTagAt(0, 0, true);
    structure.insertCurrentTagAt(0, 0, true);
    const match3::CellTagging* tagging = structure.getCurrentTagAt(0, 0);
    ASSERT_NE(tagging, nullptr);
    // Inserting false keeps the tagging and turns its bit off, which is a different state from
    // having no tagging; clearing is what takes the object away.
    structure.insertCurrentTagAt(0, 0, false);
    EXPECT_EQ(structure.getCurrentTagAt(0, 0), tagging);
    EXPECT_FALSE(tagging->bit);
    structure.clearCurrentTagAt(0, 0);
    structure.clearCurrentTagAt(0, 0);
    EXPECT_EQ(structure.getCurrentTagAt(0, 0), nullptr);
    EXPECT_EQ(reports.take(), (Lines{"cell 0,0", "cell 0,0", "cell 0,0"}));
}

TEST_F(CanvasStructurePrimitivesTest, FossilsTurnInPlaceAndReplaceWhatTheyCover) {
    match3::FossilSet& fossils = rig.level.field.fossils;
    const auto rect = [](const match3::FossilTemplate& f) {
        return std::array{f.minRow(), f.minColumn(), f.maxRow(), f.maxColumn()};
    };
    // A 4x2 turned left lies across: placed with its top-left cell at the click.
    structure.modifyFossil(2, 3, &FossilType::Fossil_4x2, FossilRotation::RotateLeft);
    ASSERT_EQ(fossils.list.size(), 1u);
    const std::array placed = rect(*fossils.list[0]);
    EXPECT_EQ(placed[0], 2);
    EXPECT_EQ(placed[1], 3);
    // Clicking it again with its tool, in its rotation or the opposite one, turns it by half
    // a turn keeping the top-left cell.
    for (const FossilRotation* rotation :
         {&FossilRotation::RotateLeft, &FossilRotation::RotateLeft, &FossilRotation::RotateRight}) {
        // Read before the call, since the turn may replace the object in the list. The click is on
        // the bottom-right cell, 3,6, so a fossil is found by a cell it covers. Starting from
        // left, the tool matches the current rotation on the first pass and is its opposite on the
        // other two.
        const FossilRotation* before = fossils.list[0]->rotation;
        structure.modifyFossil(placed[2], placed[3], &FossilType::Fossil_4x2, *rotation);
        ASSERT_EQ(fossils.list.size(), 1u);
        EXPECT_EQ(fossils.list[0]->rotation, &FossilRotation::Invert(before));
        EXPECT_EQ(rect(*fossils.list[0]), placed);
    }
    EXPECT_EQ(reports.take(), (Lines(7, "fossil")));
    // A fossil over two others takes both.
    structure.modifyFossil(0, 0, &FossilType::Fossil_2x1, FossilRotation::Base);
    structure.modifyFossil(0, 1, &FossilType::Fossil_2x1, FossilRotation::Base);
    reports.take();
    // In its base rotation this covers rows 0 to 5 and columns 0 to 2. It meets both 2x1 fossils
    // and misses the 4x2, which starts at column 3. The three lines fit two fossils taken out and
    // one put in.
    structure.modifyFossil(0, 0, &FossilType::Fossil_6x3, FossilRotation::Base);
    ASSERT_EQ(fossils.list.size(), 2u);
    EXPECT_EQ(fossils.list[0]->type, &FossilType::Fossil_4x2);
    EXPECT_EQ(rect(*fossils.list[1]), (std::array{0, 0, 5, 2}));
    EXPECT_EQ(reports.take(), (Lines(3, "fossil")));
    // None removes the fossil at the cell and reports once more.
    structure.modifyFossil(1, 1, nullptr, FossilRotation::Base);
    structure.modifyFossil(1, 1, nullptr, FossilRotation::Base);
    ASSERT_EQ(fossils.list.size(), 1u);
    EXPECT_EQ(reports.take(), (Lines(2, "fossil")));
}

// Nothing is made or reported beyond the writer's range; the range's edges work.
TEST_F(CanvasStructurePrimitivesTest, NothingBeyondTheRange) {
    constexpr int32_t M = 16383;
    constexpr int32_t far = 2147483647;
    // With a normal cell in the corner, the refusals toward its outer neighbours below can't be
    // put down to an empty place.
    rig.level.field.cells.getCell(M, M).type = &match3::CellType::Normal;
    match3::Zone* zone = match3::Zone::Make(std::nullopt, 0, 0, 0, 0);
    rig.level.appendZone(zone);
    // An update without a selection is ignored anyway, so zone and padlock have to be selected for
    // the refusals to say something about the range.
    structure.selectZone(zone);
    match3::Padlock* padlock = match3::Padlock::Make();
    rig.level.field.padlocks.add(padlock);
    structure.selectPadlock(padlock);
    reports.take();
    // The pairs step one past the range in the row alone and in the column alone, then go to the
    // limits of int32_t, where computing row + 1 or row - 1 before the range check would overflow.
    for (auto [row, column] : {std::pair{M + 1, 0}, std::pair{0, -M - 1}, std::pair{far, far},
                               std::pair{-far - 1, -far - 1}}) {
        structure.addGravity(row, column, &Side::Bottom);
        structure.rotateGravity(row, column, &Side::Left);
        structure.putDiagonalGravity(row, column, Side::LeftTop, 1);
        structure.modifyPlateType(row, column, Side::Top, &match3::PlateRegistry::Solid());
        structure.makePortal("normal", 0, 0, Side::Top, row, column, Side::Top);
        structure.addOrEditGenerator(row, column, Side::Top);
        structure.putLiquid(row, column);
        structure.updateZone(0, 0, row, column);
        structure.setCellInPadlock(row, column, true);
        structure.modifyFossil(row, column, &FossilType::Fossil_2x1, FossilRotation::Base);
    }
    // Across the edge of the range: borders and corners toward cells beyond, a fossil reaching
    // past it.
    structure.addGravity(M, M, &Side::Right);
    structure.rotateGravity(M, M, &Side::Bottom);
    structure.putDiagonalGravity(M, M, Side::RightBottom, 8);
    structure.putDiagonalGravity(-M, -M, Side::LeftTop, 8);
    structure.modifyFossil(M, 0, &FossilType::Fossil_2x1, FossilRotation::Base);
    const match3::LevelField& f = rig.level.field;
    EXPECT_FALSE(f.borders.hasAny());
    EXPECT_FALSE(f.corners.hasAny());
    EXPECT_EQ(f.portals.get_count(), 0);
    EXPECT_EQ(f.generators.count(), 0u);
    EXPECT_FALSE(f.liquid.hasAny());
    EXPECT_TRUE(f.fossils.list.empty());
    EXPECT_FALSE(padlock->contains(M + 1, 0));
    EXPECT_EQ(zone->maxRow, 0);
    EXPECT_TRUE(reports.take().empty());
    // At the edge itself everything works.
    structure.addGravity(M, M, &Side::Left);
    structure.putDiagonalGravity(M, M, Side::LeftTop, 8);
    structure.addOrEditGenerator(-M, -M, Side::Top);
    structure.putLiquid(M, -M);
    structure.updateZone(-M, -M, M, M);
    structure.setCellInPadlock(M, M, true);
    structure.modifyFossil(M - 1, M, &FossilType::Fossil_2x1, FossilRotation::Base);
    EXPECT_EQ(reports.take(), (Lines{"border 16383,16383 left g1", "corner 16383,16383 lefttop",
                                     "generator.add -16383,-16383 top", "liquid 16383,-16383",
                                     "zone", "padlock 16383,16383", "fossil"}));
}

}  // namespace
