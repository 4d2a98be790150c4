// The goal hint: which pieces pulse, with which effect and group number, and how long the hint
// lasts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/hint/GoalElement.h"
#include "match3/game/field/hint/HintBoard.h"
#include "match3/game/field/hint/Hinter.h"

namespace match3 {
namespace {

using Lines = std::vector<std::string>;
using testsupport::HintBoard;

// The time passed to each timed update: a 0.1 s pulse spans two such steps.
constexpr double Dt = 0.05;

// Each letter stands once in every row and column, so no two equal letters are neighbours.
constexpr const char* Board = R"(
    a b c d
    b c d a
    c d a b
    d a b c
)";

// A goal board: the hint tests' board with helpers for goal pieces.
class GoalBoard : public HintBoard {
public:
    GoalBoard() : HintBoard(Board) {}

    GoalHinter& goal() { return hinter().goalHint; }
    Field& engineField() { return engine().field(); }
    // The gold and honey helpers change the engine's cell directly; unloading and loading it again
    // makes the field take up the new contents, and the update of 0 passes no time.
    void reload(int32_t row, int32_t column) {
        field().cells().unloadCell(row, column);
        field().cells().loadCell(row, column);
        field().update(0, false);
    }
    void goldTile(int32_t row, int32_t column) {
        cell(row, column).tiles.put(TileEngineGold::Make(engineField(), 0));
        reload(row, column);
    }
    void honey(int32_t row, int32_t column) {
        cell(row, column)
            .covers.put(engineField(),
                        CoverBound::Make(engineField(), CoverBound::TYPE_HONEY, 0, false));
        reload(row, column);
    }
    void fishy(int32_t row, int32_t column) {
        NormalChip* chip = NormalChip::Make(engineField());
        // Set before placing, so that the chip is already fishy when the board receives it.
        chip->fishy = true;
        place(row, column, chip);
    }
    // Diamonds on two diagonals, a fishy chip and golden tiles, one under a diamond.
    void placePieces() {
        // By row plus column the pieces lie on three diagonals: 2 holds (0, 2) and (1, 1), 3 holds
        // (0, 3) and (3, 0), and 4 holds (2, 2), which has both a diamond and a golden tile.
        placeDiamond(0, 2);
        placeDiamond(1, 1);
        placeDiamond(2, 2);
        fishy(0, 3);
        goldTile(3, 0);
        goldTile(2, 2);
    }
    // Frames of the field and the goal hint until it ends; the number of updates it took.
    int runToEnd() {
        // The count starts at 1 and includes the update that reports the end; -1 means the hint
        // was still showing after 100 frames. The field goes first, so the hint sees pulses that
        // ended in the same frame.
        for (int n = 1; n <= 100; ++n) {
            field().update(Dt, false);
            if (!goal().update(Dt))
                return n;
        }
        return -1;
    }
};

TEST(GoalHinterTest, CountingPiecesPulseInGroupsByChangeOfDiagonal) {
    struct Case {
        const char* name;
        std::vector<std::string> tracked;
        bool covered;
        // Effect names with their group numbers, in the order they are started: diagonal by
        // diagonal, and from the top row down within one.
        Lines effects;
    };
    // Group numbers count only diagonals with a counting piece. With diamonds alone, diagonals 2
    // and 4 give groups 0 and 1, since diagonal 3 has none; with every kind they are 0 and 2.
    const Case cases[] = {
        {"every kind counts",
         {"diamond", "gold_tile", "fish"},
         false,
         {"DiamondHint(0)", "DiamondHint(0)", "FishHint(1)", "GoldTileHint(1)", "DiamondHint(2)",
          "GoldTileHint(2)"}},
        {"diamonds count",
         {"diamond"},
         false,
         {"DiamondHint(0)", "DiamondHint(0)", "DiamondHint(1)"}},
        {"golden tiles count", {"gold_tile"}, false, {"GoldTileHint(0)", "GoldTileHint(1)"}},
        {"nothing counts", {"chocolate"}, false, {}},
        {"under honey",
         {"diamond", "gold_tile", "fish"},
         true,
         {"DiamondHint(0)", "ChipGoalUnderHoneyHint(0)", "FishHint(1)", "TileGoalUnderHoneyHint(1)",
          "DiamondHint(2)", "GoldTileHint(2)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoalBoard board;
        GoalHinter& goal = board.goal();
        board.placePieces();
        if (c.covered) {
            // Honey over a diamond and over a golden tile changes their effects but not their
            // groups or order.
            board.honey(1, 1);
            board.honey(3, 0);
            ASSERT_FALSE(board.cell(1, 1).covers.canAccessThroughAll(board.engineField()));
        }
        // Goals come before initialize, which collects the pieces that count towards them.
        board.trackGoals(c.tracked);
        goal.initialize();
        EXPECT_EQ(goal.hasHint(), !c.effects.empty());
        // Drops the effects recorded during setup, so that the next take holds only those of
        // start.
        board.harness.takeRecordedEffects();
        goal.start(true);
        EXPECT_EQ(board.harness.takeRecordedEffects(), c.effects);
        EXPECT_EQ(goal.runningPulses(), c.effects.size());
        goal.discard();
        EXPECT_FALSE(goal.hasHint());
    }
}

TEST(GoalHinterTest, TheHintLastsItsMinimumTimeAndWhileAPulseRuns) {
    GoalBoard board;
    GoalHinter& goal = board.goal();
    board.trackGoals({"diamond"});
    board.placeDiamond(1, 1);
    goal.initialize();
    ASSERT_TRUE(goal.hasHint());
    EXPECT_DOUBLE_EQ(goal.getFirstDelay(), 0.42);
    EXPECT_DOUBLE_EQ(goal.getNonFirstDelay(), 0);
    EXPECT_DOUBLE_EQ(goal.getPostDelay(), 0.37);
    // 0.63 s: still above 0 after twelve frames of 0.05 s.
    goal.start(true);
    EXPECT_EQ(board.runToEnd(), 13);
    // Without a minimum the 0.1 s pulse holds it.
    board.constants().GoalHintMinShowTime = 0;
    goal.start(false);
    EXPECT_EQ(goal.runningPulses(), 1u);
    // The 0.1 s pulse fills two frames; a third is allowed for the frame in which its end is
    // noticed.
    const int updates = board.runToEnd();
    EXPECT_GE(updates, 2);
    EXPECT_LE(updates, 3);
    EXPECT_EQ(goal.runningPulses(), 0u);
}

TEST(GoalHinterTest, ADiscardLetsPulsesPlayOnAndAResetFinishesThem) {
    GoalBoard board;
    GoalHinter& goal = board.goal();
    board.trackGoals({"diamond"});
    board.placeDiamond(1, 1);
    board.placeDiamond(2, 2);
    goal.initialize();
    goal.start(true);
    ASSERT_EQ(goal.runningPulses(), 2u);
    goal.discard();
    EXPECT_EQ(goal.runningPulses(), 0u);
    EXPECT_TRUE(goal.elements().empty());
    // The forgotten pulses end without reaching the provider.
    for (int i = 0; i < 5; ++i)
        board.field().update(Dt, false);
    // A discard empties the list but leaves the pieces on the board, so initialize finds both
    // diamonds again.
    goal.initialize();
    EXPECT_EQ(goal.elements().size(), 2u);
    goal.start(true);
    // No frame passes after start, so the count falls to 0 through the reset and not because the
    // pulses ran out.
    goal.reset();
    EXPECT_EQ(goal.runningPulses(), 0u);
    EXPECT_FALSE(goal.hasHint());
}

}  // namespace
}  // namespace match3
