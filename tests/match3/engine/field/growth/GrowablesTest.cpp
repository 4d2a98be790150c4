/*
 * Grows chocolate, hot lava, grass and gum on small boards written as text, and checks where the
 * new piece lands, which events are reported and how many random draws are spent. A test places
 * its pieces through GrowRig, calls startTurn, predicts the draws on a copy of the engine's
 * generator, and only then grows. The predicted answers tell which cell must have been chosen, and
 * equal generator states afterwards show that no draw was added or left out. Several tests repeat
 * this over a range of seeds, so that the expectations do not hang on one lucky choice.
 */
#include "match3/engine/field/growth/Growables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/level/cover/CoverLayer.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;
using Pos = std::pair<int32_t, int32_t>;

// 'x' is a bomb: it accepts chocolate with low priority, and chocolate never eats it.
AsciiBoard::ChipFactory bombsForX() {
    // Only negative slots get a bomb; the others go to the regular factory, so lettered cells keep
    // their ordinary chips.
    return [](Field& field, EngineCell& cell, int32_t slot) -> Chip* {
        if (slot < 0)
            return BombChip::Make(field);
        return AsciiBoard::RegularChips()(field, cell, slot);
    };
}

// Owns the board for one test. Pieces that are to act as sources go in before startTurn, because
// marking happens there, and a piece placed later is not marked by it.
struct GrowRig {
    explicit GrowRig(std::string_view text, int32_t seed = 7)
        : board(text, seed, bombsForX()), field(board.field) {}

    CoverBound* bound(int32_t row, int32_t column, int32_t type, int32_t level = 0) {
        CoverBound* cover = CoverBound::Make(field, type, level, false);
        board.cell(row, column)->putCover(field, cover);
        return cover;
    }
    // Returns the tile with its concrete type, so a test can hold on to it and later check that
    // the cell still has the same object on top.
    template <class Kind>
    Kind* tile(int32_t row, int32_t column, Kind* made) {
        board.cell(row, column)->putTile(made);
        return made;
    }
    // Starts turn 1 (growth allowed, pieces on active cells marked) with a clean transcript.
    void startTurn(int32_t turn = 1) {
        field.initializeTurn(turn);
        // Cleared after the turn has begun, so that events from starting the turn do not mix with
        // those of growth.
        board.listener.clear();
    }
    // Null when the layer holds nothing or something other than a CoverBound. Hot lava is found in
    // the Chocolate layer too, so a test that cares which of the two grew must also check type.
    const CoverBound* boundAt(int32_t row, int32_t column, int32_t layer) const {
        return dynamic_cast<const CoverBound*>(board.cell(row, column)->covers.find(layer));
    }
    // Goes by layer and not by type, so hot lava would be listed as well. The order is that of
    // activeCells.
    std::vector<Pos> chocolateCells() const {
        std::vector<Pos> out;
        for (EngineCell* cell : field.activeCells) {
            if (cell->covers.find(CoverLayer::Chocolate))
                out.emplace_back(cell->row, cell->column);
        }
        return out;
    }
    // Comparing this string before and after a call shows whether the call advanced the generator.
    std::string rngState() { return field.engine().rng().stateToString(); }
    // The generator as it would be after the draws with these bounds; the answers of the
    // draws in order.
    std::vector<int32_t> expectDraws(std::initializer_list<int32_t> bounds, EngineRNG& copy) {
        // Works on a copy, so predicting does not advance the engine's own generator. Call it
        // after startTurn and right before growing, or the copy starts from a different state than
        // the growth does.
        copy = field.engine().rng();
        std::vector<int32_t> answers;
        // The bounds must be listed in the order in which growth draws, since each answer depends
        // on the draws before it.
        for (int32_t n : bounds)
            answers.push_back(copy.nextInt(n));
        return answers;
    }

    // Declared before field, which is bound to a member of it; members are initialised in
    // declaration order.
    AsciiBoard board;
    Field& field;
};

// Both pieces have ordinary neighbours to grow into, so the turn number is what holds them back.
TEST(GrowablesTest, NothingGrowsOnTurnZeroAndNoDrawIsMade) {
    GrowRig rig("a b\nc d");
    rig.bound(0, 0, CoverBound::TYPE_CHOCOLATE);
    rig.tile(1, 1, TileEngineGrass::Make(rig.field));
    rig.startTurn(0);
    const std::string before = rig.rngState();
    EXPECT_FALSE(rig.field.growables().grow());
    EXPECT_EQ(rig.rngState(), before);
    EXPECT_TRUE(rig.board.listener.lines().empty());
}

// Sources at (0,0) and (0,2) offer (1,0), (0,1), (1,2), (0,1): the cell between them stands
// twice in the list of one draw over four.
TEST(GrowablesTest, ChocolateDrawsOnceOverTheListWhereACellBesideTwoSourcesStandsTwice) {
    // In the order in which growth lists its candidates, so that the predicted answer can serve as
    // an index: 1 and 3 both mean (0,1).
    const Pos list[] = {{1, 0}, {0, 1}, {1, 2}, {0, 1}};
    int32_t middle = 0;
    for (int32_t seed = 1; seed <= 12; ++seed) {
        GrowRig rig("a b c\nd e f", seed);
        rig.bound(0, 0, CoverBound::TYPE_CHOCOLATE);
        rig.bound(0, 2, CoverBound::TYPE_CHOCOLATE);
        rig.startTurn();
        EngineRNG expected;
        // A single draw with bound 4 and not 3, because the shared cell is not merged into one
        // entry.
        const int32_t r = rig.expectDraws({4}, expected)[0];
        EXPECT_TRUE(rig.field.growables().growChocolate());
        EXPECT_EQ(rig.rngState(), expected.stateToString()) << seed;
        const Pos chosen = list[r];
        const CoverBound* grown = rig.boundAt(chosen.first, chosen.second, CoverLayer::Chocolate);
        // Must stop the test here, as the lines below dereference the cover.
        ASSERT_NE(grown, nullptr) << seed;
        EXPECT_EQ(grown->type, CoverBound::TYPE_CHOCOLATE);
        EXPECT_FALSE(grown->marked) << "grown this turn, it spreads from the next one";
        // The two sources and one new piece, so exactly one cell was taken.
        EXPECT_EQ(rig.chocolateCells().size(), 3u);
        EXPECT_FALSE(rig.field.canChocolateGrow());
        EXPECT_FALSE(rig.field.growables().growChocolate()) << "once per turn";
        // Counts the seeds that chose the shared cell, adding one for a match and zero otherwise.
        middle += chosen == Pos{0, 1};
        if (seed == 1) {
            // Read after the refused second call as well, so it also shows that the refusal
            // reports nothing. The chip is eaten between the begin and end events.
            EXPECT_EQ(rig.board.listener.lines(),
                      (Lines{"64 onChocolateGrowBegin(EngineCell#1, Cover#1)",
                             "44 onChipDestroyed(Chip#1, eaten_by_chocolate)",
                             "43 onChipProcs(Chip#1)", "65 onChocolateGrowEnd(EngineCell#1)"}));
        }
    }
    // Makes sure that the doubled entry was really hit by some seed; otherwise the loop could pass
    // without ever testing it.
    EXPECT_GT(middle, 0);
}

// The source at (0,0) has two neighbours, an ordinary chip at (0,1) and a bomb at (1,0). The bomb
// cell is left out while a full acceptor exists, so all six seeds must give (0,1).
TEST(GrowablesTest, CellsThatFullyAcceptChocolateGoBeforeLowPriorityOnesWithoutADraw) {
    for (int32_t seed = 1; seed <= 6; ++seed) {
        GrowRig rig("a a\nx b", seed);
        rig.bound(0, 0, CoverBound::TYPE_CHOCOLATE);
        rig.startTurn();
        const std::string before = rig.rngState();
        EXPECT_TRUE(rig.field.growables().growChocolate());
        EXPECT_NE(rig.boundAt(0, 1, CoverLayer::Chocolate), nullptr) << seed;
        EXPECT_EQ(rig.rngState(), before) << "one passing entry: a draw of bound 1";
    }
}

// The volcano stands on a cell without a chip and has the bomb as its only neighbour, so the
// low-priority cell is taken when there is nothing better.
TEST(GrowablesTest, ChocolateOverABonusChipLeavesTheChipAndAVolcanoFeedsChocolate) {
    GrowRig rig("x\n.");
    rig.bound(1, 0, CoverBound::TYPE_VOLCANO);
    rig.startTurn();
    // Remembered before growing, to prove that the very same chip is still there under the
    // chocolate.
    Chip* bomb = rig.board.cell(0, 0)->currentChip;
    EXPECT_TRUE(rig.field.growables().growChocolate());
    EXPECT_NE(rig.boundAt(0, 0, CoverLayer::Chocolate), nullptr);
    EXPECT_EQ(rig.board.cell(0, 0)->currentChip, bomb);
    EXPECT_FALSE(bomb->isDecaying());
    EXPECT_TRUE(rig.board.listener.lines().size() == 2u) << "begin and end, no chip destroyed";
}

// Each case starts from chocolate at (0,0) with (0,1) as its only possible target and then spoils
// one condition. With no candidates left, growth must return false and make no draw.
TEST(GrowablesTest, ChocolateNeverCrossesAPlateNorEntersALockedCoveredOrLateCell) {
    const struct {
        const char* name;
        std::string board;
        std::function<void(GrowRig&)> block;
    } cases[] = {
        {"plate", "a b\nplate 0,0 right", [](GrowRig&) {}},
        {"swap-locked", "a b", [](GrowRig& rig) { rig.board.cell(0, 1)->swapLocked = true; }},
        {"covered", "a b", [](GrowRig& rig) { rig.bound(0, 1, CoverBound::TYPE_HONEY); }},
        {"empty cell", "a .", [](GrowRig&) {}},
        {"unmarked source", "a b",
         [](GrowRig& rig) {
             // Takes back the mark that startTurn has just set, which makes the source look as if
             // it had arrived during the turn. The cast is needed because boundAt returns a const
             // cover.
             const_cast<CoverBound*>(rig.boundAt(0, 0, CoverLayer::Chocolate))->marked = false;
         }},
    };
    for (const auto& c : cases) {
        GrowRig rig(c.board);
        rig.bound(0, 0, CoverBound::TYPE_CHOCOLATE);
        rig.startTurn();
        // Has to follow startTurn: the unmarked case would otherwise be undone by the marking.
        c.block(rig);
        const std::string before = rig.rngState();
        EXPECT_FALSE(rig.field.growables().grow()) << c.name;
        EXPECT_EQ(rig.rngState(), before) << c.name;
        EXPECT_EQ(rig.chocolateCells(), (std::vector<Pos>{{0, 0}})) << c.name;
    }
}

TEST(GrowablesTest, AHitOnChocolateStopsItsGrowthForTheTurn) {
    GrowRig rig("a b c");
    // Level 1 lets the cover outlive the hit at level 0. Were it removed, the missing growth would
    // only show that there was no source left.
    rig.bound(0, 0, CoverBound::TYPE_CHOCOLATE, 1);
    rig.startTurn();
    HitSource* hit = HitSource::Make(HitSource::ID_DEBUG, 0, 1, 0, rig.board.cell(0, 0));
    rig.field.doSingleCellHit(rig.board.cell(0, 0), hit);
    hit->dispose();
    EXPECT_EQ(rig.boundAt(0, 0, CoverLayer::Chocolate)->level, 0);
    // The neighbour at (0,1) is still free, so it is the hit that prevents growth here.
    EXPECT_FALSE(rig.field.growables().grow());
}

// Level-0 hot lava at (0,0) and (0,2) with none raised beside them: levelling draws over
// both, then spreading draws over (0,1) offered twice.
TEST(GrowablesTest, HotLavaLevelsOneCoverAndSpreadsInOneCallWithOneDrawPerStage) {
    for (int32_t seed = 1; seed <= 4; ++seed) {
        GrowRig rig("a b c", seed);
        rig.bound(0, 0, CoverBound::TYPE_HOTLAVA);
        rig.bound(0, 2, CoverBound::TYPE_HOTLAVA);
        rig.startTurn();
        EngineRNG expected;
        // The first answer picks the cover to level. The second does not matter for the result, as
        // both of its entries are (0,1), but the draw must still be counted.
        const std::vector<int32_t> r = rig.expectDraws({2, 2}, expected);
        EXPECT_TRUE(rig.field.growables().grow());
        EXPECT_EQ(rig.rngState(), expected.stateToString()) << seed;
        // With r[0] equal to 0 the cover at (0,0) rises to 1 and the one at (0,2) stays at 0; with
        // 1 it is the other way round.
        EXPECT_EQ(rig.boundAt(0, r[0] == 0 ? 0 : 2, CoverLayer::Chocolate)->level, 1) << seed;
        EXPECT_EQ(rig.boundAt(0, r[0] == 0 ? 2 : 0, CoverLayer::Chocolate)->level, 0) << seed;
        const CoverBound* spread = rig.boundAt(0, 1, CoverLayer::Chocolate);
        ASSERT_NE(spread, nullptr);
        EXPECT_EQ(spread->type, CoverBound::TYPE_HOTLAVA);
        EXPECT_FALSE(rig.field.canHotlavaGrow());
        if (seed == 1) {
            // The first begin and end pair is the levelling, which eats no chip; the second is the
            // spread into (0,1), where the chip is destroyed.
            EXPECT_EQ(rig.board.listener.lines(),
                      (Lines{"66 onHotlavaGrowBegin(EngineCell#1, Cover#1)",
                             "67 onHotlavaGrowEnd(EngineCell#1)",
                             "66 onHotlavaGrowBegin(EngineCell#2, Cover#2)",
                             "44 onChipDestroyed(Chip#1, eaten_by_hotlava)",
                             "43 onChipProcs(Chip#1)", "67 onHotlavaGrowEnd(EngineCell#2)"}));
        }
    }
}

TEST(GrowablesTest, GrownPiecesRaiseTheTargetsOfTheGoalsThatCountThem) {
    // The sources are far enough apart that each keeps a free neighbour whatever the others
    // choose: if chocolate takes (0,1), hot lava still has (1,2), and if it takes (1,0), grass
    // still has (2,1).
    GrowRig rig("a b c\nd e f\nb c a");
    rig.bound(0, 0, CoverBound::TYPE_CHOCOLATE);
    rig.bound(0, 2, CoverBound::TYPE_HOTLAVA);
    rig.tile(2, 0, TileEngineGrass::Make(rig.field));
    std::vector<GoalTask*> goals;
    // All goals start with a target of 5. Nothing here grows stone, so its goal shows that
    // unrelated targets stay put.
    for (const char* id : {"chocolate", "hotlava", "hotlava_x", "grass", "stone"}) {
        goals.push_back(GoalTask::Make(TaskTypeRegistry::Get(id), 5, 0, false));
        rig.field.engine().taskList().addTask(goals.back());
    }
    rig.startTurn();
    EXPECT_TRUE(rig.field.growables().growChocolate());
    EXPECT_TRUE(rig.field.growables().growHotlava());
    EXPECT_TRUE(rig.field.growables().growGrass());
    std::vector<int32_t> targets;
    for (GoalTask* task : goals)
        targets.push_back(task->target);
    // In the order of the ids above. For "hotlava" 5 + 1 for the levelling + 1 for the spread
    // makes 7, while "hotlava_x" gains only the new cover and reaches 6.
    EXPECT_EQ(targets, (std::vector<int32_t>{6, 7, 6, 6, 5}))
        << "hot lava levelled (a layer) and spread (a layer and a cover)";
}

// Of the two covers at level 0, only (0,1) touches the raised one at (0,0), so (0,3) must not even
// enter the choice.
TEST(GrowablesTest, HotLavaLevellingPrefersACoverBesideRaisedHotLava) {
    GrowRig rig("a b c d");
    rig.bound(0, 0, CoverBound::TYPE_HOTLAVA, 1);
    rig.bound(0, 1, CoverBound::TYPE_HOTLAVA);
    rig.bound(0, 3, CoverBound::TYPE_HOTLAVA);
    rig.startTurn();
    EngineRNG expected;
    // One draw in all, against two when no raised cover is near. The answer is ignored because
    // both entries are (0,2).
    rig.expectDraws({2}, expected);
    EXPECT_TRUE(rig.field.growables().growHotlava());
    EXPECT_EQ(rig.rngState(), expected.stateToString())
        << "levelling has one preferred cover (no draw); spreading offers (0,2) twice";
    EXPECT_EQ(rig.boundAt(0, 1, CoverLayer::Chocolate)->level, 1);
    EXPECT_EQ(rig.boundAt(0, 3, CoverLayer::Chocolate)->level, 0);
    EXPECT_EQ(rig.boundAt(0, 2, CoverLayer::Chocolate)->type, CoverBound::TYPE_HOTLAVA);
}

TEST(GrowablesTest, GrassSpreadsIntoANeighbourUnlessACoverBlocksIt) {
    for (int32_t seed = 1; seed <= 4; ++seed) {
        GrowRig rig("a b c", seed);
        rig.tile(0, 1, TileEngineGrass::Make(rig.field));
        rig.startTurn();
        EngineRNG expected;
        // The candidates are (0,0) and then (0,2), so an answer of 0 means the left cell and 1 the
        // right one.
        const int32_t r = rig.expectDraws({2}, expected)[0];
        EXPECT_TRUE(rig.field.growables().grow());
        EXPECT_EQ(rig.rngState(), expected.stateToString());
        const auto* grown =
            dynamic_cast<TileEngineGrass*>(rig.board.cell(0, r == 0 ? 0 : 2)->tiles.top);
        ASSERT_NE(grown, nullptr) << seed;
        EXPECT_FALSE(grown->marked);
        EXPECT_EQ(rig.board.cell(0, r == 0 ? 2 : 0)->tiles.top, nullptr);
        EXPECT_FALSE(rig.field.canGrassGrow());
        const Lines& lines = rig.board.listener.lines();
        // Just begin and end: grass lies down as a tile and the chip on the cell is not destroyed.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("onGrassGrowBegin("), std::string::npos);
        EXPECT_NE(lines[1].find("onGrassGrowEnd("), std::string::npos);
    }
    GrowRig blocked("a b");
    blocked.tile(0, 0, TileEngineGrass::Make(blocked.field));
    // Stone covers the only neighbour, so the grass has nowhere to go.
    blocked.bound(0, 1, CoverBound::TYPE_STONE);
    blocked.startTurn();
    EXPECT_FALSE(blocked.field.growables().grow());
}

TEST(GrowablesTest, GumRisesIntoACoverWhenTileCellsOutnumberCoverCellsElseSpreadsATile) {
    {
        // Two cells with a gum tile against none with a gum cover, so the gum rises. The draw
        // picks which of the two tile cells gets the cover.
        GrowRig rig("a b c");
        rig.tile(0, 0, TileEngineGum::Make(rig.field));
        rig.tile(0, 1, TileEngineGum::Make(rig.field));
        rig.startTurn();
        EngineRNG expected;
        const int32_t r = rig.expectDraws({2}, expected)[0];
        EXPECT_TRUE(rig.field.growables().grow());
        EXPECT_EQ(rig.rngState(), expected.stateToString());
        const CoverBound* gum = rig.boundAt(0, r, CoverLayer::Gum);
        ASSERT_NE(gum, nullptr);
        EXPECT_EQ(gum->type, CoverBound::TYPE_GUM);
        EXPECT_EQ(rig.board.cell(0, 2)->tiles.top, nullptr) << "no tile spread in the same turn";
        EXPECT_FALSE(rig.field.canGumGrow());
    }
    {
        // No tile cells against one cover cell, so a tile spreads instead. The cover alone serves
        // as the source and offers its neighbours (0,0) and (0,2).
        GrowRig rig("a b c");
        rig.bound(0, 1, CoverBound::TYPE_GUM);
        rig.startTurn();
        EngineRNG expected;
        const int32_t r = rig.expectDraws({2}, expected)[0];
        EXPECT_TRUE(rig.field.growables().grow());
        EXPECT_EQ(rig.rngState(), expected.stateToString());
        EXPECT_NE(dynamic_cast<TileEngineGum*>(rig.board.cell(0, r == 0 ? 0 : 2)->tiles.top),
                  nullptr);
        const Lines& lines = rig.board.listener.lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("onGumTileGrowBegin("), std::string::npos);
    }
}

// Calls the conversions directly on chosen cells, without draws. Going by the results,
// growGrassTile lays and refreshes TileEngineGold, while growPinkTile refreshes TileEngineGrass;
// each leaves the other kind of tile alone.
TEST(GrowablesTest, TheGoldenConversionLaysRefreshesOrLeavesTheTileOfLayerFour) {
    GrowRig rig("a b c d");
    rig.startTurn();
    Growables& g = rig.field.growables();
    g.growGrassTile(*rig.board.cell(0, 0), 1, nullptr);
    auto* laid = dynamic_cast<TileEngineGold*>(rig.board.cell(0, 0)->tiles.top);
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(laid->level, 1);
    EXPECT_TRUE(laid->hasProtectionAt(rig.field.engine().timestamp()));
    ASSERT_EQ(rig.board.listener.lines().size(), 2u);
    EXPECT_NE(rig.board.listener.lines()[0].find("onTileGrowBegin("), std::string::npos);
    // Cleared once more so that the check for an empty transcript further down covers the
    // refreshing and the two refused calls.
    rig.board.listener.clear();
    TileEngineGold* present = rig.tile(0, 1, TileEngineGold::Make(rig.field, 1));
    g.growGrassTile(*rig.board.cell(0, 1), 1, nullptr);
    // The tile was already there, so only its protection is renewed and no grow event is reported.
    EXPECT_TRUE(present->hasProtectionAt(rig.field.engine().timestamp()));
    TileEngineGrass* grass = rig.tile(0, 2, TileEngineGrass::Make(rig.field));
    g.growGrassTile(*rig.board.cell(0, 2), 1, nullptr);
    EXPECT_EQ(rig.board.cell(0, 2)->tiles.top, grass);
    // No protection shows that the call passed over the grass entirely, beyond merely not
    // replacing it.
    EXPECT_FALSE(grass->hasProtectionAt(rig.field.engine().timestamp()));
    TileEngineGold* gold = rig.tile(0, 3, TileEngineGold::Make(rig.field, 0));
    g.growPinkTile(*rig.board.cell(0, 3), nullptr);
    EXPECT_EQ(rig.board.cell(0, 3)->tiles.top, gold);
    EXPECT_FALSE(gold->hasProtectionAt(rig.field.engine().timestamp()));
    EXPECT_TRUE(rig.board.listener.lines().empty());
    // The same grass that growGrassTile passed over now gains protection, so the kind of tile
    // decides and not the cell.
    g.growPinkTile(*rig.board.cell(0, 2), nullptr);
    EXPECT_TRUE(grass->hasProtectionAt(rig.field.engine().timestamp()));
}

}  // namespace
