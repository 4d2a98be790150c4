/*
 * Stamps named waves onto small hand-built boards and compares the transcript, the pieces left on
 * the board and the wave count with what is expected. A test builds a PieceRig, appends waves to
 * its level, fills them, and clears the listener so that the records start with the stamping.
 * spawnWaveByName then checks the wave as a whole, opens a bracket (record 53), reports what it
 * replaces and closes the bracket (record 54). The later tests cover waves refused by the check,
 * which must leave no trace, and listeners that throw inside the bracket, after which the next
 * wave must still stamp.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverDrill.h"
#include "match3/engine/field/fossils/EngineFossilSet.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/wave/WaveGenerator.h"
#include "match3/engine/observer/BracketChecker.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellMutator.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/chip/ChipWafer.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeBush.h"
#include "match3/level/cover/CoverTypeDrill.h"
#include "match3/level/cover/CoverTypeDucks.h"
#include "match3/level/cover/CoverTypeIceCream.h"
#include "match3/level/cover/CoverTypeJewel.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/fossil/FossilType.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// The wave is appended while still empty and filled through the returned reference, so it has to
// be filled before it is spawned. Names need not be unique: the first test appends two waves
// called "w".
Wave& addWave(PieceRig& rig, const std::string& name) {
    Wave* wave = Wave::Create(name);
    rig.instance.level->appendWave(wave);
    return *wave;
}

// Row and column address the wave's own cells, which may lie outside the board. The template
// carries no data, which suits a normal chip but makes an egg unplaceable, as BadWaves uses.
void chipAt(Wave& wave, int32_t row, int32_t column, const ChipType& type) {
    wave.cells.getCell(row, column).setChip(ChipTemplate::Make(type, nullptr));
}

// Data stays null for covers that need none. A drill needs a CoverDataDrill with its count and
// priority, or the wave is refused.
void coverAt(Wave& wave, int32_t row, int32_t column, const CoverType& type,
             CoverData* data = nullptr) {
    wave.cells.getCell(row, column).covers.put(CoverTemplate::Make(type, data));
}

// A padlock of the board over one cell.
EnginePadlock* padlockOn(PieceRig& rig, const std::string& guid, int32_t row, int32_t column) {
    auto* padlock = new EnginePadlock(guid);
    padlock->addCell(row, column);
    rig.field.padlockManager().add(padlock);
    // A padlock added by hand needs this call to settle whether it is active; for a padlock that
    // comes with a wave, the commit does it.
    rig.field.padlockManager().updateActives();
    return padlock;
}

// A row of normal chips with a stone on the last cell.
struct Board {
    PieceRig rig{1, 3};
    Board() {
        for (int32_t c = 0; c < 3; ++c)
            rig.cell(0, c).putChip(rig.field, NormalChip::Make(rig.field));
        // The last cell holds a chip and, over it, a cover of TYPE_BOUND made with level 0, which
        // the tests look up in the Bounds layer.
        rig.cell(0, 2).putCover(rig.field,
                                CoverBound::Make(rig.field, CoverBound::TYPE_BOUND, 0, false));
        // Drops the records of the setup, so that the expected transcripts can begin at the wave's
        // own bracket.
        rig.clear();
    }
    WaveGenerator& waves() { return rig.field.waveGenerator(); }
};

TEST(WaveStampingTest, ANamedWaveIsStampedInOneBracketAndCounted) {
    Board board;
    Wave& first = addWave(board.rig, "w");
    chipAt(first, 0, 0, ChipRegistry::Regulars().Normal(Color::Blue));
    coverAt(first, 0, 1, CoverRegistry::Stone(0));
    // The board has one row and three columns, so this cell does not exist there. It costs the
    // wave neither an error nor a record.
    chipAt(first, 5, 5, ChipRegistry::Regulars().Normal(Color::Blue));
    Wave& second = addWave(board.rig, "w");
    // Would show up as a chip record on the third cell if the second wave of the name were stamped
    // too.
    chipAt(second, 0, 2, ChipRegistry::Regulars().Normal(Color::Blue));

    ASSERT_TRUE(board.waves().spawnWaveByName("w"));
    // Numbers follow the first appearance in the transcript, not the age of the piece. The old
    // chip of the first cell is Chip#1, the wave's chip Chip#2, and the chip that gives way to the
    // stone Chip#3, although it was on the board before Chip#2. The stone is reported ahead of the
    // chip it displaces.
    EXPECT_EQ(board.rig.listener.lines(),
              (Lines{"53 onWaveGenerationBegin(Wave#1)",
                     "68 onWaveReplacedChip(EngineCell#1, Chip#1, Chip#2, false)",
                     "69 onWaveReplacedCover(EngineCell#2, none, Cover#1, false)",
                     "68 onWaveReplacedChip(EngineCell#2, Chip#3, none, false)",
                     "54 onWaveGenerationEnd()"}))
        << "the first wave of the name; the cell outside the board is skipped";
    board.rig.listener.mark("spawn");
    EXPECT_TRUE(BracketChecker::Check(board.rig.listener.lines()).empty());
    EXPECT_EQ(board.rig.field.getWavesSpawnedCount(), 1);
    EXPECT_EQ(board.rig.cell(0, 1).currentChip, nullptr);
    EXPECT_NE(board.rig.cell(0, 1).covers.find(CoverLayer::Stone), nullptr);
    EXPECT_NE(board.rig.cell(0, 2).covers.find(CoverLayer::Bounds), nullptr);
}

TEST(WaveStampingTest, AnUnknownNameOrNoWaveChangesNothing) {
    Board board;
    // A wave is there, so the refusal below comes from the name and not from a level without
    // waves.
    addWave(board.rig, "w");
    EXPECT_FALSE(board.waves().spawnWaveByName("other"));
    EXPECT_FALSE(board.waves().spawnWave(nullptr));
    EXPECT_TRUE(board.rig.listener.lines().empty());
    EXPECT_EQ(board.rig.field.getWavesSpawnedCount(), 0);
}

TEST(WaveStampingTest, EqualCoversStayAndFrozenNeedsAChip) {
    Board board;
    board.rig.cell(0, 0).putCover(
        board.rig.field, CoverBound::Make(board.rig.field, CoverBound::TYPE_FROZEN, 1, false));
    // Both covers are remembered by address, so the checks at the end tell a cover that stayed
    // from an equal one put in its place.
    Cover* frozen = board.rig.cell(0, 0).covers.find(CoverLayer::Frozen);
    Cover* bounds = board.rig.cell(0, 2).covers.find(CoverLayer::Bounds);
    // extractChip hands the chip to the caller, who has to dispose of it. The cell is now empty
    // and has nothing for a frozen cover to hold.
    board.rig.cell(0, 1).extractChip(board.rig.field)->dispose();
    board.rig.clear();
    Wave& wave = addWave(board.rig, "w");
    coverAt(wave, 0, 0, CoverRegistry::Frozen(1));
    coverAt(wave, 0, 1, CoverRegistry::Frozen(0));
    // The bound on the board was made with 0 and this one with 1, yet the old one stays. Frozen
    // covers differ: there another level leads to a replacement, as the next test shows.
    coverAt(wave, 0, 2, CoverRegistry::Bound(1));
    ASSERT_TRUE(board.waves().spawnWaveByName("w"));
    EXPECT_EQ(board.rig.listener.lines(),
              (Lines{"53 onWaveGenerationBegin(Wave#1)", "54 onWaveGenerationEnd()"}));
    EXPECT_EQ(board.rig.cell(0, 0).covers.find(CoverLayer::Frozen), frozen);
    EXPECT_EQ(board.rig.cell(0, 2).covers.find(CoverLayer::Bounds), bounds);
    EXPECT_EQ(board.rig.cell(0, 1).covers.top, nullptr);
}

TEST(WaveStampingTest, AFrozenCoverOfAnotherLevelIsReplaced) {
    Board board;
    Cover* old = CoverBound::Make(board.rig.field, CoverBound::TYPE_FROZEN, 0, false);
    board.rig.cell(0, 0).putCover(board.rig.field, old);
    board.rig.clear();
    Wave& wave = addWave(board.rig, "w");
    coverAt(wave, 0, 0, CoverRegistry::Frozen(1));
    ASSERT_TRUE(board.waves().spawnWaveByName("w"));
    // One record names the old and the new cover together. There is no chip record, so the chip
    // under the ice is left alone.
    EXPECT_EQ(board.rig.listener.lines(),
              (Lines{"53 onWaveGenerationBegin(Wave#1)",
                     "69 onWaveReplacedCover(EngineCell#1, Cover#1, Cover#2, false)",
                     "54 onWaveGenerationEnd()"}));
    // The level belongs to CoverBound, so the cover found has to be cast; a cover of another class
    // gives null and stops the test here.
    const auto* frozen =
        dynamic_cast<const CoverBound*>(board.rig.cell(0, 0).covers.find(CoverLayer::Frozen));
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->level, 1);
}

TEST(WaveStampingTest, BlocksLeavingTheBoardLeaveNoRecord) {
    Board board;
    Wave& wave = addWave(board.rig, "w");
    coverAt(wave, 0, 0, CoverTypeDucks::Get(3));
    coverAt(wave, 0, 1, CoverTypeBush::Get(2));
    // Still true: a block that does not fit on the one-row board is left out and the rest of the
    // wave goes on. The ice cream and the fossils in BadWaves are stricter and have the whole wave
    // refused.
    ASSERT_TRUE(board.waves().spawnWaveByName("w"));
    EXPECT_EQ(board.rig.listener.lines(),
              (Lines{"53 onWaveGenerationBegin(Wave#1)", "54 onWaveGenerationEnd()"}))
        << "the ducks are skipped before the import, the bush dropped by it";
    EXPECT_EQ(board.rig.cell(0, 0).covers.top, nullptr);
    EXPECT_EQ(board.rig.cell(0, 1).covers.top, nullptr);
}

TEST(WaveStampingTest, AJewelClearsItsNineCellsButWhatTheWavePlacedAndPadlockCovers) {
    PieceRig rig(3, 3);
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c)
            rig.cell(r, c).putChip(rig.field, NormalChip::Make(rig.field));
    }
    // This cell holds a chip and a stone, both from the board, and the jewel has to clear both.
    rig.cell(2, 2).putCover(rig.field,
                            CoverBound::Make(rig.field, CoverBound::TYPE_STONE, 0, false));
    padlockOn(rig, "lock", 2, 0);
    rig.clear();
    Wave& wave = addWave(rig, "w");
    chipAt(wave, 0, 0, ChipRegistry::Regulars().Normal(Color::Blue));
    coverAt(wave, 0, 1, CoverRegistry::Bound(0));
    // Placed at the centre, the jewel spreads over rows 0 to 2 and columns 0 to 2, the whole
    // board. The wave's chip at 0, 0 and its bound at 0, 1 must survive that, while the board's
    // own chip at 0, 1 goes.
    coverAt(wave, 1, 1, CoverTypeJewel::Get(Color::Blue, 2));
    ASSERT_TRUE(rig.field.waveGenerator().spawnWaveByName("w"));
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            EXPECT_NE(rig.cell(r, c).covers.find(CoverLayer::Jewel), nullptr);
            if (r == 0 && c == 0)
                EXPECT_NE(rig.cell(r, c).currentChip, nullptr) << "the wave's own chip";
            else
                EXPECT_EQ(rig.cell(r, c).currentChip, nullptr);
        }
    }
    EXPECT_NE(rig.cell(0, 1).covers.find(CoverLayer::Bounds), nullptr) << "the wave's own";
    EXPECT_EQ(rig.cell(2, 2).covers.find(CoverLayer::Stone), nullptr);
    EXPECT_NE(rig.cell(2, 0).covers.find(CoverLayer::Padlock), nullptr);
    EXPECT_TRUE(BracketChecker::Check(rig.listener.lines()).empty());
}

TEST(WaveStampingTest, ABlockerPlateStaysUnderABlockerAndASolidOneReplacesIt) {
    PieceRig rig(1, 2);
    EngineBorder* border = rig.field.borderSet.getOrCreateBorder(0, 0, Side::Right);
    Plate* blocker = PlateBlocker::Make();
    border->putPlate(rig.field, blocker);
    rig.clear();
    Wave& same = addWave(rig, "same");
    // Nothing is put on the cell itself; the wave's whole content is the plate on the border to
    // its right.
    same.cells.getCell(0, 0);
    same.borders.getBorder(0, 0, Side::Right)
        .setPlate(PlateTemplate::Make(PlateRegistry::Blocker()));
    Wave& solid = addWave(rig, "solid");
    solid.cells.getCell(0, 0);
    solid.borders.getBorder(0, 0, Side::Right)
        .setPlate(PlateTemplate::Make(PlateRegistry::Solid()));
    ASSERT_TRUE(rig.field.waveGenerator().spawnWaveByName("same"));
    EXPECT_EQ(rig.listener.lines(),
              (Lines{"53 onWaveGenerationBegin(Wave#1)", "54 onWaveGenerationEnd()"}));
    // The same object, not a second blocker plate in its place.
    EXPECT_EQ(border->plate(), blocker);
    rig.clear();
    ASSERT_TRUE(rig.field.waveGenerator().spawnWaveByName("solid"));
    // Opening, one record, closing. This has to hold before the record at index 1 is read.
    ASSERT_EQ(rig.listener.lines().size(), 3u);
    EXPECT_EQ(rig.listener.lines()[1],
              "72 onWaveReplacedPlate(EngineBorder#1, Plate#1, Plate#2, false)");
    // Needed beside the next check, because a cast of a null plate is null as well and would pass
    // for a plate of another kind.
    EXPECT_NE(border->plate(), nullptr);
    EXPECT_EQ(dynamic_cast<PlateBlocker*>(border->plate()), nullptr);
}

TEST(WaveStampingTest, AWavePadlockReplacesThePadlockWithItsGuid) {
    PieceRig rig(1, 2);
    EnginePadlock* old = padlockOn(rig, "lock", 0, 0);
    rig.clear();
    Wave& wave = addWave(rig, "w");
    Padlock* padlock = Padlock::Make();
    // The guid alone links the two padlocks: the old one lies on cell 0, 0 and this one on 0, 1,
    // so they share no cell.
    padlock->guid = "lock";
    padlock->add(0, 1);
    wave.padlocks.add(padlock);
    ASSERT_TRUE(rig.field.waveGenerator().spawnWaveByName("w"));
    EXPECT_EQ(rig.listener.lines(),
              (Lines{"53 onWaveGenerationBegin(Wave#1)", "58 onCoverDestroyed(Cover#1, 0)",
                     "60 onCoverDecays(Cover#1)",
                     "188 onWaveReplacedPadlock(EnginePadlock#1, EnginePadlock#2)",
                     "186 onPadlockActive(EnginePadlock#2, true)", "54 onWaveGenerationEnd()"}))
        << "the old padlock's cover goes with it; the new one turns active at the commit";
    ASSERT_EQ(rig.field.padlockManager().padlocks().size(), 1u);
    const EnginePadlock* now = rig.field.padlockManager().padlocks()[0];
    // The old pointer is compared as an address and must not be dereferenced, since its padlock
    // has been replaced.
    EXPECT_NE(now, old);
    EXPECT_TRUE(now->hasCell(0, 1));
    EXPECT_EQ(rig.cell(0, 0).covers.find(CoverLayer::Padlock), nullptr);
    EXPECT_NE(rig.cell(0, 1).covers.find(CoverLayer::Padlock), nullptr);
    EXPECT_TRUE(now->active()) << "the activity is updated at the commit";
}

TEST(WaveStampingTest, ADrillOfTheSecondWaveOrdersAfterTheFirstWavesDrills) {
    PieceRig rig(2, 2);
    addWave(rig, "empty");
    Wave& drills = addWave(rig, "drills");
    coverAt(drills, 0, 0, CoverTypeDrill::Get(Side::Bottom, Color::Blue),
            CoverDataDrill::Make(3, 4));
    // Stamped for its place in the count: it makes the wave with the drill the second one.
    ASSERT_TRUE(rig.field.waveGenerator().spawnWaveByName("empty"));
    ASSERT_TRUE(rig.field.waveGenerator().spawnWaveByName("drills"));
    auto* core = dynamic_cast<CoverDrillCore*>(rig.cell(0, 0).covers.find(CoverLayer::Drill));
    ASSERT_NE(core, nullptr);
    // The priority given as 4 is multiplied by 100 and the wave's number added, so 4 * 100 + 2 =
    // 402. The factor keeps the given priority ahead of the wave number when drills are ordered.
    EXPECT_EQ(core->priority, 4 * 100 + 2);
    EXPECT_NE(rig.cell(1, 0).covers.find(CoverLayer::Drill), nullptr) << "the bit below";
}

TEST(WaveStampingTest, AWaveFossilReplacesTheFossilsItOverlaps) {
    PieceRig rig(2, 3);
    Wave& first = addWave(rig, "a");
    first.fossils.add(FossilTemplate::Make(FossilType::Fossil_2x1, 0, 0, FossilRotation::Base));
    Wave& second = addWave(rig, "b");
    // Same type, place and rotation as the first wave's fossil, so the two overlap on both cells,
    // rows 0 and 1 of column 0.
    second.fossils.add(FossilTemplate::Make(FossilType::Fossil_2x1, 0, 0, FossilRotation::Base));
    ASSERT_TRUE(rig.field.waveGenerator().spawnWaveByName("a"));
    rig.clear();
    ASSERT_TRUE(rig.field.waveGenerator().spawnWaveByName("b"));
    const Lines& lines = rig.listener.lines();
    ASSERT_EQ(lines.size(), 4u);
    // The old fossil is reported once although two cells overlap. Leaving and arriving are
    // separate records here, unlike chips and covers, where one record holds the old and the new
    // piece.
    EXPECT_EQ(lines[1], "71 onWaveReplacedFossil(Fossil#1, none, false)") << "once";
    EXPECT_EQ(lines[2], "71 onWaveReplacedFossil(none, Fossil#2, false)");
    EXPECT_EQ(rig.field.fossils().list().size(), 1u);
}

// A wave the engine cannot place raises its error before anything is stamped: the board, the
// wave count and the transcript stay as they were, and a later good wave stamps normally.
struct BadWave {
    // Labels the case in the failure trace; the wave itself is called "bad" in each case, which is
    // the name the messages quote.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work on
    // the wave passed in.
    void (*fill)(Wave& wave);
    const char* code;
    const char* message;
};

const BadWave BadWaves[] = {
    {"egg without its data", [](Wave& w) { chipAt(w, 0, 1, ChipRegistry::Egg(0)); },
     "missing_chip_data",
     "Wave 'bad': Chip 'egg' at row 0, column 1 has no container data saying what it holds"},
    {"drill without its data",
     [](Wave& w) { coverAt(w, 0, 1, CoverTypeDrill::Get(Side::Right, Color::Blue)); },
     "missing_drill_data", "Wave 'bad': the drill at row 0, column 1 has no count and priority"},
    {"ice cream rolling a ball off the board",
     [](Wave& w) { coverAt(w, 0, 1, CoverTypeIceCream::Get()); }, "icecream_ball_without_cell",
     "Wave 'bad': the ice cream at row 0, column 1 has a ball at row 1, column 1, which has no "
     "cell"},
    {"fossil off the board",
     [](Wave& w) {
         // The fossil takes two rows of one column: from row 0 it reaches row 1, which a board of
         // one row does not have.
         w.fossils.add(FossilTemplate::Make(FossilType::Fossil_2x1, 0, 1, FossilRotation::Base));
     },
     "invalid_fossil_placement",
     "Wave 'bad': the fossil at row 0, column 1 lies over row 1, column 1, which has no cell"},
    {"fossil at the end of the row range",
     [](Wave& w) {
         // One row further would overflow a 32-bit integer, so the check has to refuse this place
         // without computing the next row in that type. Its message names no second cell.
         w.fossils.add(
             FossilTemplate::Make(FossilType::Fossil_2x1, INT32_MAX, 0, FossilRotation::Base));
     },
     "invalid_fossil_placement",
     "Wave 'bad': the fossil at row 2147483647, column 0 lies outside the board"},
};

TEST(WaveStampingTest, ABadWaveChangesNothing) {
    for (const BadWave& bad : BadWaves) {
        SCOPED_TRACE(bad.name);
        Board board;
        Wave& wave = addWave(board.rig, "bad");
        // Valid contents on both sides of the faulty middle cell. If the wave were stamped piece
        // by piece until the error, the chip at 0, 0 would already have been replaced.
        chipAt(wave, 0, 0, ChipRegistry::Regulars().Normal(Color::Blue));
        coverAt(wave, 0, 2, CoverRegistry::Stone(0));
        bad.fill(wave);
        Chip* before = board.rig.cell(0, 0).currentChip;
        // Caught by hand because the code and the text of the error are compared as well.
        // ADD_FAILURE reports the case where nothing is thrown.
        try {
            board.waves().spawnWaveByName("bad");
            ADD_FAILURE() << "accepted";
        } catch (const EngineExternalError& error) {
            EXPECT_EQ(error.code(), bad.code);
            EXPECT_EQ(error.why(), bad.message);
        }
        EXPECT_TRUE(board.rig.listener.lines().empty());
        EXPECT_EQ(board.rig.field.getWavesSpawnedCount(), 0);
        EXPECT_EQ(board.rig.cell(0, 0).currentChip, before);
        EXPECT_EQ(board.rig.cell(0, 2).covers.find(CoverLayer::Stone), nullptr);
        // No batch may stay open after the refusal, or the good wave below could not stamp.
        EXPECT_FALSE(board.waves().isOpen());
        Wave& good = addWave(board.rig, "good");
        chipAt(good, 0, 0, ChipRegistry::Regulars().Normal(Color::Blue));
        EXPECT_TRUE(board.waves().spawnWaveByName("good"));
        // Opening, one chip record and closing. A leftover of the bad wave would add lines.
        EXPECT_EQ(board.rig.listener.lines().size(), 3u);
    }
}

TEST(WaveStampingTest, AChipIntoACellAChipIsFallingIntoIsRefusedBeforeAnythingChanges) {
    PieceRig rig(2, 1);
    Chip* falling = NormalChip::Make(rig.field);
    rig.cell(0, 0).putChip(rig.field, falling);
    // The falling chip registers with the cell below as its incoming chip, so that cell is not at
    // rest although no chip has landed there.
    falling->startFall(rig.field, rig.cell(1, 0));
    rig.clear();
    Wave& wave = addWave(rig, "w");
    // Harmless in itself, and in an earlier cell than the refused chip; it shows that the whole
    // wave is checked before the first piece is placed.
    coverAt(wave, 0, 0, CoverRegistry::Bound(0));
    chipAt(wave, 1, 0, ChipRegistry::Regulars().Normal(Color::Blue));
    try {
        rig.field.waveGenerator().spawnWaveByName("w");
        ADD_FAILURE() << "accepted";
    } catch (const EngineExternalError& error) {
        EXPECT_EQ(error.code(), "wave_cell_not_at_rest");
        EXPECT_EQ(error.why(),
                  "Wave 'w' puts a chip at row 1, column 0, where a chip is still moving");
    }
    EXPECT_TRUE(rig.listener.lines().empty());
    EXPECT_EQ(rig.cell(0, 0).covers.top, nullptr);
    // The refused wave has not disturbed the fall: the chip is still on its way to the lower cell.
    EXPECT_EQ(rig.cell(1, 0).incomingChip, falling);
}

// A failure after the check (here the view's) still closes the bracket and leaves no batch
// open, so the next wave stamps.
TEST(WaveStampingTest, AFailureWhileReportingClosesTheBracket) {
    struct FailingView : RecordingListener {
        // Throws without passing the call on to RecordingListener, so the chip leaves no line,
        // while the opening and closing of the bracket are still recorded.
        void onWaveReplacedChip(EngineCell*, Chip*, Chip*, bool) override {
            throw std::runtime_error("view failed");
        }
    } view;
    Board board;
    board.rig.engine.setListener(&view);
    Wave& wave = addWave(board.rig, "w");
    chipAt(wave, 0, 0, ChipRegistry::Regulars().Normal(Color::Blue));
    // The listener's own exception reaches the caller with its type unchanged.
    EXPECT_THROW(board.waves().spawnWaveByName("w"), std::runtime_error);
    EXPECT_EQ(view.lines(),
              (Lines{"53 onWaveGenerationBegin(Wave#1)", "54 onWaveGenerationEnd()"}));
    EXPECT_FALSE(board.waves().isOpen());
    // The rig's listener has recorded nothing since the board was set up, so the count at the end
    // covers the second wave alone.
    board.rig.engine.setListener(&board.rig.listener);
    Wave& cover = addWave(board.rig, "cover");
    // Uses another cell than the failed wave, so the result does not depend on how far the chip at
    // 0, 0 got.
    coverAt(cover, 0, 1, CoverRegistry::Bound(0));
    EXPECT_TRUE(board.waves().spawnWaveByName("cover"));
    EXPECT_EQ(board.rig.listener.lines().size(), 3u);
}

// A view failing at the wave's first report: nothing was stamped, and the padlocks the check
// made for the wave do not reach a later one.
TEST(WaveStampingTest, AFailureAtTheBracketsStartLeavesNothingForTheNextWave) {
    struct FailingView : RecordingListener {
        // Throws before anything is recorded, which is why the transcript is empty here, without
        // even a closing line.
        void onWaveGenerationBegin(const Wave*) override {
            throw std::runtime_error("view failed");
        }
    } view;
    Board board;
    board.rig.engine.setListener(&view);
    Wave& wave = addWave(board.rig, "w");
    Padlock* padlock = Padlock::Make();
    padlock->add(0, 0);
    // By the time the bracket opens, the check has already made an engine padlock from this one,
    // and it has to be dropped with the failed wave.
    wave.padlocks.add(padlock);
    EXPECT_THROW(board.waves().spawnWaveByName("w"), std::runtime_error);
    EXPECT_TRUE(view.lines().empty());
    EXPECT_EQ(board.rig.field.getWavesSpawnedCount(), 0);
    board.rig.engine.setListener(&board.rig.listener);
    Wave& cover = addWave(board.rig, "cover");
    coverAt(cover, 0, 1, CoverRegistry::Bound(0));
    EXPECT_TRUE(board.waves().spawnWaveByName("cover"));
    // Opening, one cover record and closing. A padlock carried over would add its own records here
    // and appear in the manager's list below.
    EXPECT_EQ(board.rig.listener.lines().size(), 3u);
    EXPECT_TRUE(board.rig.field.padlockManager().padlocks().empty());
}

}  // namespace
