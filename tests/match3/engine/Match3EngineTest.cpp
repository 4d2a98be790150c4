/*
 * Runs a Match3Engine through whole turns on a KernelRig, whose log gathers field hooks, listener
 * reports and test events as strings in one sequence, and compares that log with the exact order
 * expected. The usual path is to start the rig, queue events or script the hooks' answers, advance
 * with simulate or runToEnd, then check the log, state and clock. Tests clear the log between
 * phases, so an expected list holds just the entries since the last clear. The later tests make
 * callbacks throw and check that the engine stops in the Error state, keeps the reason and
 * releases its events, which they count through TestEvent::Live.
 */
#include "match3/engine/Match3Engine.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/event/EventNode.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/move/EngineMove.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/prelevel/PrelevelBoost.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Log = std::vector<std::string>;

// Passes when simulate throws EngineExternalError with exactly this code and text. An exception of
// another type escapes the helper and fails the calling test.
void expectInvalidState(Match3Engine& engine) {
    try {
        // The target lies ahead of the clock, so the state is the one ground left for refusing the
        // call.
        engine.simulate(engine.timestamp() + 10);
        ADD_FAILURE() << "simulate must refuse state " << engine.state().id;
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "invalid_state");
        EXPECT_EQ(e.why(), "Attempting to advance engine in non-yielded state");
    }
}

// Calls initializeFromLevel directly instead of rig.start(), because start() leaves none of the
// start-up entries in the log and this test is about them.
TEST(Match3EngineTest, StartSetsUpTurnZero) {
    KernelRig rig;
    rig.engine.initializeFromLevel(rig.instance, EnginePresetRegistry::Default(), &rig.env);
    EXPECT_EQ(rig.log, (Log{"hook:initializeTurn(0)", "onTurnBegins(0)"}));
    // States are compared by address: the engine's state() refers to one of the shared EngineState
    // objects.
    EXPECT_EQ(&rig.engine.state(), &EngineState::Yield);
    EXPECT_EQ(rig.engine.turn(), 0);
    // Five moves is what a rig built without an argument gives. Later tests build on it: spending
    // one reports 4, buying two reports 7, and KernelRig(0) starts with none left.
    EXPECT_EQ(rig.engine.movesLeft, 5);
}

// Covers three states other than Yield: Error before the first start, ReadyForMove after a
// finished turn and GameOver after a forced finish. In each the state must be the same after the
// refusal as before it.
TEST(Match3EngineTest, SimulateOutsideYieldIsRefusedAndChangesNothing) {
    KernelRig rig;
    expectInvalidState(rig.engine);
    EXPECT_EQ(&rig.engine.state(), &EngineState::Error);
    rig.start();
    rig.runToEnd();
    rig.log.clear();
    expectInvalidState(rig.engine);
    EXPECT_EQ(&rig.engine.state(), &EngineState::ReadyForMove);
    rig.engine.debugForceFinish();
    rig.runToEnd();
    // Drops what the forced finish logged, so that the empty-log check at the end sees nothing but
    // the refused call.
    rig.log.clear();
    expectInvalidState(rig.engine);
    EXPECT_EQ(&rig.engine.state(), &EngineState::GameOver);
    EXPECT_TRUE(rig.log.empty());
}

// With no events queued and the hooks producing nothing, the turn falls straight through its
// steps. The post-turn hook shows up twice on the first pass of a turn; passes that return to the
// event loop later in the turn call it once.
TEST(Match3EngineTest, AQuietTurnPassesEveryStepInOrder) {
    KernelRig rig;
    rig.start();
    // A single SimulationCompleted means the turn ended without an intermediate Ok or early yield.
    EXPECT_EQ(rig.runToEnd(), std::vector<int32_t>{Match3Engine::SimulationCompleted});
    const Log expected = {
        "hook:postTurn",          "hook:postTurn",    "hook:move_belts",        "hook:grow",
        "hook:specialGeneration", "hook:turnCleanup", "hook:checkForReshuffle", "hook:endTurn",
        "hook:finalizeTurn",      "onTurnEnds()"};
    EXPECT_EQ(rig.log, expected);
    EXPECT_EQ(&rig.engine.state(), &EngineState::ReadyForMove);
}

// The field's turn hooks in the order the engine calls them: turn start, the event loop's
// rescan, layer post-processing and tick, the post-turn, belts, growth, special generation,
// clean-up, the end-of-level splash, and at the end of a turn the reshuffle check, end turn
// and finalize.
TEST(Match3EngineTest, TheFieldHooksComeInTheEnginesOrder) {
    {
        // Zero moves make turn 0 the last one, so the log runs through the splash and game over
        // instead of the reshuffle check and end of turn.
        KernelRig rig(0);
        // With quiet off, the rescan, layer post-processing and tick hooks are logged too; the
        // other tests leave them out of their expected lists.
        rig.hooks.quiet = false;
        rig.engine.initializeFromLevel(rig.instance, EnginePresetRegistry::Default(), &rig.env);
        rig.queue(5, "e");
        rig.runToEnd();
        const Log expected = {"hook:initializeTurn(0)",
                              "onTurnBegins(0)",
                              "hook:fullscan",
                              "onTimestamp(5)",
                              "ev:e@5",
                              "hook:postProcessLayer",
                              "hook:processTick",
                              "hook:postTurn",
                              "hook:postTurn",
                              "hook:move_belts",
                              "hook:grow",
                              "hook:specialGeneration",
                              "hook:turnCleanup",
                              "hook:needValeSplash",
                              "onValeSplashBegin(false)",
                              "hook:valeSplash",
                              "onGameOverOutOfMoves()",
                              "onGameOver()"};
        EXPECT_EQ(rig.log, expected);
    }
    {
        // The other ending: moves remain, so the turn closes through reshuffle check, endTurn and
        // finalizeTurn. It also covers a turn carried on while an event is still pending.
        KernelRig rig;
        rig.start();
        rig.runToEnd();
        rig.hooks.quiet = false;
        rig.log.clear();
        rig.engine.beginNextTurn();
        rig.queue(5, "e");
        // Stops at tick 2 with the event of tick 5 still waiting, so the next beginNextTurn finds
        // a running turn and carries it on. That gives finalizeTurnPreSwap and onTurnResets in
        // place of a second initializeTurn, and the pending event still runs at tick 5.
        rig.engine.simulate(2);
        rig.engine.beginNextTurn();
        rig.runToEnd();
        const Log expected = {"hook:initializeTurn(1)",
                              "onTurnBegins(1)",
                              "hook:fullscan",
                              "onTimestamp(2)",
                              "hook:finalizeTurnPreSwap(2)",
                              "onTurnResets()",
                              "onTimestamp(5)",
                              "ev:e@5",
                              "hook:postProcessLayer",
                              "hook:processTick",
                              "hook:postTurn",
                              "hook:postTurn",
                              "hook:move_belts",
                              "hook:grow",
                              "hook:specialGeneration",
                              "hook:turnCleanup",
                              "hook:checkForReshuffle",
                              "hook:endTurn",
                              "hook:finalizeTurn",
                              "onTurnEnds()"};
        EXPECT_EQ(rig.log, expected);
    }
}

// Each scripted hook answers true once, and a true answer sends the engine back to the event loop,
// after which the steps start again from the post-turn hook. So belts break off the first pass,
// growth the second and special generation the third. The fourth goes from growth straight to
// clean-up, because special generation has placed something and is not asked again this turn.
TEST(Match3EngineTest, EveryStepThatProducesWorkReturnsToTheEventLoop) {
    KernelRig rig;
    rig.start();
    rig.hooks.belts = {true};
    rig.hooks.growth = {true};
    rig.hooks.specialGen = {true};
    rig.runToEnd();
    const Log expected = {"hook:postTurn",
                          "hook:postTurn",
                          "hook:move_belts",
                          "hook:postTurn",
                          "hook:move_belts",
                          "hook:grow",
                          "hook:postTurn",
                          "hook:move_belts",
                          "hook:grow",
                          "hook:specialGeneration",
                          "hook:postTurn",
                          "hook:move_belts",
                          "hook:grow",
                          "hook:turnCleanup",
                          "hook:checkForReshuffle",
                          "hook:endTurn",
                          "hook:finalizeTurn",
                          "onTurnEnds()"};
    EXPECT_EQ(rig.log, expected);
}

// Two boosts make six passes: one without a report, one for the start report, one for each boost,
// one for the finish report and a last one that goes on to clean-up. Between these steps the board
// gets its full round of post-turn, belts, growth and special generation, so work caused by one
// boost can settle before the next is placed.
TEST(Match3EngineTest, PrelevelBoostsTakeOneStepPerEventLoopPass) {
    KernelRig rig;
    rig.env.prelevel_boosts = {&PrelevelBoost::AddBomb, &PrelevelBoost::AddLine};
    rig.start();
    rig.runToEnd();
    const Log expected = {"hook:postTurn",
                          "hook:postTurn",
                          "hook:move_belts",
                          "hook:grow",
                          "hook:specialGeneration",
                          "hook:postTurn",
                          "hook:move_belts",
                          "hook:grow",
                          "hook:specialGeneration",
                          "onPrelevelBoostersStart()",
                          "hook:postTurn",
                          "hook:move_belts",
                          "hook:grow",
                          "hook:specialGeneration",
                          "onPrelevelBoosterActivateBegin(obj)",
                          "onPrelevelBoosterActivateEnd(obj)",
                          "hook:postTurn",
                          "hook:move_belts",
                          "hook:grow",
                          "hook:specialGeneration",
                          "onPrelevelBoosterActivateBegin(obj)",
                          "onPrelevelBoosterActivateEnd(obj)",
                          "hook:postTurn",
                          "hook:move_belts",
                          "hook:grow",
                          "hook:specialGeneration",
                          "onPrelevelBoostersFinish()",
                          "hook:postTurn",
                          "hook:move_belts",
                          "hook:grow",
                          "hook:specialGeneration",
                          "hook:turnCleanup",
                          "hook:checkForReshuffle",
                          "hook:endTurn",
                          "hook:finalizeTurn",
                          "onTurnEnds()"};
    EXPECT_EQ(rig.log, expected);
}

// The target of simulate is exclusive: events run at ticks below it. An event at tick 0 stays
// queued through simulate(0), however often that is called, and runs under simulate(1). The time
// report is still made on every call, which is why onTimestamp(0) appears three times.
TEST(Match3EngineTest, ATargetAtTheCurrentTickRunsNothingOfThatTick) {
    KernelRig rig;
    rig.start();
    rig.queue(0, "now");
    // The result is Ok rather than Completed because the turn still has a pending event.
    EXPECT_EQ(rig.engine.simulate(0), Match3Engine::SimulationOk);
    EXPECT_EQ(rig.log, (Log{"onTimestamp(0)"}));
    EXPECT_EQ(rig.engine.simulate(0), Match3Engine::SimulationOk);
    EXPECT_EQ(rig.log, (Log{"onTimestamp(0)", "onTimestamp(0)"}));
    EXPECT_EQ(rig.engine.simulate(1), Match3Engine::SimulationCompleted);
    EXPECT_EQ(rig.log.at(2), "onTimestamp(0)");
    EXPECT_EQ(rig.log.at(3), "ev:now@0");
}

// A yield takes effect between batches, not between events. It is requested here before "a" runs,
// yet both events of tick 5 finish, and the event of tick 9 waits for a later call.
TEST(Match3EngineTest, AYieldDuringABatchLetsTheBatchFinishAndKeepsTheClock) {
    KernelRig rig;
    rig.start();
    rig.queue(5, "a");
    rig.queue(5, "b");
    rig.queue(9, "c");
    rig.listener.hook = [&rig](const std::string& entry) {
        if (entry == "onTimestamp(5)")
            rig.engine.yield();
    };
    EXPECT_EQ(rig.engine.simulate(100), Match3Engine::SimulationYieldEarlier);
    EXPECT_EQ(rig.log, (Log{"onTimestamp(5)", "ev:a@5", "ev:b@5"}));
    // The clock stays on the batch that was run and does not jump to the requested 100; otherwise
    // the event at tick 9 would lie in the past.
    EXPECT_EQ(rig.engine.timestamp(), 5);
    EXPECT_TRUE(rig.engine.hadTickEvents());
    rig.engine.beginNextTurn();  // turn 1, so only the tick condition can refuse a move
    EXPECT_FALSE(rig.engine.canPerformMoveNow());
    rig.listener.hook = nullptr;
    // Moving on to tick 8, where nothing is queued, clears the tick condition, so a move is
    // allowed again although the event of tick 9 is still pending.
    EXPECT_EQ(rig.engine.simulate(8), Match3Engine::SimulationOk);
    EXPECT_FALSE(rig.engine.hadTickEvents());
    EXPECT_TRUE(rig.engine.canPerformMoveNow());
    rig.runToEnd();
    // Entries 0 to 2 come from the batch of tick 5, 3 and 4 from carrying the turn on, and 5 is
    // the time report for tick 8, which puts the next batch at 6 and 7.
    EXPECT_EQ(rig.log.at(6), "onTimestamp(9)");
    EXPECT_EQ(rig.log.at(7), "ev:c@9");
}

// A queued move does not keep a turn alive. When nothing else is left, the turn runs to its end,
// reports finish_with_queue between endTurn and finalizeTurn, and drops the move without
// submitting it.
TEST(Match3EngineTest, OnlyAQueuedMoveLeftFinishesWithQueueAndDropsIt) {
    KernelRig rig;
    rig.start();
    EngineMovePtr swap(InteractMoveSwap::Make(0, 0, 0, 1));
    // Accepted because turn 0 is still running; the same call while the engine waits for a move is
    // refused.
    rig.engine.moveProcessor().queueMove(50, *swap);
    rig.runToEnd();
    const Log tail = {"hook:endTurn",
                      "onError(finish_with_queue,Engine switches to the finish state with "
                      "non-empty queue,null)",
                      "hook:finalizeTurn", "onTurnEnds()"};
    // Must be an ASSERT: with a shorter log, the step back from end() below would leave the
    // vector, which is undefined behaviour.
    ASSERT_GE(rig.log.size(), tail.size());
    EXPECT_EQ(Log(rig.log.end() - 4, rig.log.end()), tail);
    for (const std::string& entry : rig.log)
        EXPECT_EQ(entry.find("onMoveSubmitted"), std::string::npos);
    EXPECT_TRUE(rig.engine.queue().isEmpty());
}

// Once the goal is met, the end check after the first post-turn hook skips belts, growth, special
// generation and the reshuffle check. Clean-up still runs before the splash, and game over is
// reported after it.
TEST(Match3EngineTest, GoalReachedMidCascadeSkipsTheTurnTailAndEndsAfterTheSplash) {
    KernelRig rig;
    rig.env.scoreGoal = 10;
    rig.start();
    rig.queue(5, "score", Event::LAYER_NORMAL,
              [](Match3Engine& engine) { engine.field().addScore(10, nullptr, nullptr, nullptr); });
    EXPECT_EQ(rig.runToEnd().back(), Match3Engine::SimulationCompleted);
    const Log expected = {"onTimestamp(5)",
                          "ev:score@5",
                          "onScoreChanged(null,null,null,10)",
                          "hook:postTurn",
                          "hook:turnCleanup",
                          "hook:needValeSplash",
                          "onValeSplashBegin(false)",
                          "hook:valeSplash",
                          "onGameOverGoalReached()",
                          "onGameOver()"};
    EXPECT_EQ(rig.log, expected);
    EXPECT_EQ(&rig.engine.state(), &EngineState::GameOver);
    EXPECT_EQ(rig.engine.preSplashScore, 10);
}

// Reaching the goal is a lower bound, so a score of 3 satisfies a goal of 1. With the splash
// disallowed, clean-up is followed directly by the game-over reports, with no needValeSplash
// question.
TEST(Match3EngineTest, WithoutTheSplashTheGameEndsAtTheFirstEndCheck) {
    KernelRig rig;
    rig.env.scoreGoal = 1;
    rig.env.allowValeSplash = false;
    rig.start();
    rig.queue(5, "score", Event::LAYER_NORMAL,
              [](Match3Engine& engine) { engine.field().addScore(3, nullptr, nullptr, nullptr); });
    rig.runToEnd();
    const Log tail = {"hook:postTurn", "hook:turnCleanup", "onGameOverGoalReached()",
                      "onGameOver()"};
    EXPECT_EQ(Log(rig.log.end() - 4, rig.log.end()), tail);
}

// Yielding inside the out-of-moves report holds the game open at that point, which leaves the
// caller time to add moves. What happens before the next simulate decides the outcome: extra moves
// resume the turn, no action ends the game.
TEST(Match3EngineTest, OutOfMovesEndsTheGameUnlessMovesAreBought) {
    for (const bool buy : {false, true}) {
        SCOPED_TRACE(buy ? "bought" : "declined");
        KernelRig rig(0);
        rig.start();
        rig.listener.hook = [&rig](const std::string& entry) {
            if (entry == "onGameOverOutOfMoves()")
                rig.engine.yield();
        };
        // The target is far beyond anything queued, so an early return can come from the yield
        // alone.
        EXPECT_EQ(rig.engine.simulate(100000), Match3Engine::SimulationYieldEarlier);
        const Log held = {"hook:postTurn",          "hook:postTurn",
                          "hook:move_belts",        "hook:grow",
                          "hook:specialGeneration", "hook:turnCleanup",
                          "hook:needValeSplash",    "onValeSplashBegin(false)",
                          "hook:valeSplash",        "onGameOverOutOfMoves()"};
        EXPECT_EQ(rig.log, held);
        rig.log.clear();
        if (buy) {
            // Raises the moves from 0 to 3. The turn then resumes at the reshuffle check and does
            // not repeat the steps already passed, clean-up and splash included.
            rig.engine.addExtraMoves(3);
            EXPECT_EQ(rig.engine.simulate(100000), Match3Engine::SimulationCompleted);
            EXPECT_EQ(rig.log, (Log{"onMovesLeftChanged(3)", "hook:checkForReshuffle",
                                    "hook:endTurn", "hook:finalizeTurn", "onTurnEnds()"}));
            EXPECT_EQ(&rig.engine.state(), &EngineState::ReadyForMove);
        } else {
            // The out-of-moves report is not made a second time, so the listener hook, though
            // still installed, does not hold the game again.
            EXPECT_EQ(rig.engine.simulate(100000), Match3Engine::SimulationCompleted);
            EXPECT_EQ(rig.log, (Log{"onGameOver()"}));
            EXPECT_EQ(&rig.engine.state(), &EngineState::GameOver);
        }
    }
}

// Both ending conditions hold here, no moves left and a score of 2 against a goal of 1, and the
// turn still ends in ReadyForMove. The run also leaves the cheated mark set.
TEST(Match3EngineTest, InfiniteMovesNeverEndTheGameAndMarkItCheated) {
    KernelRig rig(0);
    rig.env.scoreGoal = 1;
    rig.start();
    rig.engine.debugInfiniteMoves = true;
    rig.queue(5, "score", Event::LAYER_NORMAL,
              [](Match3Engine& engine) { engine.field().addScore(2, nullptr, nullptr, nullptr); });
    rig.runToEnd();
    EXPECT_EQ(&rig.engine.state(), &EngineState::ReadyForMove);
    EXPECT_TRUE(rig.engine.cheated);
}

TEST(Match3EngineTest, ReshuffleOutcomes) {
    {
        KernelRig rig;
        rig.start();
        // The answers are used in order, one per reshuffle check: two reshuffles, then none
        // available, which ends the game. After each reshuffle the turn goes back through the
        // event loop and clean-up before the board is checked again. The number in
        // onReshuffleBegin counts from 0.
        rig.hooks.reshuffle = {Field::ReshuffleRequired, Field::ReshuffleRequired,
                               Field::ReshuffleNotAvailable};
        rig.runToEnd();
        // Special generation is asked again each time: it placed nothing, so its flag stays.
        const Log tail = {"hook:checkForReshuffle",
                          "onReshuffleBegin(0)",
                          "hook:doReshuffle",
                          "hook:postTurn",
                          "hook:move_belts",
                          "hook:grow",
                          "hook:specialGeneration",
                          "hook:turnCleanup",
                          "hook:checkForReshuffle",
                          "onReshuffleBegin(1)",
                          "hook:doReshuffle",
                          "hook:postTurn",
                          "hook:move_belts",
                          "hook:grow",
                          "hook:specialGeneration",
                          "hook:turnCleanup",
                          "hook:checkForReshuffle",
                          "onGameOverNoMoreReshuffles()",
                          "onGameOver()"};
        ASSERT_GE(rig.log.size(), tail.size());
        // The size is cast to a signed type because it is used as a backward offset from end().
        EXPECT_EQ(Log(rig.log.end() - static_cast<long>(tail.size()), rig.log.end()), tail);
        EXPECT_EQ(&rig.engine.state(), &EngineState::GameOver);
    }
    {
        KernelRig rig;
        rig.start();
        // The second check finds the board playable, so the turn ends normally after exactly one
        // reshuffle.
        rig.hooks.reshuffle = {Field::ReshuffleRequired, Field::ReshuffleNotNeeded};
        rig.runToEnd();
        EXPECT_EQ(&rig.engine.state(), &EngineState::ReadyForMove);
        EXPECT_EQ(rig.hooks.reshuffles, 1);
    }
}

// A goal of zero or less means there is no score goal, so a score of 50 against goal 0 does not
// count although 50 is the larger. For a positive goal the bound is inclusive: with goal 5, a
// score of 4 fails and 5 passes.
TEST(Match3EngineTest, ScoreGoalOfZeroOrBelowIsNeverReached) {
    struct Row {
        int32_t goal;
        int32_t score;
        bool reached;
    };
    for (const Row& row : {Row{-1, 0, false}, Row{0, 0, false}, Row{0, 50, false}, Row{5, 4, false},
                           Row{5, 5, true}}) {
        KernelRig rig;
        rig.env.scoreGoal = row.goal;
        rig.start();
        rig.engine.addToScore(row.score);
        EXPECT_EQ(rig.engine.isScoreGoalReached(), row.reached) << row.goal << " " << row.score;
    }
}

// Follows one engine through a fresh turn, a turn carried on, a special action and a booster turn.
// The order matters, since each section starts from the state the previous one left.
TEST(Match3EngineTest, MovesSpecialActionsAndDeveloperCommands) {
    KernelRig rig;
    rig.start();
    EXPECT_FALSE(rig.engine.canPerformMoveNow()) << "no move mid-cascade in turn 0";
    rig.runToEnd();
    EXPECT_TRUE(rig.engine.canPerformMoveNow());
    rig.log.clear();
    // Called from ReadyForMove, this starts a fresh turn with initializeTurn. The same call
    // further down, made while an event is pending, carries the running turn on instead.
    rig.engine.beginNextTurn();
    EXPECT_EQ(rig.log, (Log{"hook:initializeTurn(1)", "onTurnBegins(1)"}));
    rig.queue(500, "pending");
    EXPECT_EQ(rig.engine.simulate(100), Match3Engine::SimulationOk);
    // A pending event does not block a move by itself: tick 100 had no events, and the turn is
    // past turn 0.
    EXPECT_TRUE(rig.engine.canPerformMoveNow());
    rig.log.clear();
    rig.engine.beginNextTurn();
    // The 2 is the turn count and not a tick: the clock stands at 100 here, and carrying the turn
    // on must leave it there.
    EXPECT_EQ(rig.log, (Log{"hook:finalizeTurnPreSwap(2)", "onTurnResets()"}));
    EXPECT_EQ(rig.engine.timestamp(), 100);
    EXPECT_EQ(rig.engine.roomTurn, 2);
    rig.runToEnd();

    try {
        KernelRig other;
        // Left in the middle of turn 0 on purpose, because a special action is accepted in
        // ReadyForMove and refused while a turn is running.
        other.start();
        other.engine.submitSpecialAction("open");
        ADD_FAILURE();
    } catch (const EngineInternalError& e) {
        EXPECT_EQ(e.why(), "Engine is in invalid state for special action");
    }
    rig.log.clear();
    rig.engine.submitSpecialAction("open");
    // A special action takes a short turn of its own that goes directly to finalizeTurn, without
    // the board steps or endTurn.
    EXPECT_EQ(rig.engine.simulate(rig.engine.timestamp() + 10), Match3Engine::SimulationCompleted);
    EXPECT_EQ(rig.log, (Log{"hook:finalizeTurn", "onTurnEnds()"}));

    // Mid-turn (the start-up step has passed), resetting the moves sends the turn straight
    // to the finish check.
    rig.engine.initializeBooster();
    rig.queue(50, "cascade");
    rig.engine.simulate(10);
    rig.engine.resetTurnsLeft();
    rig.log.clear();
    rig.runToEnd();
    // The event of tick 50 does not appear, so it was not run, and the game ends without a splash.
    EXPECT_EQ(rig.log, (Log{"onGameOverOutOfMoves()", "onGameOver()"}));
    rig.engine.debugForceFinish();
    EXPECT_EQ(&rig.engine.state(), &EngineState::GameOver);
    EXPECT_FALSE(rig.engine.cheated) << "force finish of a finished game does nothing";
}

// Bit n of the mask stands for the colour at index n, and the lowest set bit comes first. Mask 40
// is 8 + 32, bits 3 and 5, so its colours are 3 and 5; mask 8 has bit 3 alone and therefore no
// second colour. A missing colour is a null pointer.
TEST(Match3EngineTest, ColoursFromMasks) {
    KernelRig rig;
    rig.start();
    Match3Engine& e = rig.engine;
    EXPECT_EQ(e.getFirstColorFromMask(0), nullptr);
    EXPECT_EQ(e.getSecondColorFromMask(0), nullptr);
    EXPECT_EQ(e.getSecondColorFromMask(8), nullptr);
    EXPECT_EQ(e.getFirstColorFromMask(40), e.colors().atIndex(3));
    EXPECT_EQ(e.getSecondColorFromMask(40), e.colors().atIndex(5));
}

// After reset the turn number and preset can still be read, while the state goes back to Error and
// the moves to 0. The turn number returns to 0 with the next start and not with the reset itself.
TEST(Match3EngineTest, ResetKeepsTurnAndPresetAndANewStartBeginsAtTurnZero) {
    KernelRig rig;
    rig.start();
    rig.runToEnd();
    rig.engine.beginNextTurn();
    const Match3EnginePreset* preset = rig.engine.preset();
    rig.engine.reset();
    EXPECT_EQ(&rig.engine.state(), &EngineState::Error);
    EXPECT_EQ(rig.engine.turn(), 1);
    EXPECT_EQ(rig.engine.preset(), preset);
    EXPECT_EQ(rig.engine.movesLeft, 0);
    rig.start();
    EXPECT_EQ(rig.engine.turn(), 0);
}

TEST(Match3EngineTest, AFailingDropStopsTheEngineAndLeaksNothing) {
    KernelRig rig;
    rig.start();
    // Taken before the three events exist, so returning to this number after reset proves that all
    // of them were released.
    const int live = TestEvent::Live;
    rig.hooks.onTurnCleanup = [&rig] {
        TestEvent* bad = TestEvent::Make(&rig.log, "bad");
        bad->dropAction = [] { throw std::runtime_error("drop failed"); };
        rig.engine.queueEvent(900, TestEvent::Make(&rig.log, "first"));
        // The event that throws when dropped sits between the other two both by tick and by order
        // of queueing, so whichever way the queue is emptied, one event is still waiting when the
        // drop fails.
        rig.engine.queueEvent(800, bad);
        rig.engine.queueEvent(700, TestEvent::Make(&rig.log, "last"));
    };
    EXPECT_THROW(rig.runToEnd(), std::runtime_error);
    EXPECT_EQ(rig.engine.failure(), "drop failed");
    rig.engine.reset();
    EXPECT_EQ(TestEvent::Live, live);
}

TEST(Match3EngineTest, AnExceptionEscapingSimulateStopsTheEngineUntilReset) {
    KernelRig rig;
    rig.start();
    const int live = TestEvent::Live;
    rig.queue(5, "boom", Event::LAYER_NORMAL,
              [](Match3Engine&) { throw std::runtime_error("board broke"); });
    rig.queue(6, "after");
    EXPECT_THROW(rig.engine.simulate(100), std::runtime_error);
    EXPECT_EQ(&rig.engine.state(), &EngineState::Error);
    EXPECT_EQ(rig.engine.failure(), "board broke");
    // Of the two events queued since the count was taken, "boom" was freed while the exception
    // passed through and "after" remains in the queue until reset.
    EXPECT_EQ(TestEvent::Live, live + 1) << "the running event was released, the queued one kept";
    // A stopped engine answers with engine_failed and the original reason. An engine that was not
    // yet started is also in state Error but answers simulate with invalid_state, so callers can
    // tell the two apart by the code.
    const auto expectFailed = [](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "a stopped engine must refuse the call";
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "engine_failed");
            EXPECT_EQ(e.why(),
                      "Engine stopped after an error (board broke); reset or initialise it again");
        }
    };
    expectFailed([&] { rig.engine.simulate(200); });
    expectFailed([&] { rig.engine.addExtraMoves(1); });
    expectFailed([&] { rig.engine.beginNextTurn(); });
    expectFailed([&] { rig.engine.debugForceFinish(); });
    // This query does not throw on a stopped engine; it just answers no.
    EXPECT_FALSE(rig.engine.canPerformMoveNow());
    rig.engine.reset();
    EXPECT_TRUE(rig.engine.failure().empty());
    EXPECT_EQ(TestEvent::Live, live);
    // The failure does not outlast reset: the same engine can be started again and play a full
    // turn.
    rig.start();
    EXPECT_EQ(rig.runToEnd().back(), Match3Engine::SimulationCompleted);
}

}  // namespace

namespace {

TEST(Match3EngineTest, AnEventQueuedBeforeTheClockIsRefusedAndReleased) {
    KernelRig rig;
    rig.start();
    // Keeps the turn open, so that simulate(50) stops with the clock at 50 instead of completing
    // the turn.
    rig.queue(100, "later");
    EXPECT_EQ(rig.engine.simulate(50), Match3Engine::SimulationOk);
    const int live = TestEvent::Live;
    try {
        // queueEvent takes ownership even when it refuses: the unchanged live count shows that the
        // rejected event was freed, so a caller must not free it again.
        rig.engine.queueEvent(10, TestEvent::Make(&rig.log, "past"));
        ADD_FAILURE() << "an event behind the clock must be refused";
    } catch (const EngineInternalError& e) {
        EXPECT_EQ(e.code(), "assertion_failed");
        EXPECT_EQ(e.why(), "Event queued at tick 10, before the engine's tick 50");
    }
    EXPECT_EQ(TestEvent::Live, live);
    EXPECT_EQ(rig.engine.timestamp(), 50);
}

// An event that schedules behind the batch's tick stops the engine instead of running after
// the clock passed it (or, queued again and again, holding the batch forever).
TEST(Match3EngineTest, AnEventSchedulingBehindItsBatchStopsTheEngine) {
    struct Case {
        const char* what;
        std::function<void(Match3Engine&, Log&)> action;
        // The text differs by route and so shows which check caught the event: queueEvent compares
        // with the clock at the call, while an event added straight to the queue is found when the
        // batch meets it.
        std::string failure;
    };
    const Case cases[] = {
        {"through queueEvent",
         [](Match3Engine& e, Log& log) { e.queueEvent(4, TestEvent::Make(&log, "early")); },
         "Event queued at tick 4, before the engine's tick 5"},
        {"straight into the queue",
         [](Match3Engine& e, Log& log) {
             e.queue().add(EventNode::Make(4, TestEvent::Make(&log, "early")));
         },
         "Event at tick 4 in the batch of tick 5"},
    };
    for (const Case& c : cases) {
        KernelRig rig;
        rig.start();
        const int live = TestEvent::Live;
        rig.queue(5, "behind", Event::LAYER_NORMAL,
                  [&rig, &c](Match3Engine& e) { c.action(e, rig.log); });
        EXPECT_THROW(rig.engine.simulate(100), EngineInternalError) << c.what;
        EXPECT_EQ(rig.engine.failure(), c.failure) << c.what;
        EXPECT_EQ(&rig.engine.state(), &EngineState::Error) << c.what;
        // The early event must not have run before the engine stopped, so no entry of it may
        // appear.
        for (const std::string& entry : rig.log)
            EXPECT_EQ(entry.find("ev:early"), std::string::npos) << c.what;
        rig.engine.reset();
        EXPECT_EQ(TestEvent::Live, live) << c.what;
    }
}

// Every command that begins or changes a turn stops the engine when it fails half-way, as
// simulate does: the state is Error, the reason is kept, and later commands are refused.
TEST(Match3EngineTest, ACommandFailingHalfWayStopsTheEngineAndSaysWhy) {
    struct Case {
        const char* what;
        bool ready;  // the command is given after the first turn ended
        std::function<void(KernelRig&)> arm;
        std::function<void(KernelRig&)> command;
    };
    // Builds an arm function whose listener hook throws on one given report. The text is captured
    // by value at both levels because the argument is a temporary that is gone by the time the
    // hook fires.
    const auto failOn = [](const std::string& report) {
        return [report](KernelRig& rig) {
            rig.listener.hook = [report](const std::string& entry) {
                if (entry == report)
                    throw std::runtime_error("listener broke on " + report);
            };
        };
    };
    // The numbers in the reports follow from the rig's five moves and turn 0: the next fresh turn
    // is 1, one spent move leaves 4 and two bought ones make 7. Booster and developer turns report
    // turn 0 again.
    const Case cases[] = {
        {"fresh turn", true, failOn("onTurnBegins(1)"),
         [](KernelRig& rig) { rig.engine.beginNextTurn(); }},
        {"turn carried on", false, failOn("onTurnResets()"),
         [](KernelRig& rig) { rig.engine.beginNextTurn(); }},
        {"booster turn", true, failOn("onTurnBegins(0)"),
         [](KernelRig& rig) { rig.engine.initializeBooster(); }},
        {"spent move", true, failOn("onMovesLeftChanged(4)"),
         [](KernelRig& rig) { rig.engine.spendMove(); }},
        {"bought moves", true, failOn("onMovesLeftChanged(7)"),
         [](KernelRig& rig) { rig.engine.addExtraMoves(2); }},
        {"developer destroy", true, failOn("onTurnBegins(0)"),
         [](KernelRig& rig) {
             EngineCell cell;
             rig.engine.debugDestroy(cell, false);
         }},
    };
    for (const Case& c : cases) {
        KernelRig rig;
        rig.start();
        if (c.ready) {
            rig.runToEnd();
        } else {
            rig.engine.beginNextTurn();
            // The event at 50 keeps the turn running at tick 10, so the command under test carries
            // the turn on instead of starting a fresh one.
            rig.queue(50, "cascade");
            rig.engine.simulate(10);
        }
        rig.log.clear();
        // Armed after the set-up, because the set-up itself calls beginNextTurn on a running turn
        // and would already set off the hook for onTurnResets().
        c.arm(rig);
        EXPECT_THROW(c.command(rig), std::runtime_error) << c.what;
        EXPECT_EQ(&rig.engine.state(), &EngineState::Error) << c.what;
        // rfind with position 0 matches at the very start of the string or not at all, so this
        // tests for a prefix.
        EXPECT_EQ(rig.engine.failure().rfind("listener broke on ", 0), 0u)
            << c.what << ": " << rig.engine.failure();
        // Removed before the restart below, since start() reports onTurnBegins(0) again and two of
        // the cases throw on exactly that.
        rig.listener.hook = nullptr;
        try {
            rig.engine.simulate(rig.engine.timestamp() + 10);
            ADD_FAILURE() << c.what << ": a stopped engine must refuse simulate";
        } catch (const EngineExternalError& e) {
            EXPECT_EQ(e.code(), "engine_failed") << c.what;
        }
        rig.engine.reset();
        rig.start();
        EXPECT_EQ(rig.runToEnd().back(), Match3Engine::SimulationCompleted) << c.what;
    }
}

// A move may only be queued into a running turn: one queued while the engine waits for a
// move is refused and leaves nothing behind, so the next submission starts its turn.
TEST(Match3EngineTest, AMoveQueuedWhileWaitingForAMoveIsRefusedAndChangesNothing) {
    KernelRig rig;
    rig.start();
    rig.runToEnd();
    rig.log.clear();
    EngineMovePtr swap(InteractMoveSwap::Make(0, 0, 0, 1));
    try {
        rig.engine.moveProcessor().queueMove(50, *swap);
        ADD_FAILURE() << "a move queued outside a turn must be refused";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "invalid_state");
        EXPECT_EQ(e.why(),
                  "Move queued while the engine is in state 'readyForMove'; moves are queued only "
                  "during a turn");
    }
    EXPECT_TRUE(rig.engine.queue().isEmpty());
    EXPECT_EQ(&rig.engine.state(), &EngineState::ReadyForMove);
    EXPECT_EQ(rig.engine.turn(), 0);
    EXPECT_TRUE(rig.log.empty());
    // Had the refused move stayed in the queue, this fresh turn would fail on a queue that is not
    // empty.
    rig.engine.beginNextTurn();
    EXPECT_EQ(rig.engine.turn(), 1);
    EXPECT_EQ(&rig.engine.state(), &EngineState::Yield);
}

// A fresh turn that finds the queue not empty is refused before the turn counters move.
TEST(Match3EngineTest, AFreshTurnOverALeftoverEventCountsNoTurn) {
    KernelRig rig;
    rig.start();
    rig.runToEnd();
    // Unlike a move, a plain event is accepted while the engine waits in ReadyForMove; the problem
    // surfaces when the next turn begins.
    rig.queue(3, "leftover");
    // The check comes ahead of the counters, so turn and roomTurn are both still 0 afterwards, but
    // the engine is stopped like after any other failed command.
    EXPECT_THROW(rig.engine.beginNextTurn(), kestrel::Error);
    EXPECT_EQ(rig.engine.turn(), 0);
    EXPECT_EQ(rig.engine.roomTurn, 0);
    EXPECT_EQ(rig.engine.failure(), "queue is not emptied before initialization");
    EXPECT_EQ(&rig.engine.state(), &EngineState::Error);
}

}  // namespace
