/*
 * Runs batches of board changes through the wave generator and compares the exact list of listener
 * records. Between begin and commit, replacements and mutators are applied while removals are
 * queued; commit carries out the removals, then clears what is left of broken blocks, and only
 * then does the listener hear of it. Whatever the batch itself placed is spared by its removals.
 * Tests set up the board first, clear the records and then open the batch, since calls outside a
 * batch are refused with an error.
 */
#include "match3/engine/field/wave/WaveGenerator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/CellMutator.h"
#include "match3/level/cover/CoverLayer.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// The cover goes straight into the cell and not through the wave generator, so a later batch
// treats it as something that was already there.
CoverBound* boundIn(PieceRig& rig, int32_t row, int32_t column, int32_t type, int32_t level = 0) {
    CoverBound* cover = CoverBound::Make(rig.field, type, level, false);
    rig.cell(row, column).putCover(rig.field, cover);
    return cover;
}

Chip* chipIn(PieceRig& rig, int32_t row, int32_t column) {
    // Like the covers above, this chip is part of the old board and may be removed by a batch.
    Chip* chip = NormalChip::Make(rig.field);
    rig.cell(row, column).putChip(rig.field, chip);
    return chip;
}

// Places a cover the way a wave does: in the cell, then its removal requests.
void place(PieceRig& rig, int32_t row, int32_t column, Cover* cover) {
    rig.field.waveGenerator().replaceCoverFromCover(rig.cell(row, column), cover);
    // The cover itself decides which chips and covers have to make way for it, so a test using
    // this helper does not list them.
    cover->queueEraseOnSpawn(rig.field.waveGenerator());
}

// A duck pond over the block whose top-left cell is (row, column), pieces in index order.
void ducksOnBoard(PieceRig& rig, int32_t row, int32_t column) {
    // Pieces run down the columns: piece 0 is at (0, 0), 1 at (1, 0), 2 at (0, 1) and 3 at (1, 1),
    // each relative to the given cell.
    for (int32_t piece = 0; piece < 4; ++piece)
        rig.cell(row + piece % 2, column + piece / 2)
            .putCover(rig.field, CoverDucksPiece::Make(rig.field, piece, 0, 0));
}

TEST(WaveBatchTest, AStoneBlockerTakesTheFrozenCoverAndChipThenTheCoversItNamesAtCommit) {
    PieceRig rig(1, 2);
    chipIn(rig, 0, 0);
    boundIn(rig, 0, 0, CoverBound::TYPE_FROZEN);
    boundIn(rig, 0, 0, CoverBound::TYPE_CHOCOLATE);
    boundIn(rig, 0, 0, CoverBound::TYPE_BOUND);
    chipIn(rig, 0, 1);
    // Dropping the records of the setup leaves only those of the batch. Objects are numbered as
    // they first appear in the records, which is why the stone made last becomes Cover#1.
    rig.clear();
    WaveGenerator& waves = rig.field.waveGenerator();
    waves.begin();
    place(rig, 0, 0, CoverBound::Make(rig.field, CoverBound::TYPE_STONE, 1, false));
    // The stone has been placed by now, but the listener must not hear of it before the commit.
    EXPECT_TRUE(rig.listener.lines().empty()) << "records wait for the commit";
    // A cell counts as part of the batch once something was placed in it; its neighbour stays out.
    EXPECT_TRUE(waves.hasCell(rig.cell(0, 0)));
    EXPECT_FALSE(waves.hasCell(rig.cell(0, 1)));
    waves.commit();
    EXPECT_EQ(rig.listener.lines(),
              (Lines{"69 onWaveReplacedCover(EngineCell#1, none, Cover#1, false)",
                     "69 onWaveReplacedCover(EngineCell#1, Cover#2, none, false)",
                     "68 onWaveReplacedChip(EngineCell#1, Chip#1, none, false)",
                     "69 onWaveReplacedCover(EngineCell#1, Cover#3, none, false)"}))
        << "placement; the forced chip removal (frozen first, then the chip); then the "
           "statue, chocolate and frozen requests, of which only the chocolate is left";
    const EngineCell& cell = rig.cell(0, 0);
    EXPECT_EQ(cell.currentChip, nullptr);
    EXPECT_EQ(cell.covers.find(CoverLayer::Chocolate), nullptr);
    // The stone asks for the statue, chocolate and frozen layers. The bound cover is on none of
    // them, so it remains beside the stone.
    ASSERT_NE(cell.covers.find(CoverLayer::Bounds), nullptr) << "bounds are not named";
    EXPECT_NE(cell.covers.find(CoverLayer::Stone), nullptr);
    EXPECT_NE(rig.cell(0, 1).currentChip, nullptr);
    EXPECT_TRUE(rig.goals.entries.empty()) << "a wave removal is no goal";
}

TEST(WaveBatchTest, AChocolateBlockerTakesOnlyAPlainNormalChip) {
    PieceRig rig(1, 3);
    chipIn(rig, 0, 0);
    // The cast is needed because the helper returns a plain Chip, while makeFishy belongs to
    // MundaneChip.
    static_cast<MundaneChip*>(chipIn(rig, 0, 1))->makeFishy();
    Chip* bomb = BombChip::Make(rig.field);
    rig.cell(0, 2).putChip(rig.field, bomb);
    rig.clear();
    WaveGenerator& waves = rig.field.waveGenerator();
    waves.begin();
    // The same blocker goes onto three different chips, so any difference in the outcome comes
    // from the chip: the normal one goes, the fishy one and the bomb stay.
    for (int32_t c = 0; c < 3; ++c)
        place(rig, 0, c, CoverBound::Make(rig.field, CoverBound::TYPE_CHOCOLATE, 0, false));
    waves.commit();
    EXPECT_EQ(rig.cell(0, 0).currentChip, nullptr);
    EXPECT_NE(rig.cell(0, 1).currentChip, nullptr) << "fishy";
    EXPECT_EQ(rig.cell(0, 2).currentChip, bomb);
}

TEST(WaveBatchTest, RemovalsSkipTheChipsAndCoversTheBatchPlaced) {
    PieceRig rig(1, 1);
    chipIn(rig, 0, 0);
    rig.clear();
    WaveGenerator& waves = rig.field.waveGenerator();
    waves.begin();
    Chip* fresh = NormalChip::Make(rig.field);
    // The old chip is swapped out here, so from now on the cell holds only a chip that the batch
    // has placed.
    waves.replaceChipFromChip(rig.cell(0, 0), fresh);
    CoverBound* frozen = CoverBound::Make(rig.field, CoverBound::TYPE_FROZEN, 0, false);
    waves.replaceCoverFromCover(rig.cell(0, 0), frozen);
    // Stone normally forces out both the chip and the frozen cover, as the first test shows; here
    // both are new and have to survive.
    place(rig, 0, 0, CoverBound::Make(rig.field, CoverBound::TYPE_STONE, 0, false));
    // This asks for the covers of every layer, and still finds nothing it may take, because the
    // frozen cover and the stone are both from this batch. That leaves exactly three records, one
    // for each placement.
    waves.queueRemoveCover(&rig.cell(0, 0), CoverLayer::MetaAll);
    waves.commit();
    EXPECT_EQ(rig.cell(0, 0).currentChip, fresh);
    EXPECT_EQ(rig.cell(0, 0).covers.find(CoverLayer::Frozen), frozen);
    EXPECT_EQ(rig.listener.lines(),
              (Lines{"68 onWaveReplacedChip(EngineCell#1, Chip#1, Chip#2, false)",
                     "69 onWaveReplacedCover(EngineCell#1, none, Cover#1, false)",
                     "69 onWaveReplacedCover(EngineCell#1, none, Cover#2, false)"}));
}

TEST(WaveBatchTest, RequestsOutsideTheBoardQueueNothing) {
    PieceRig rig(1, 1);
    chipIn(rig, 0, 0);
    rig.clear();
    WaveGenerator& waves = rig.field.waveGenerator();
    waves.begin();
    waves.queueRemoveChip(nullptr, true);
    // The last two arguments are an offset from the given cell. On a board of one cell both (0, 1)
    // and (-1, 0) fall outside, and a null cell is ignored in the same way.
    waves.queueRemoveChip(&rig.cell(0, 0), true, 0, 1);
    waves.queueRemoveCover(&rig.cell(0, 0), CoverLayer::MetaAll, -1, 0);
    // An offset of (0, 0) means the cell itself, so this request must work and gives the single
    // record below.
    waves.queueRemoveChip(&rig.cell(0, 0), true, 0, 0);
    waves.commit();
    EXPECT_EQ(rig.listener.lines(),
              (Lines{"68 onWaveReplacedChip(EngineCell#1, Chip#1, none, false)"}));
}

TEST(WaveBatchTest, ClearingEveryCoverTakesTheOtherPiecesOfABlockAtTheEnd) {
    PieceRig rig(2, 3);
    ducksOnBoard(rig, 0, 0);
    chipIn(rig, 0, 2);
    rig.clear();
    WaveGenerator& waves = rig.field.waveGenerator();
    waves.begin();
    // The request names one cell, but a block cannot live on with a piece missing, so the other
    // three pieces go as well.
    waves.queueRemoveCover(&rig.cell(0, 0), CoverLayer::MetaAll);
    waves.queueRemoveChip(&rig.cell(0, 2), false);
    waves.commit();
    // The chip is reported first although its removal was queued second; the covers follow, one
    // record for each of the four pieces.
    EXPECT_EQ(rig.listener.lines(),
              (Lines{"68 onWaveReplacedChip(EngineCell#1, Chip#1, none, false)",
                     "69 onWaveReplacedCover(EngineCell#2, Cover#1, none, false)",
                     "69 onWaveReplacedCover(EngineCell#3, Cover#2, none, false)",
                     "69 onWaveReplacedCover(EngineCell#4, Cover#3, none, false)",
                     "69 onWaveReplacedCover(EngineCell#5, Cover#4, none, false)"}));
    for (int32_t r = 0; r < 2; ++r) {
        for (int32_t c = 0; c < 2; ++c)
            EXPECT_EQ(rig.cell(r, c).covers.top, nullptr) << r << "," << c;
    }
}

TEST(WaveBatchTest, ANewPieceOnABlocksLayerLeavesTheOtherPiecesForTheEndReportedOnce) {
    PieceRig rig(2, 2);
    ducksOnBoard(rig, 0, 0);
    rig.clear();
    WaveGenerator& waves = rig.field.waveGenerator();
    waves.begin();
    // The new cover on the ducks' layer replaces piece 0; a queued removal takes piece 3,
    // so only pieces 1 and 2 are left for the end.
    waves.replaceCoverFromCover(rig.cell(0, 0), CoverDucksPiece::Make(rig.field, 0, 0, 0));
    waves.queueRemoveCover(&rig.cell(1, 1), CoverLayer::Ducks);
    waves.commit();
    // The cells are numbered in the order of the reports: EngineCell#2 is (1, 1), whose queued
    // removal runs before pieces 1 and 2 are cleared. Piece 3 must not turn up again among the
    // leftovers.
    EXPECT_EQ(rig.listener.lines(),
              (Lines{"69 onWaveReplacedCover(EngineCell#1, Cover#1, Cover#2, false)",
                     "69 onWaveReplacedCover(EngineCell#2, Cover#3, none, false)",
                     "69 onWaveReplacedCover(EngineCell#3, Cover#4, none, false)",
                     "69 onWaveReplacedCover(EngineCell#4, Cover#5, none, false)"}));
    // The cleanup has to spare the new piece, even though it lies on the same layer as the block
    // being cleared.
    EXPECT_NE(rig.cell(0, 0).covers.find(CoverLayer::Ducks), nullptr);
    EXPECT_EQ(rig.cell(0, 1).covers.top, nullptr);
    EXPECT_EQ(rig.cell(1, 0).covers.top, nullptr);
    EXPECT_EQ(rig.cell(1, 1).covers.top, nullptr);
}

TEST(WaveBatchTest, JamMutatorsKeepTheirJamAndClearTheRestWithEraserEffects) {
    PieceRig rig(1, 3);
    rig.cell(0, 1).putTile(TileEngineJam::Make(rig.field));
    rig.cell(0, 2).putTile(TileEngineJam::Make(rig.field));
    boundIn(rig, 0, 0, CoverBound::TYPE_HONEY);
    rig.clear();
    WaveGenerator& waves = rig.field.waveGenerator();
    waves.begin();
    // Once a batch has jam mutators, jam in cells without one is removed. The left cell gets new
    // jam, the right cell keeps its own without a record, and the middle cell loses its jam at the
    // commit.
    waves.applyMutator(rig.cell(0, 0), CellMutator::XJam);
    waves.applyMutator(rig.cell(0, 2), CellMutator::XJam);
    waves.applyMutator(rig.cell(0, 0), CellMutator::EraserHoney);
    // There is no honey in the middle cell, so this eraser adds no record.
    waves.applyMutator(rig.cell(0, 1), CellMutator::EraserHoney);
    waves.commit();
    // The last value of a record is true only for the honey, which an eraser took away; the jam
    // placed and the jam removed both carry false.
    EXPECT_EQ(rig.listener.lines(),
              (Lines{"70 onWaveReplacedTile(EngineCell#1, none, Tile#1, false)",
                     "69 onWaveReplacedCover(EngineCell#1, Cover#1, none, true)",
                     "70 onWaveReplacedTile(EngineCell#2, Tile#2, none, false)"}))
        << "the jam of the middle cell goes; the right cell already had jam";
}

TEST(WaveBatchTest, AnEnergyCubeMutatorKeepsItsCubeAndClearsTheOthers) {
    PieceRig rig(1, 3);
    Subchip* kept = SubchipEnergycube::Make();
    rig.cell(0, 1).putSubchip(kept);
    rig.cell(0, 2).putSubchip(SubchipEnergycube::Make());
    rig.clear();
    WaveGenerator& waves = rig.field.waveGenerator();
    waves.begin();
    waves.applyMutator(rig.cell(0, 0), CellMutator::XEnergycube);
    // This cell already has a cube, so the mutator only marks it as one to keep: the same object
    // stays and nothing is reported.
    waves.applyMutator(rig.cell(0, 1), CellMutator::XEnergycube);
    waves.commit();
    // EngineCell#2 is the third cell, not the second, because the middle cell never appears in the
    // records.
    EXPECT_EQ(rig.listener.lines(),
              (Lines{"73 onWaveReplacedSubchip(EngineCell#1, none, Subchip#1, false)",
                     "73 onWaveReplacedSubchip(EngineCell#2, Subchip#2, none, false)"}))
        << "a cube for the empty cell; the cell that had one keeps it; the third loses its own";
    EXPECT_NE(rig.cell(0, 0).subchip, nullptr);
    EXPECT_EQ(rig.cell(0, 1).subchip, kept);
    EXPECT_EQ(rig.cell(0, 2).subchip, nullptr);
}

TEST(WaveBatchTest, MakeFishyMarksAMundaneChipInPlaceAndFillsAnEmptyCell) {
    PieceRig rig(1, 2);
    Chip* chip = chipIn(rig, 0, 0);
    rig.clear();
    WaveGenerator& waves = rig.field.waveGenerator();
    waves.begin();
    waves.applyMutator(rig.cell(0, 0), CellMutator::MakeFishy);
    // The chip is already fishy by now, so the repeat must not add another record.
    waves.applyMutator(rig.cell(0, 0), CellMutator::MakeFishy);
    waves.applyMutator(rig.cell(0, 1), CellMutator::MakeFishy);
    waves.commit();
    EXPECT_TRUE(Chip::IsFishy(chip));
    EXPECT_TRUE(Chip::IsFishy(rig.cell(0, 1).currentChip));
    // The first record names Chip#1 on both sides because the chip was changed in place; the empty
    // cell gets a new chip, shown as none before it.
    EXPECT_EQ(rig.listener.lines(),
              (Lines{"68 onWaveReplacedChip(EngineCell#1, Chip#1, Chip#1, false)",
                     "68 onWaveReplacedChip(EngineCell#2, none, Chip#2, false)"}));
}

TEST(WaveBatchTest, ReplacementsAndRequestsOutsideABatchAreRefused) {
    PieceRig rig(1, 1);
    Chip* chip = chipIn(rig, 0, 0);
    rig.clear();
    WaveGenerator& waves = rig.field.waveGenerator();
    EngineCell& cell = rig.cell(0, 0);
    // Some of these calls pass null, yet they are expected to fail with the same message, so the
    // check for an open batch has to come before any look at the arguments.
    const std::function<void()> operations[] = {
        [&] { waves.replaceChipFromTemplate(cell, nullptr); },
        [&] { waves.replaceCoverFromCover(cell, nullptr); },
        [&] { waves.replaceTileFromTile(cell, nullptr); },
        [&] { waves.applyMutator(cell, CellMutator::MakeFishy); },
        [&] { waves.queueRemoveChip(&cell, true); },
        [&] { waves.queueRemoveSubchip(&cell); },
    };
    for (const auto& operation : operations) {
        try {
            operation();
            // Getting here means that the call did not throw, which would otherwise go unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const EngineInternalError& error) {
            EXPECT_EQ(error.why(), "wave replacement outside a wave batch");
        }
    }
    // An empty batch would carry out anything the refused calls had left in the queue, so the
    // untouched chip shows that they queued nothing.
    waves.begin();
    waves.commit();
    EXPECT_EQ(cell.currentChip, chip) << "no request waited for the next commit";
    EXPECT_FALSE(Chip::IsFishy(chip));
    EXPECT_TRUE(rig.listener.lines().empty());
}

TEST(WaveBatchTest, TrophiesGoOnColourAndOmniChipsOnly) {
    PieceRig rig(1, 1);
    Chip* normal = NormalChip::Make(rig.field);
    EXPECT_TRUE(WaveGenerator::canHaveAttachedTrophy(normal));
    // Null is a valid question with the answer false, so callers may ask about an empty cell
    // without checking first.
    EXPECT_FALSE(WaveGenerator::canHaveAttachedTrophy(nullptr));
    // The chip never entered a cell, so the test has to dispose of it.
    normal->dispose();
}

}  // namespace
