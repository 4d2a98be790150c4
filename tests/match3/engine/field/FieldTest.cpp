/*
 * Drives a real engine's field directly and checks cell and chip ordering, per-turn random draws,
 * the active frame, goal counting, scoring and the developer destroy. FieldRig starts the engine
 * from a bare level with seed 7; a test then makes the cells it needs and sets a frame, which
 * picks up those that lie inside it. The golden random values depend on every draw made since the
 * start, so an extra draw in the set-up or another order of cell creation changes them. Listener
 * calls land in the rig's log, emptied after start-up so that a test sees only its own events.
 */
#include "match3/engine/field/Field.h"
#include "match3/engine/field/generator/ColorAdjuster.h"
#include "match3/engine/field/moves/Reshuffler.h"
#include "match3/engine/field/subchip/SubchipFlowController.h"
#include "match3/engine/goal/GoalCounter.h"
#include "match3/engine/support/BareLevel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/trigger/BombTrigger.h"
#include "match3/engine/trigger/NukePattern.h"
#include "match3/level/Side.h"
#include "serialize/JsonParser.h"
#include "utils/ObjectUtil.h"

using namespace match3;
using namespace match3::testing;

namespace {

// tests/tools/kernel_golden.py, for level seed 7 and five cells.
const int32_t kAdjusterSeed = 1476693783;
const int32_t kRandomOrdersTurn1[] = {11351, 35214, 15266, 54806, 63738};
// Differs from turn 1 because each turn start redraws the order of every cell instead of keeping
// the first one.
const int32_t kRandomOrdersTurn2[] = {26640, 2154, 13769, 59054, 49504};
// Entry i is the creation index of the cell expected at position i, so the cell made second comes
// out first.
const int32_t kShuffled5[] = {1, 0, 4, 3, 2};
// The draw that follows the five-cell shuffle. A single draw spent on the later one-cell call
// would move the generator past it.
const int32_t kNextAfterShuffles = 63660;

// An engine over its real field, started from an empty level with seed 7 under a preset that
// shuffles the visual colours (six draws of the engine generator).
struct FieldRig {
    // The order of declaration matters: the listener writes into log, and field is bound to the
    // engine's own field, so each must come after what it refers to. Destruction runs in reverse,
    // so the engine goes before its listener and the log.
    std::vector<std::string> log;
    RecordingFake listener{log};
    Match3Engine engine;
    LevelInstance instance;
    Field& field = engine.field();

    FieldRig() {
        engine.setListener(&listener);
        // Small boards often have no move left; they end their turn without a reshuffle.
        engine.field().reshuffler().setMoveEvaluation({}, {});
        instance.level = match3::testing::makeBareLevel();
        instance.seed = 7;
        instance.level->info.limit = 3;
        engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, nullptr);
        // The listener is already attached while the engine starts, so whatever it noted until
        // here is dropped.
        log.clear();
    }
    // Cells at row 0, columns 0 to n - 1, in creation order.
    std::vector<EngineCell*> row(int n) {
        std::vector<EngineCell*> cells;
        for (int c = 0; c < n; ++c)
            cells.push_back(field.makeCell(0, c));
        return cells;
    }
};

EngineCell* cellAt(Field& field, int32_t row, int32_t column, int32_t order) {
    EngineCell* c = field.getAnyCell(row, column);
    if (!c)
        c = field.makeCell(row, column);
    // Set by hand, also on a cell that already exists, so that the comparisons do not depend on
    // the generator.
    c->randomOrder = order;
    return c;
}

TEST(FieldTest, CompareCellsAndCompareCellsInMatch) {
    FieldRig rig;
    Field& f = rig.field;
    EngineCell* a = cellAt(f, 2, 2, 100);
    EngineCell* higher = cellAt(f, 5, 5, 200);
    EngineCell* upper = cellAt(f, 1, 9, 100);
    EngineCell* left = cellAt(f, 2, 0, 100);
    struct Row {
        const EngineCell* x;
        const EngineCell* y;
        int32_t cells;
    };
    // A cell sorts before null. The higher random order wins first, so 200 at row 5 beats 100 at
    // row 2. With both at 100 the lower row wins (1 before 2), and within row 2 the lower column
    // (0 before 2).
    const Row rows[] = {{a, a, 0},       {nullptr, nullptr, 0}, {a, nullptr, -1}, {nullptr, a, 1},
                        {higher, a, -1}, {upper, a, -1},        {left, a, -1},    {a, left, 1}};
    for (const Row& r : rows)
        EXPECT_EQ(Field::CompareCells(r.x, r.y), r.cells);

    // Equal timestamps let the comparison reach the random order, where the match variant runs the
    // other way from CompareCells: here 100 comes before 200. Only the cell at column 0 gets a
    // later time, 60 against 50.
    a->lastMovedTimestamp = higher->lastMovedTimestamp = upper->lastMovedTimestamp = 50;
    left->lastMovedTimestamp = 60;
    EXPECT_EQ(Field::CompareCellsInMatch(left, a), -1) << "later movement first";
    EXPECT_EQ(Field::CompareCellsInMatch(a, higher), -1) << "lower random order first";
    EXPECT_EQ(Field::CompareCellsInMatch(upper, a), -1) << "then lower row";
    EXPECT_EQ(Field::CompareCellsInMatch(a, a), 0);
}

TEST(FieldTest, ScanlineSortPutsTheGivenCellsFirstAndKeepsTies) {
    FieldRig rig;
    Field& f = rig.field;
    EngineCell* p = f.makeCell(3, 3);
    EngineCell* q = f.makeCell(5, 0);
    EngineCell* r15 = f.makeCell(1, 5);
    EngineCell* r09 = f.makeCell(0, 9);
    std::vector<FakeChip*> chips;
    // Sets the chip's links directly; the chip is not put into the cell.
    const auto chip = [&](EngineCell* current, EngineCell* target) {
        FakeChip* c = FakeChip::Make();
        c->currentCell = current;
        c->targetCell = target;
        chips.push_back(c);
        return c;
    };
    FakeChip* c1 = chip(p, nullptr);
    FakeChip* c2 = chip(r15, nullptr);
    FakeChip* c3 = chip(nullptr, nullptr);
    FakeChip* c4 = chip(nullptr, r09);
    FakeChip* c5 = chip(nullptr, nullptr);
    FakeChip* c6 = chip(r15, nullptr);
    FakeChip* c7 = chip(q, nullptr);
    // Two chips in one cell compare as 1 both ways round, while two chips without any cell compare
    // as 0. The sign therefore says nothing about chips that share a cell; their order comes from
    // how the sort walks the list.
    EXPECT_EQ(Field::ChipsScanlineCompare(c2, c6, p, q), 1);
    EXPECT_EQ(Field::ChipsScanlineCompare(c6, c2, p, q), 1);
    EXPECT_EQ(Field::ChipsScanlineCompare(c3, c5, p, q), 0);
    std::vector<Chip*> list(chips.begin(), chips.end());
    f.sortChipsScanline(list, p, q);
    // c1 stands on p and c7 on q, so they lead although c7 was last in the list. c4 has only a
    // target, (0,9), which counts as its place and precedes (1,5), where c2 and c6 keep their list
    // order. c3 and c5 have no cell and end up last.
    EXPECT_EQ(list, (std::vector<Chip*>{c1, c7, c4, c2, c6, c3, c5}));
    for (FakeChip* c : chips) {
        // The cells never held these chips, so the links are cut before the chips are disposed of.
        c->currentCell = c->targetCell = nullptr;
        c->dispose();
    }
}

TEST(FieldTest, EveryTurnDrawsOneRandomOrderPerCellInCreationOrder) {
    FieldRig rig;
    EXPECT_EQ(rig.field.colorAdjust().seed(), kAdjusterSeed);
    std::vector<EngineCell*> cells = rig.row(5);
    rig.field.initializeTurn(1);
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i]->randomOrder, kRandomOrdersTurn1[i]) << i;
    rig.field.initializeTurn(2);
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i]->randomOrder, kRandomOrdersTurn2[i]) << i;
}

TEST(FieldTest, ShuffledActiveCellsDrawNTimesFromTheEngineGenerator) {
    FieldRig rig;
    std::vector<EngineCell*> cells = rig.row(5);
    // The arguments are first row, first column, last row and last column, with both ends
    // included, so this takes in all five cells.
    rig.field.setActiveFrame(0, 0, 0, 4);
    // This is a reference and not a copy, so the list is checked before the frame changes and the
    // next call is made.
    std::vector<EngineCell*>& shuffled = rig.field.getShuffledActiveCells();
    ASSERT_EQ(shuffled.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(shuffled[i], cells[static_cast<size_t>(kShuffled5[i])]) << i;
    rig.field.setActiveFrame(0, 0, 0, 0);
    EXPECT_EQ(rig.field.getShuffledActiveCells(), std::vector<EngineCell*>{cells[0]});
    EXPECT_EQ(rig.engine.rng().nextInt(65536), kNextAfterShuffles)
        << "one active cell draws nothing";
}

TEST(FieldTest, TurnStartResetsTheTurnStateAndGrowthWaitsOnTurnZero) {
    FieldRig rig;
    Field& f = rig.field;
    std::vector<EngineCell*> cells = rig.row(2);
    f.setActiveFrame(0, 0, 0, 1);
    // From here each piece of turn state gets a value other than its reset value; otherwise the
    // checks after the turn start would prove nothing.
    cells[0]->lock(f, 500);
    f.lockSwapSubmitUntil(70);
    f.setNextTag(9);
    f.countReshuffle();
    f.countReshuffle();
    rig.engine.queue().clear();
    f.initializeTurn(0);
    EXPECT_FALSE(f.canChocolateGrow() || f.canHotlavaGrow() || f.canGrassGrow() || f.canGumGrow());
    EXPECT_EQ(f.getSwapSubmitLock(), -1);
    EXPECT_EQ(f.peekNextTag(), 1);
    EXPECT_EQ(f.reshufflesThisTurnCount(), 0);
    EXPECT_FALSE(cells[0]->isLocked());
    EXPECT_TRUE(f.startingFrame.equals(f.activeFrame));
    // The turn start validates the cells it queued; their subchip nodes wait for the first
    // pass.
    EXPECT_TRUE(f.subchipFlow().hasInvalidatedCells());
    EXPECT_TRUE(f.hasInvalidatedCells());
    // One pass clears both kinds of pending work, the cells and the subchip nodes.
    f.validateFlow();
    EXPECT_FALSE(f.hasInvalidatedCells());
    f.initializeTurn(3);
    EXPECT_TRUE(f.canChocolateGrow() && f.canHotlavaGrow() && f.canGrassGrow() && f.canGumGrow());
    // The counter restarts at 1 with the turn, and makeNextTag hands out the current value before
    // moving on.
    EXPECT_EQ(f.makeNextTag(), 1);
    EXPECT_EQ(f.makeNextTag(), 2);
}

TEST(FieldTest, ActiveFrameLookupsAndFill) {
    FieldRig rig;
    Field& f = rig.field;
    EngineCell* a = f.makeCell(0, 0);
    EngineCell* b = f.makeCell(0, 2);
    EngineCell* c = f.makeCell(1, 1);
    EngineCell* outside = f.makeCell(6, 6);
    f.setActiveFrame(0, 0, 3, 2);
    EXPECT_EQ(f.activeCells, (std::vector<EngineCell*>{a, b, c}));
    for (size_t i = 0; i < f.activeCells.size(); ++i) {
        // activeIndex must match the cell's position in activeCells; a cell outside the frame
        // holds -1.
        EXPECT_EQ(f.activeCells[i]->activeIndex, static_cast<int32_t>(i));
        EXPECT_TRUE(f.activeCells[i]->active);
    }
    EXPECT_EQ(f.activeFrame.maxRow, 3) << "rows without cells stay in the frame";
    EXPECT_EQ(f.getActiveCell(0, 1), nullptr) << "a hole inside the frame";
    EXPECT_EQ(f.getActiveCell(6, 6), nullptr) << "outside the frame";
    EXPECT_EQ(f.getActiveCell(1, 1), c);
    EXPECT_EQ(f.getAnyCell(6, 6), outside);
    EXPECT_FALSE(outside->active);
    EXPECT_EQ(outside->activeIndex, -1);

    // This border lies between columns 2 and 3, on the frame's right outline. It can be asked for
    // from either side, even from (0,3), which is outside the frame and has no cell.
    f.borderSet.getOrCreateBorder(0, 2, Side::Right);
    f.borderSet.getOrCreateBorder(6, 6, Side::Right);
    EXPECT_NE(f.getActiveBorder(0, 2, Side::Right), nullptr) << "on the outline";
    EXPECT_NE(f.getActiveBorder(0, 3, Side::Left), nullptr) << "from the outside neighbour";
    EXPECT_EQ(f.getActiveBorder(6, 6, Side::Right), nullptr);

    // Unlike setActiveFrame, buildActiveFrame shrinks the frame to the rows and columns that hold
    // cells: 8 becomes 6 because the farthest cell is at (6,6).
    f.buildActiveFrame(0, 0, 8, 8);
    EXPECT_EQ(f.activeFrame.maxRow, 6);
    EXPECT_EQ(f.activeFrame.maxColumn, 6);
    // Only b lies in row 0 from column 1 on, so a drops out and must lose both its flag and its
    // index.
    f.buildActiveFrame(0, 1, 0, 8);
    EXPECT_EQ(f.activeCells, std::vector<EngineCell*>{b});
    EXPECT_FALSE(a->active);
    EXPECT_EQ(a->activeIndex, -1);
    try {
        // No cell lies in rows and columns 10 to 18, so there is nothing to shrink to and the call
        // throws.
        f.buildActiveFrame(10, 10, 18, 18);
        ADD_FAILURE();
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "active_frame_empty");
        EXPECT_EQ(e.why(), "Invalid start zone");
    }
}

class TransitionCover : public FakeCover {
public:
    TransitionCover(std::vector<std::string>& log, std::string name)
        : FakeCover(2), log_(log), name_(std::move(name)) {}
    void onBecomesActive(Field&) override { log_.push_back(name_ + ":active"); }
    void onBecomesInactive(Field&) override { log_.push_back(name_ + ":inactive"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class LeavingChip : public FakeChip {
public:
    static LeavingChip* Make(std::vector<std::string>& log) {
        // There is one shared instance, so a second Make would set up the same object again; use
        // one chip at a time.
        static LeavingChip chip;
        chip.initializeChip();
        chip.log_ = &log;
        return &chip;
    }
    // Must not delete, because the object is static.
    void dispose() override { releaseChip(); }
    void onLeaveActiveFrame() override { log_->push_back("chip:leaves"); }

private:
    std::vector<std::string>* log_ = nullptr;
};

TEST(FieldTest, RefillingTheFrameTellsLeavingCellsFirstAndCoversSeeBothTransitions) {
    FieldRig rig;
    Field& f = rig.field;
    std::vector<std::string> log;
    EngineCell* stays = f.makeCell(0, 0);
    EngineCell* leaves = f.makeCell(0, 1);
    f.setActiveFrame(0, 0, 0, 1);
    stays->putCover(f, new TransitionCover(log, "stays"));
    leaves->putCover(f, new TransitionCover(log, "leaves"));
    LeavingChip* chip = LeavingChip::Make(log);
    leaves->putChip(f, chip);
    log.clear();
    f.setActiveFrame(0, 0, 0, 0);
    // The chip in the leaving cell hears first. Then every cell of the old frame becomes inactive,
    // even the one that stays, and the cells of the new frame become active. A cover that stays
    // therefore sees a full off and on cycle.
    EXPECT_EQ(log, (std::vector<std::string>{"chip:leaves", "leaves:inactive", "stays:inactive",
                                             "stays:active"}));
    EXPECT_FALSE(leaves->active);
    EXPECT_EQ(leaves->activeIndex, -1);
    EXPECT_EQ(stays->activeIndex, 0);
    // The chip is static, so it is taken out before the rig and its cells are destroyed.
    leaves->extractChip(f);
}

TEST(FieldTest, MovingTheFrameTakesCornersInEitherOrderAndResetsTheRoom) {
    FieldRig rig;
    Field& f = rig.field;
    rig.row(4);
    rig.engine.roomScore = 40;
    rig.engine.roomTurn = 3;
    // The corners come as columns 3 and 1; the field orders them to 1 and 3, which leaves three of
    // the four cells active.
    f.moveFieldFrame(0, 3, 0, 1);
    EXPECT_EQ(f.activeFrame.minColumn, 1);
    EXPECT_EQ(f.activeFrame.maxColumn, 3);
    EXPECT_EQ(f.activeCells.size(), 3u);
    EXPECT_EQ(rig.engine.roomScore, 0);
    EXPECT_EQ(rig.engine.roomTurn, 0);
    EXPECT_EQ(rig.log, std::vector<std::string>{"onMoveFieldFrame(obj)"});
}

// Zones come from levels and scripts; a frame beyond MaxFrameSide per side is refused before
// anything changes, instead of allocating a slot per position.
TEST(FieldTest, AHugeFrameFailsWithAnExternalError) {
    FieldRig rig;
    Field& f = rig.field;
    rig.row(2);
    f.setActiveFrame(0, 0, 0, 1);
    struct Row {
        int32_t r0, c0, r1, c1;
        bool move;
    };
    // Both ends count, so rows 0 to 256 are 257 rows, one too many. The extreme values would
    // overflow a 32-bit span. The last row runs backwards, and setActiveFrame does not swap
    // corners as moveFieldFrame does, so its span is below 1 and is refused with the same code.
    const Row rows[] = {{0, 0, 256, 0, false},
                        {0, 0, 0, 300, false},
                        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, false},
                        {INT32_MAX, 0, INT32_MIN, 0, true},
                        {5, 5, 0, 0, false}};
    for (const Row& r : rows) {
        try {
            if (r.move)
                f.moveFieldFrame(r.r0, r.c0, r.r1, r.c1);
            else
                f.setActiveFrame(r.r0, r.c0, r.r1, r.c1);
            ADD_FAILURE() << r.r0 << " " << r.c0 << " " << r.r1 << " " << r.c1;
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "active_frame_too_large");
        }
        // Checked after each refusal: the earlier frame and its two cells must still be in place.
        EXPECT_EQ(f.activeFrame.maxColumn, 1);
        EXPECT_EQ(f.activeCells.size(), 2u);
    }
    try {
        f.setActiveFrame(0, 0, 0, 256);
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.why(),
                  "Active frame rows 0 to 0, columns 0 to 256 must span 1 to 256 rows and columns");
    }
    // From -100 to 155 is exactly 256 positions, so this is accepted, negative start included. The
    // grid holds a slot for every position, with or without a cell.
    f.setActiveFrame(-100, -100, 155, 155);
    EXPECT_EQ(f.activeCells.size(), 2u) << "the largest frame, mostly without cells";
    EXPECT_EQ(f.activeGrid.size(), 256u * 256u);
}

class PlateCounter : public GoalCounter {
public:
    // Each plate counts as one, so the region's total is simply the number of plates visited.
    int32_t countGoalsPlate(const Plate* plate) override { return plate ? 1 : 0; }
};

class CountedPlate : public Plate {
public:
    // The plate deletes itself, so it must be created with new.
    void dispose() override { delete this; }
};

// A row of three cells with a plate on each outer side: left, right, top and bottom.
void putPlatesAroundRow(FieldRig& rig) {
    Field& f = rig.field;
    rig.row(3);
    f.borderSet.getOrCreateBorder(0, 0, Side::Left)->putPlate(f, new CountedPlate());
    f.borderSet.getOrCreateBorder(0, 2, Side::Right)->putPlate(f, new CountedPlate());
    f.borderSet.getOrCreateBorder(0, 1, Side::Top)->putPlate(f, new CountedPlate());
    f.borderSet.getOrCreateBorder(0, 1, Side::Bottom)->putPlate(f, new CountedPlate());
}

TEST(FieldTest, RegionCountsThePlatesOnItsLeftAndTopEdgesOnly) {
    FieldRig rig;
    Field& f = rig.field;
    putPlatesAroundRow(rig);
    FieldFrame region;
    region.setFrom(0, 0, 0, 2);
    PlateCounter counter;
    // The region spans the whole row, yet the right and bottom plates are left out. Two adjoining
    // regions thus do not both count the border between them.
    EXPECT_EQ(f.countGoalsInRegion(counter, region, region), 2);
}

TEST(FieldTest, RegionWiderThanTheFieldCountsOnlyWhatTheFieldHolds) {
    FieldRig rig;
    Field& f = rig.field;
    putPlatesAroundRow(rig);
    FieldFrame all;
    // The walk has to be clipped to the area that holds cells, or these bounds would mean billions
    // of rows and columns.
    all.setFrom(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    FieldFrame outside;
    outside.setFrom(1000000, 1000000, INT32_MAX, INT32_MAX);
    PlateCounter counter;
    // Here the right and bottom plates count too: the right side of column 2 is the left edge of
    // column 3, which this region includes, and likewise for the row below.
    EXPECT_EQ(f.countGoalsInRegion(counter, all, all), 4)
        << "every plate, walked only where cells are";
    EXPECT_EQ(f.countGoalsInRegion(counter, outside, all), 0);
}

TEST(FieldTest, AddScoreReportsEvenZero) {
    FieldRig rig;
    EXPECT_EQ(rig.field.addScore(0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(rig.field.addScore(7, nullptr, nullptr, nullptr), 7);
    EXPECT_EQ(rig.engine.score(), 7);
    EXPECT_EQ(rig.engine.roomScore, 7);
    EXPECT_EQ(rig.log, (std::vector<std::string>{"onScoreChanged(null,null,null,0)",
                                                 "onScoreChanged(null,null,null,7)"}));
}

TEST(FieldTest, TwoEnginesWithTheSameSeedDrawTheSameOrders) {
    FieldRig one, two;
    std::vector<EngineCell*> a = one.row(4), b = two.row(4);
    // The engines advance alternately, so random state shared between them would show up as
    // differing orders.
    for (int turn = 1; turn <= 3; ++turn) {
        one.field.initializeTurn(turn);
        two.field.initializeTurn(turn);
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(a[i]->randomOrder, b[i]->randomOrder);
    }
}

TEST(FieldTest, DeveloperDestroyCascadesFromTheCellWithAFreshTag) {
    FieldRig rig;
    // The bomb's pattern is compared by address further down, so the engine must use this same set
    // of constants.
    rig.engine.setConstants(&gameConstants());
    // Runs the start-up to its end in large steps, because the destroy is to begin from an engine
    // that waits for a move.
    while (rig.engine.simulate(rig.engine.timestamp() + 100000) !=
           Match3Engine::SimulationCompleted) {
    }
    ASSERT_EQ(&rig.engine.state(), &EngineState::ReadyForMove);
    EngineCell* jam = rig.field.makeCell(0, 0);
    auto* jamTile = new FakeTile(Tile::LayerJam);
    jamTile->jam = true;
    jam->putTile(jamTile);
    rig.field.setActiveFrame(0, 0, 0, 0);
    rig.engine.debugDestroy(*jam, true);
    EXPECT_TRUE(rig.engine.cheated);
    EXPECT_EQ(&rig.engine.state(), &EngineState::Yield) << "a fresh turn was set up";
    ASSERT_EQ(rig.field.runningTriggers().size(), 1u);
    // The cast gives null for any other kind of trigger, hence the assertion before the fields are
    // read.
    auto* bomb = dynamic_cast<BombTrigger*>(rig.field.runningTriggers()[0]);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->cell, jam);
    EXPECT_EQ(bomb->colorMask, 0);
    EXPECT_EQ(bomb->pattern, &gameConstants().TintOmniFirst->left);
    // Tag 1 is the first one of a turn, which shows that the counter was reset before the bomb
    // took its tag.
    EXPECT_EQ(bomb->tag, 1);
    EXPECT_EQ(bomb->hitFlags, 4 | 8 | 1);
    EXPECT_EQ(bomb->hitSourceId, 11);
}

}  // namespace
