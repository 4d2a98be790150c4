/*
 * Plays moves on a small text board with a real engine and judges them by the turn and move
 * counters, the chip dump and the lines the listener recorded. submitMove acts at once, while
 * queueMove holds a move until simulate carries the clock to its tick. Started supplies a settled
 * board with an empty record, and tests that begin a turn run it out with runTurn and then release
 * the pending matches. Several tests rely on the engine being deterministic, so that equal boards
 * given equal moves at equal ticks can be compared line by line.
 */
#include "match3/engine/move/MoveProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/move/booster/BoosterHammerMove.h"
#include "match3/engine/move/booster/BoosterHandMove.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/support/AsciiBoard.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Two independent swaps: (0,1)-(1,1) makes a row of a and one of b on the left, (0,4)-(1,4)
// one of e and one of f on the right.
constexpr const char* Board =
    "a b a e f e\n"
    "b a b f e f\n";

// One call to simulate need not finish the turn, so the clock is pushed on in strides of 100000
// ticks until the engine reports completion.
void runTurn(AsciiBoard& board) {
    while (board.engine.simulate(board.engine.timestamp() + 100000) !=
           Match3Engine::SimulationCompleted) {
    }
}

// Counts lines that contain the text, not occurrences, so a line that holds it twice counts once.
int count(const AsciiBoard& board, const std::string& part) {
    return static_cast<int>(std::count_if(
        board.listener.lines().begin(), board.listener.lines().end(),
        [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

// The board must be declared before moves, because members are initialized in order and moves
// refers into the board's engine. The constructor lets the new board settle and then clears the
// record, so later counts hold only what the test caused.
struct Started {
    AsciiBoard board{Board};
    MoveProcessor& moves = board.engine.moveProcessor();
    Started() {
        runTurn(board);
        board.listener.clear();
    }
};

TEST(MoveProcessorTest, AnAcceptedSwapStartsATurnIsPerformedAndSpendsAMove) {
    Started s;
    EngineMovePtr swap(InteractMoveSwap::Make(0, 1, 1, 1));
    EXPECT_TRUE(s.moves.willAcceptMove(*swap));
    EXPECT_TRUE(s.moves.submitMove(*swap).valid);
    // Turn and moves left change during submitMove itself, before any simulation: turn 0 becomes 1
    // and 3 moves become 2.
    EXPECT_EQ(s.board.engine.turn(), 1);
    EXPECT_EQ(s.board.engine.movesLeft, 2);
    const std::vector<std::string>& lines = s.board.listener.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("onMoveSubmitted"), std::string::npos) << lines.front();
    EXPECT_EQ(count(s.board, "onTurnBegins"), 1);
    EXPECT_EQ(count(s.board, "onMovesLeftChanged"), 1);
    runTurn(s.board);
    s.board.releasePendingMatches();
}

TEST(MoveProcessorTest, ARefusedSwapIsReportedAndChangesNothing) {
    Started s;
    const std::string before = s.board.dumpChips();
    // This swap turns the top row into b a a e f e, which lines up no three, so it is refused.
    EngineMovePtr swap(InteractMoveSwap::Make(0, 0, 0, 1));
    EXPECT_FALSE(s.moves.willAcceptMove(*swap));
    EXPECT_FALSE(s.moves.submitMove(*swap).valid);
    EXPECT_EQ(s.board.engine.turn(), 0);
    EXPECT_EQ(s.board.engine.movesLeft, 3);
    EXPECT_EQ(s.board.dumpChips(), before);
    EXPECT_EQ(count(s.board, "onMoveSubmitted"), 1);
    // Even a refused move is announced, and that announcement must be the only line: no turn
    // begins and no error is reported.
    EXPECT_EQ(s.board.listener.lines().size(), 1u);
}

// A booster begins the turn without changing its number or spending a move and reports
// itself before anything happens; one the field does not allow is a failed submission that
// changes nothing.
TEST(MoveProcessorTest, ABoosterBeginsTheTurnReportsItselfAndSpendsNoMove) {
    Started s;
    // The board has 2 rows and 6 columns, so row 7, column 7 lies outside it.
    EngineMovePtr outside(BoosterHammerMove::Make(7, 7));
    EXPECT_FALSE(s.moves.willAcceptMove(*outside));
    EXPECT_FALSE(s.moves.submitMove(*outside).valid);
    EXPECT_EQ(s.board.listener.lines().size(), 1u) << "only onMoveSubmitted";
    s.board.listener.clear();

    EngineMovePtr hammer(BoosterHammerMove::Make(0, 0));
    ASSERT_TRUE(s.moves.willAcceptMove(*hammer));
    EXPECT_TRUE(s.moves.submitMove(*hammer).valid);
    EXPECT_EQ(s.board.engine.turn(), 0);
    EXPECT_EQ(s.board.engine.movesLeft, 3);
    const std::vector<std::string>& lines = s.board.listener.lines();
    // The three lines are read before any simulate call, so their order is that of submitMove
    // alone. The turn begins under its old number, 0.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("onMoveSubmitted"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("onTurnBegins(0)"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("onBoosterApplied"), std::string::npos) << lines[2];
    runTurn(s.board);
    EXPECT_EQ(count(s.board, "onMovesLeftChanged"), 0);
    s.board.releasePendingMatches();
}

TEST(MoveProcessorTest, AMoveQueuedBeforeTheClockIsRefused) {
    Started s;
    EngineMovePtr first(InteractMoveSwap::Make(0, 1, 1, 1));
    ASSERT_TRUE(s.moves.submitMove(*first).valid);
    // Brings the clock to 40, so tick 39 is the nearest one already gone. The refusal comes from
    // queueMove itself, not from a later simulate.
    s.board.engine.simulate(40);
    EngineMovePtr late(InteractMoveSwap::Make(0, 4, 1, 4));
    try {
        s.moves.queueMove(39, *late);
        ADD_FAILURE();
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "move_in_past");
        EXPECT_EQ(e.why(), "Move queued at tick 39, before the engine's tick 40");
    }
    runTurn(s.board);
    s.board.releasePendingMatches();
}

// The first tick after the first swap at which the second one is taken mid-cascade.
int32_t firstMidCascadeTick(AsciiBoard& board, const EngineMove& second) {
    // Moves the clock one tick at a time and only asks whether the move would be taken, without
    // submitting it. The board is left at the tick returned; -1 means the turn ended first or no
    // tick below the limit served.
    MoveProcessor& moves = board.engine.moveProcessor();
    for (int32_t tick = 1; tick < 100000; ++tick) {
        if (board.engine.simulate(tick) == Match3Engine::SimulationCompleted)
            break;
        if (moves.willAcceptMove(second))
            return tick;
    }
    return -1;
}

TEST(MoveProcessorTest, ALocallyRecordedCascadeMoveReplaysAtItsTickWithTheSameTranscript) {
    EngineMovePtr first(InteractMoveSwap::Make(0, 1, 1, 1));
    EngineMovePtr second(InteractMoveSwap::Make(0, 4, 1, 4));
    Started played;
    ASSERT_TRUE(played.moves.submitMove(*first).valid);
    const int32_t tick = firstMidCascadeTick(played.board, *second);
    ASSERT_GT(tick, 0) << "the board must take a move during its cascade";
    ASSERT_TRUE(played.moves.submitMove(*second).valid);
    runTurn(played.board);
    played.board.releasePendingMatches();

    Started replayed;
    ASSERT_TRUE(replayed.moves.submitMove(*first).valid);
    // The second swap is queued ahead of time and runTurn then advances in long strides, so the
    // engine has to stop at the exact tick within a stride for the transcripts to agree.
    replayed.moves.queueMove(tick, *second);
    runTurn(replayed.board);
    replayed.board.releasePendingMatches();

    // A queued move that was refused would show up here as an error line. Two accepted swaps leave
    // turn 2 and 3 - 2 = 1 move.
    EXPECT_EQ(count(replayed.board, "move_event_failed"), 0);
    EXPECT_EQ(replayed.board.engine.turn(), 2);
    EXPECT_EQ(replayed.board.engine.movesLeft, 1);
    EXPECT_EQ(replayed.board.dumpChips(), played.board.dumpChips());
    // The recorded play probed the clock tick by tick: compare from the second move on,
    // without the clock reports.
    auto from = [](const std::vector<std::string>& lines) {
        // The search starts at the second line because the first one is the first swap's own
        // onMoveSubmitted.
        auto it = std::find_if(lines.begin() + 1, lines.end(), [](const std::string& line) {
            return line.find("onMoveSubmitted") != std::string::npos;
        });
        std::vector<std::string> out;
        std::copy_if(it, lines.end(), std::back_inserter(out), [](const std::string& line) {
            return line.find("onTimestamp") == std::string::npos;
        });
        return out;
    };
    EXPECT_EQ(from(replayed.board.listener.lines()), from(played.board.listener.lines()));
}

TEST(MoveProcessorTest, AQueuedMoveTheEngineWouldNotTakeFailsWithoutTouchingTheBoard) {
    struct Case {
        const char* what;
        EngineMovePtr move;
        bool noMovesLeft;
    };
    // The second case is the swap that succeeds in the replay test; only the missing moves make it
    // fail.
    Case cases[] = {
        {"no match", EngineMovePtr(InteractMoveSwap::Make(0, 3, 0, 4)), false},
        {"no move left", EngineMovePtr(InteractMoveSwap::Make(0, 4, 1, 4)), true},
        {"hand across the board", EngineMovePtr(BoosterHandMove::Make(0, 3, 1, 5)), false},
        {"hammer off the board", EngineMovePtr(BoosterHammerMove::Make(9, 9)), false},
    };
    // The same play without the queued move.
    auto play = [](Started& s, int32_t* tick) {
        // Brings a board to a tick at which the engine does take a move mid-cascade, so that a
        // later refusal is due to the queued move and not to the moment.
        EngineMovePtr first(InteractMoveSwap::Make(0, 1, 1, 1));
        EXPECT_TRUE(s.moves.submitMove(*first).valid);
        *tick = firstMidCascadeTick(s.board, *EngineMovePtr(InteractMoveSwap::Make(0, 4, 1, 4)));
    };
    Started control;
    int32_t tick = 0;
    play(control, &tick);
    ASSERT_GT(tick, 0);
    runTurn(control.board);
    control.board.releasePendingMatches();

    for (Case& c : cases) {
        Started s;
        int32_t at = 0;
        play(s, &at);
        // The control run and each case must reach the same tick, or their final boards could not
        // be compared.
        ASSERT_EQ(at, tick);
        // Set only after play, since the first swap needs a move to spend.
        if (c.noMovesLeft)
            s.board.engine.movesLeft = 0;
        // The clock's own tick is still allowed for queueing; simulating one tick further carries
        // the move out. With no callback given, the failure is reported through onError.
        s.moves.queueMove(tick, *c.move);
        s.board.engine.simulate(tick + 1);
        EXPECT_EQ(count(s.board,
                        "onError(\"move_event_failed\", \"Move event failed to complete\", none)"),
                  1)
            << c.what;

        bool called = false;
        // The callback captures a local by reference, so it has to run before this pass of the
        // loop ends; the simulate call below sees to that.
        s.moves.queueMove(tick + 1, *c.move, [&](const MoveSubmissionResult& result) {
            called = true;
            EXPECT_FALSE(result.valid);
        });
        s.board.engine.simulate(tick + 2);
        EXPECT_TRUE(called) << c.what;
        // The count stays at the one error from the first attempt, as this failure went to the
        // callback instead.
        EXPECT_EQ(count(s.board, "move_event_failed"), 1) << "a callback takes the failure";
        runTurn(s.board);
        s.board.releasePendingMatches();
        // Turn 1 and a single onChipsSwap belong to the first swap, so neither failed attempt
        // began a turn or moved chips, and the final board equals the control's.
        EXPECT_EQ(s.board.engine.turn(), 1) << c.what;
        EXPECT_EQ(count(s.board, "onBoosterApplied"), 0) << c.what;
        EXPECT_EQ(count(s.board, "onChipsSwap"), 1) << c.what;
        EXPECT_EQ(s.board.dumpChips(), control.board.dumpChips()) << c.what;
    }
}

}  // namespace
