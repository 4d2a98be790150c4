/*
 * Runs the belts of small text boards for one step and compares the chips and the listener's
 * transcript with what is expected. A test builds a BeltRig, lays belt tiles and covers, starts a
 * turn and then calls move_belts, which returns whether anything moved. Belts move as closed
 * loops, through portals if need be, and each loop that moves has its own begin and end report.
 * Loops that are blocked or outside the frame, and belts that form no proper loop, leave the chips
 * where they are.
 */
#include "match3/engine/field/belt/BeltMover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/engine/support/AsciiBoard.h"
#include "support/LogCapture.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

struct BeltRig {
    explicit BeltRig(std::string_view text) : board(text), field(board.field) {}

    // A belt tile carrying toward dir (0 right, 1 bottom, 2 left, 3 top).
    void belt(int32_t row, int32_t column, int32_t dir) {
        board.cell(row, column)->putTile(BeltTile::Make(field, 0, dir));
    }
    void cover(int32_t row, int32_t column, int32_t type) {
        board.cell(row, column)->putCover(field, CoverBound::Make(field, type, 0, false));
    }
    // The listener is cleared last, so a transcript holds nothing from setting up the board or
    // starting the turn. The default is turn 1 because belts stand still on turn 0.
    void startTurn(int32_t turn = 1) {
        field.initializeTurn(turn);
        board.listener.clear();
    }

    // Members are built in the order of declaration, and field refers into board, so board has to
    // stay first.
    AsciiBoard board;
    Field& field;
};

// The loop (0,0) > (0,1) > (1,1) > (1,0) holds A, B, C, D in the order of travel.
void squareLoop(BeltRig& rig) {
    // Each belt points at the next cell: right to (0,1), down to (1,1), left to (1,0), and up to
    // (0,0) again, which closes the loop.
    rig.belt(0, 0, 0);
    rig.belt(0, 1, 1);
    rig.belt(1, 1, 2);
    rig.belt(1, 0, 3);
}

TEST(BeltMoverTest, AFourCellLoopMovesItsChipsOneStepFromTheLastCellBackward) {
    BeltRig rig("a b\nd c");
    squareLoop(rig);
    rig.startTurn();
    EXPECT_TRUE(rig.field.move_belts());
    EXPECT_EQ(rig.board.dumpChips(), "da\ncb\n") << "A, B, C, D became D, A, B, C";
    // The transcript numbers objects as it first meets them: cells (1,1) #1, (1,0) #2,
    // (0,1) #3, (0,0) #4; chips C #1, B #2, A #3, D #4. So C moves first, then B, A and D.
    EXPECT_EQ(rig.board.listener.lines(),
              (Lines{"143 onBeltMoveBegin()",
                     "145 onBeltMovesChip(EngineCell#1, EngineCell#2, Chip#1, none)",
                     "145 onBeltMovesChip(EngineCell#3, EngineCell#1, Chip#2, none)",
                     "145 onBeltMovesChip(EngineCell#4, EngineCell#3, Chip#3, none)",
                     "145 onBeltMovesChip(EngineCell#2, EngineCell#4, Chip#4, none)",
                     "144 onBeltMoveEnd()"}));
    EXPECT_FALSE(rig.field.move_belts()) << "once per turn, however often the engine asks";
    rig.startTurn(2);
    EXPECT_TRUE(rig.field.move_belts());
    // The new turn allows one more step. In the order of travel D, A, B, C becomes C, D, A, B, and
    // as (1,1) comes before (1,0) in that order, the second row reads "ba".
    EXPECT_EQ(rig.board.dumpChips(), "cd\nba\n");
}

TEST(BeltMoverTest, BeltsStayOnTurnZeroBehindABlockerAndOutsideTheFrame) {
    {
        BeltRig rig("a b\nd c");
        squareLoop(rig);
        rig.startTurn(0);
        EXPECT_FALSE(rig.field.move_belts());
    }
    {
        BeltRig rig("a b\nd c");
        squareLoop(rig);
        // One blocked cell holds the whole loop: the three uncovered chips stay too, and not even
        // an empty begin and end pair is reported.
        rig.cover(1, 1, CoverBound::TYPE_STONE);
        rig.startTurn();
        EXPECT_FALSE(rig.field.move_belts());
        EXPECT_EQ(rig.board.dumpChips(), "ab\ndc\n");
        EXPECT_TRUE(rig.board.listener.lines().empty());
    }
    {
        BeltRig rig("a b\nd c");
        squareLoop(rig);
        rig.cover(1, 1, CoverBound::TYPE_FROZEN);
        rig.startTurn();
        EXPECT_TRUE(rig.field.move_belts()) << "a cover that is no blocker does not stop it";
    }
    {
        // The frame takes in none of the loop's cells, though they are on the board and the loop
        // itself is complete.
        BeltRig rig("a b .\nd c .\n. . .\nframe 2,0 2,2");
        squareLoop(rig);
        rig.startTurn();
        EXPECT_FALSE(rig.field.move_belts());
        EXPECT_TRUE(rig.board.listener.lines().empty());
    }
}

TEST(BeltMoverTest, ALoopThroughAPortalReportsTheLinkAndEmptyCellsTravelAsGaps) {
    BeltRig rig("a . c\nportal 0,2 right > 0,0 left belt");
    rig.belt(0, 0, 0);
    rig.belt(0, 1, 0);
    rig.belt(0, 2, 0);
    rig.startTurn();
    EXPECT_TRUE(rig.field.move_belts());
    // C wraps from column 2 to column 0, A moves to column 1, and the gap moves on to column 2.
    // The gap gets no report of its own, so there are two lines, and just C's names the portal
    // link.
    EXPECT_EQ(rig.board.dumpChips(), "ca.\n");
    EXPECT_EQ(rig.board.listener.lines(),
              (Lines{"143 onBeltMoveBegin()",
                     "145 onBeltMovesChip(EngineCell#1, EngineCell#2, Chip#1, none)",
                     "145 onBeltMovesChip(EngineCell#3, EngineCell#1, Chip#2, PortalNodeLink#1)",
                     "144 onBeltMoveEnd()"}));
}

// A portal whose only link leads where the board has no cell is passed by: the belt goes to
// the plain neighbour. A loop of empty cells still moves, in its own bracket.
TEST(BeltMoverTest, APortalLeadingNowhereFallsBackToTheNeighbourAndEmptyLoopsStillMove) {
    BeltRig rig("a b . .\nportal 0,0 right > 5,5 left belt");
    rig.belt(0, 0, 0);
    rig.belt(0, 1, 2);
    rig.belt(0, 2, 0);
    rig.belt(0, 3, 2);
    rig.startTurn();
    EXPECT_TRUE(rig.field.move_belts());
    // Two belts facing each other are a loop of two cells, so one step swaps A and B. The second,
    // empty pair of reports below belongs to columns 2 and 3.
    EXPECT_EQ(rig.board.dumpChips(), "ba..\n");
    EXPECT_EQ(rig.board.listener.lines(),
              (Lines{"143 onBeltMoveBegin()",
                     "145 onBeltMovesChip(EngineCell#1, EngineCell#2, Chip#1, none)",
                     "145 onBeltMovesChip(EngineCell#2, EngineCell#1, Chip#2, none)",
                     "144 onBeltMoveEnd()", "143 onBeltMoveBegin()", "144 onBeltMoveEnd()"}));
}

TEST(BeltMoverTest, BrokenBeltsAreLoggedAndLeftStanding) {
    struct Case {
        const char* board;
        std::vector<std::pair<int32_t, int32_t>> belts;  // (column, dir) along row 0
        const char* log;
    };
    // The first belt points at a hole, and the second at a cell without a belt. In the third case
    // the way goes from column 0 to 1, to 2 and back to 1, so it closes on a cell other than the
    // one it started from.
    const Case cases[] = {
        {"a -", {{0, 0}}, "There is a belt driving into a wall around 0x0"},
        {"a b", {{0, 0}}, "There is a belt without a loop 0x1"},
        {"a b c", {{0, 0}, {1, 0}, {2, 2}}, "Belt at 0x1 is looping on the wrong tile"},
    };
    for (const Case& c : cases) {
        BeltRig rig(c.board);
        for (const auto& [column, dir] : c.belts)
            rig.belt(0, column, dir);
        rig.startTurn();
        const std::string before = rig.board.dumpChips();
        // The capture starts after the turn has begun, so it holds just what move_belts logs. One
        // error is expected for each board, even for the one with three belts.
        testing_support::LogCapture log;
        EXPECT_FALSE(rig.field.move_belts()) << c.board;
        EXPECT_EQ(rig.board.dumpChips(), before) << c.board;
        ASSERT_EQ(log.at("error").size(), 1u) << c.board;
        EXPECT_EQ(log.at("error")[0].sender, "belt_mover");
        EXPECT_EQ(log.at("error")[0].text, c.log);
    }
}

}  // namespace
