// A field playing its own engine over the board store: the frame step runs the engine, turns
// open and close with their reports to the screen and the scripts, the end of the game, the
// buy-moves dialog, the shoutouts of the turn flow, and each report as a boundary.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptTrigger.h"
#include "match3/engine/script/TriggerEvent.h"
#include "match3/engine/script/UIAction.h"
#include "match3/engine/script/UIActionList.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/cell/InvalidationQueue.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/idle/FieldNudges.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/screen/AbstractBot.h"
#include "match3/game/field/shoutout/ShoutoutController.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/LevelMode.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;
using Lines = std::vector<std::string>;

constexpr const char* Demo = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";
constexpr double Frame = 1.0 / 60;

class GameFieldTurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        CrashHandler::clear();
    }
    void TearDown() override { CrashHandler::clear(); }

    GameField& field() { return harness.field(); }
    Match3Engine& engine() { return harness.engine(); }
    bool ready() { return field().state() == GameField::StateReadyForMove; }
    // Loads the demo game and plays its opening until the field waits for a move.
    // The demo with a score goal out of reach and moves for sale, played to its last move,
    // after which the field waits for the buy-moves dialog.
    void openBuyMovesDialog();
    void openDemo(bool interactive = true) {
        harness.loadGame(Demo, 1);
        field().setInteractive(interactive);
        ASSERT_TRUE(harness.stepUntil([this] { return ready(); }));
        harness.observer().taken();
        harness.takeCalls();
        takeEffects();
    }
    // The effects the store's recording module ran since the last call.
    Lines takeEffects() { return harness.takeEffectCalls(); }

    FieldHarness harness;
};

TEST_F(GameFieldTurnTest, TheFrameStepPlaysTheOpeningAndAMoveToTheNextWait) {
    harness.loadGame(Demo, 1);
    EXPECT_TRUE(engine().reporting());
    EXPECT_EQ(&engine().listener(), &field());
    EXPECT_EQ(field().state(), GameField::StateProcessing);
    EXPECT_EQ(harness.observer().taken(), (Lines{"turn_begins 0", "reloaded"}));
    ASSERT_TRUE(harness.stepUntil([this] { return ready(); }));
    EXPECT_EQ(harness.observer().taken(), (Lines{"turn_ends 0", "processing_ends"}));
    // The first wait stores the checkpoint the opening asked for.
    EXPECT_EQ(field().record.checkpoints(), 1);
    EXPECT_TRUE(field().allowTutorialHint());
    EXPECT_TRUE(field().isWaitingForTurn());

    const int32_t moves = engine().movesLeft;
    const int32_t splits = field().record.splits();
    ASSERT_TRUE(harness.submitBestMove());
    EXPECT_EQ(field().state(), GameField::StateProcessing);
    EXPECT_EQ(field().clock().lastTimestamp, engine().timestamp());
    const int32_t turn = engine().turn();
    ASSERT_TRUE(harness.stepUntil([this] { return ready() || field().isEnded(); }));
    const Lines lines = harness.observer().taken();
    EXPECT_EQ(lines.front(), "turn_begins " + std::to_string(turn));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "moves " + std::to_string(moves - 1)),
              lines.end());
    EXPECT_EQ(lines.back(), "processing_ends");
    EXPECT_EQ(field().record.splits(), splits + 1);
}

TEST_F(GameFieldTurnTest, ADelayHoldsTheEngineTwoFramesOfAnEighthOfASecond) {
    openDemo();
    ASSERT_TRUE(harness.submitBestMove());
    field().clock().addDelay(0.5);
    const int32_t start = engine().timestamp();
    harness.step(0.125);
    harness.step(0.125);
    EXPECT_EQ(engine().timestamp(), start);
    harness.step(0.125);
    EXPECT_GT(engine().timestamp(), start);
}

// A due trigger sees the engine as the previous frame left it: it runs before the engine steps.
TEST_F(GameFieldTurnTest, DueTriggersRunBeforeTheEngineStepsInTheFrame) {
    openDemo();
    ASSERT_TRUE(harness.submitBestMove());
    for (double delay : {0.0, -0.5}) {
        SCOPED_TRACE(delay);
        const int32_t start = engine().timestamp();
        int32_t seen = -1;
        field().clock().run_delayed(delay, [&] { seen = engine().timestamp(); });
        harness.step(Frame);
        EXPECT_EQ(seen, start);
        EXPECT_GT(engine().timestamp(), start);
    }
}

TEST_F(GameFieldTurnTest, MovesAreAcceptedWhenReadyAndWhileProcessingOnlyIfMovesMayOverlap) {
    openDemo();
    struct Case {
        const char* name;
        bool nonBlocking;
        bool ready;
        bool processing;
    };
    for (const Case& c : {Case{"blocking moves", false, true, false},
                          Case{"non-blocking moves", true, true, true}}) {
        SCOPED_TRACE(c.name);
        field().setConfig(Match3PlayConfig{c.nonBlocking});
        field().reloadFromEngine();
        ASSERT_TRUE(ready());
        EXPECT_EQ(field().isReadyToAcceptMove(), c.ready);
        field().startProcessing();
        EXPECT_EQ(field().isReadyToAcceptMove(), c.processing);
        field().reset();
        EXPECT_FALSE(field().isReadyToAcceptMove());
    }
}

// Both fields of a match share the effects' Lua state; each tells it which one steps.
TEST_F(GameFieldTurnTest, EachFieldTellsTheEffectsWhetherItIsTheMainOneAsItSteps) {
    GameField opponent(harness.resources(), false);
    kestrel::LuaState& lua = *harness.resources().lua;
    const auto mainField = [&lua] {
        lua.getGlobal("IsMainField");
        const bool main = lua.toBoolean(-1);
        lua.pop();
        return main;
    };
    opponent.update(0);
    EXPECT_FALSE(mainField());
    field().update(0);
    EXPECT_TRUE(mainField());
    opponent.update(0);
    EXPECT_FALSE(mainField());
}

// A player-sleeping action fires once, in the step its time falls in, on the player's field
// waiting for a move: its special action is submitted (and recorded), which the level's
// script answers here.
TEST_F(GameFieldTurnTest, APlayerSleepingActionFiresOnceWhenThePlayerHasBeenIdleItsTime) {
    struct Case {
        bool interactive;
        bool action;
        int32_t fired;
        double idle;
    };
    for (const Case& c :
         {Case{true, true, 1, -1}, Case{false, true, 0, 0}, Case{true, false, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.interactive) + " " + std::to_string(c.action));
        openDemo(c.interactive);
        engine().uiActions().reset();
        if (c.action) {
            engine().uiActions().add(
                UIActionPlayerSleeping::Make(UIActionEvent::PlayerSleeping, "wake_up", 2));
            kestrel::LuaState& lua = engine().script().getMainLua();
            lua.loadString("return function(...) end");
            lua.call(0, 1);
            std::shared_ptr<kestrel::LuaReference> fn = lua.toReference(-1);
            lua.pop(1);
            engine().script().createTrigger(TriggerEvent::SpecialAction,
                                            EventInfoSpecialAction::Make("wake_up"), nullptr,
                                            TriggerLuaAction::Make(fn));
        }
        const int32_t before = field().record.specialActions();
        for (int i = 0; i < 12; ++i)
            harness.step(0.25);
        EXPECT_EQ(field().record.specialActions() - before, c.fired);
        // The fired action's turn restarts the idle time.
        if (c.idle >= 0)
            EXPECT_DOUBLE_EQ(field().playerSleepTime(), c.idle);
        else
            EXPECT_LT(field().playerSleepTime(), 3);
        engine().uiActions().reset();
    }
}

TEST_F(GameFieldTurnTest, TurnsReportToTheScriptsInTheirOrderOnThePlayersFieldOnly) {
    openDemo();
    field().reset();
    field().onTurnBegins(3);
    EXPECT_EQ(
        harness.takeCalls(),
        (Lines{"quest_undo_turn()", "quest_commit_turn()", "quest_start_turn()",
               "quest_raise(turn_begin,{mode=" +
                   std::string(engine().level()->info.mode ? engine().level()->info.mode->id : "") +
                   ",turn=3},1)"}));
    EXPECT_EQ(takeEffects(), (Lines{"default.TurnBegin()"}));
    EXPECT_EQ(harness.observer().taken(), (Lines{"turn_begins 3"}));
    EXPECT_EQ(field().state(), GameField::StateProcessing);

    // The opponent's field: no quest call, but the effect, the observer and the processing.
    field().reset();
    field().setInteractive(false);
    harness.takeCalls();
    field().onTurnBegins(4);
    EXPECT_TRUE(harness.takeCalls().empty());
    EXPECT_EQ(takeEffects(), (Lines{"default.TurnBegin()"}));
    EXPECT_EQ(harness.observer().taken(), (Lines{"turn_begins 4"}));
    EXPECT_EQ(field().state(), GameField::StateProcessing);
}

TEST_F(GameFieldTurnTest, MovesShoutoutsStartAtOneTwoAndFiveMovesLeftOnThePlayersField) {
    openDemo();
    struct Case {
        int32_t moves;
        bool interactive;
        const char* shoutout;
    };
    for (const Case& c : {Case{5, true, "MovesFive"}, Case{2, true, "MovesTwo"},
                          Case{1, true, "MovesOne"}, Case{3, true, ""}, Case{4, true, ""},
                          Case{6, true, ""}, Case{5, false, ""}, Case{1, false, ""}}) {
        SCOPED_TRACE(c.moves);
        field().setInteractive(c.interactive);
        engine().movesLeft = c.moves;
        const size_t before = field().shoutouts().started().size();
        field().onTurnEnds();
        const auto& started = field().shoutouts().started();
        if (*c.shoutout) {
            ASSERT_EQ(started.size(), before + 1);
            EXPECT_EQ(started.back(), c.shoutout);
        } else {
            EXPECT_EQ(started.size(), before);
        }
        field().shoutouts().reset();
    }
    // A turn reset during a cascade reports the end of the turn but splits nothing.
    const int32_t splits = field().record.splits();
    harness.observer().taken();
    field().onTurnResets();
    EXPECT_EQ(harness.observer().taken(), (Lines{"turn_ends " + std::to_string(engine().turn())}));
    EXPECT_EQ(field().record.splits(), splits);
}

TEST_F(GameFieldTurnTest, EndReportsBlockUndoRaiseTheSplashAndStartTheirShoutouts) {
    struct Case {
        const char* name;
        void (*report)(GameField&);
        bool interactive;
        Lines shoutouts;
        Lines calls;
        bool undoBlocked;
    };
    const auto goal = [](GameField& f) { f.onGameOverGoalReached(); };
    const auto reshuffles = [](GameField& f) { f.onGameOverNoMoreReshuffles(); };
    const auto splash = [](GameField& f) { f.onValeSplashBegin(true); };
    const auto noSplash = [](GameField& f) { f.onValeSplashBegin(false); };
    const Lines raised{"quest_raise(vale_splash,{},1)"};
    for (const Case& c : {Case{"goal reached", goal, true, {}, {}, true},
                          Case{"no reshuffle left", reshuffles, true, {"NoReshuffle"}, {}, true},
                          Case{"no reshuffle left, opponent", reshuffles, false, {}, {}, true},
                          Case{"splash", splash, true, {"ValeSplash"}, raised, false},
                          Case{"splash not needed", noSplash, true, {}, raised, false},
                          Case{"splash, opponent", splash, false, {}, {}, false}}) {
        SCOPED_TRACE(c.name);
        openDemo(c.interactive);
        const size_t before = field().shoutouts().started().size();
        c.report(field());
        const Lines& started = field().shoutouts().started();
        EXPECT_EQ(Lines(started.begin() + static_cast<std::ptrdiff_t>(before), started.end()),
                  c.shoutouts);
        EXPECT_EQ(harness.takeCalls(), c.calls);
        EXPECT_EQ(field().record.undoBlocked(), c.undoBlocked);
        field().shoutouts().reset();
    }
}

// The screen leaves: shoutouts and the hold they make go at once, the field stops at its next
// wait for a move.
TEST_F(GameFieldTurnTest, ATornDownFieldStopsAtItsNextWaitForAMove) {
    openDemo();
    ASSERT_TRUE(harness.submitBestMove());
    ASSERT_TRUE(field().shoutouts().startShoutout("WellDone"));
    EXPECT_FALSE(field().willAcceptSwap());
    field().tearDown();
    EXPECT_TRUE(field().isTornDown());
    EXPECT_FALSE(field().shoutouts().isBlocking());
    EXPECT_EQ(field().state(), GameField::StateProcessing);
    ASSERT_TRUE(
        harness.stepUntil([this] { return field().state() != GameField::StateProcessing; }));
    EXPECT_TRUE(ready());
    harness.step(Frame);
    EXPECT_EQ(field().state(), GameField::StateNothing);
    // The next game's reset takes the field up again.
    field().reset();
    EXPECT_FALSE(field().isTornDown());
}

TEST_F(GameFieldTurnTest, TutorialDialogsShowOnThePlayersFieldOnly) {
    openDemo(false);
    field().onShowTutorialDialog("Tutorial.Swap", "Swap two chips");
    EXPECT_TRUE(harness.observer().taken().empty());
    field().setInteractive(true);
    field().onShowTutorialDialog("Tutorial.Swap", "Swap two chips");
    EXPECT_EQ(harness.observer().taken(), (Lines{"tutorial_dialog Tutorial.Swap Swap two chips"}));
}

// A forced finish from the wait for a move: the engine ends at its next step and the field
// reports the end once.
TEST_F(GameFieldTurnTest, AForcedFinishEndsTheGameOnceThroughProcessing) {
    openDemo();
    field().forceFinish();
    EXPECT_EQ(field().state(), GameField::StateProcessing);
    EXPECT_EQ(field().clock().lastTimestamp, engine().timestamp());
    ASSERT_TRUE(harness.stepUntil([this] { return field().isEnded(); }));
    for (int i = 0; i < 10; ++i)
        harness.step(Frame);
    EXPECT_EQ(&engine().state(), &EngineState::GameOver);
    const Lines lines = harness.observer().taken();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "game_ended"), 1);
    const Lines calls = harness.takeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "finish(0)"), 1);
}

TEST_F(GameFieldTurnTest, WellDoneWaitsForAScoreGoalThatWasReached) {
    struct Case {
        int32_t scoreGoal;
        bool allowFinish;
        bool wellDone;
    };
    for (const Case& c :
         {Case{-1, false, true}, Case{1000000, false, false}, Case{-1, true, false}}) {
        SCOPED_TRACE(c.scoreGoal);
        harness.environment.scoreGoal = c.scoreGoal;
        harness.environment.allowFinish = c.allowFinish;
        openDemo();
        const size_t before = field().shoutouts().started().size();
        field().onGameOver();
        EXPECT_EQ(field().shoutouts().started().size(), before + (c.wellDone ? 1 : 0));
    }
}

// Leaves the engine one move and makes it.
void PlayToLastMove(FieldHarness& harness) {
    harness.engine().movesLeft = 1;
    ASSERT_TRUE(harness.submitBestMove());
}

void GameFieldTurnTest::openBuyMovesDialog() {
    harness.environment.allowBuyMoves = true;
    harness.environment.scoreGoal = 1000000;
    openDemo();
    PlayToLastMove(harness);
    ASSERT_TRUE(
        harness.stepUntil([this] { return field().state() == GameField::StateWaitForBuyMoves; }));
}

TEST_F(GameFieldTurnTest, ACancelledPurchaseEndsTheGameOnceWithOneFinish) {
    ASSERT_NO_FATAL_FAILURE(openBuyMovesDialog());
    EXPECT_TRUE(field().isBuyingMoves());
    Lines lines = harness.observer().taken();
    EXPECT_EQ(lines.back(), "buy_moves_dialog");
    // The field waits as long as the dialog is open.
    for (int i = 0; i < 30; ++i)
        harness.step(Frame);
    EXPECT_EQ(field().state(), GameField::StateWaitForBuyMoves);
    harness.observer().canceled();
    ASSERT_TRUE(harness.stepUntil([this] { return field().isEnded(); }));
    for (int i = 0; i < 30; ++i)
        harness.step(Frame);
    lines = harness.observer().taken();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "game_ended"), 1);
    const Lines calls = harness.takeCalls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("finish(", 0) == 0; }),
              1);
    EXPECT_EQ(calls.back(), "finish(0)");
    EXPECT_EQ(&engine().state(), &EngineState::GameOver);
}

// The engine advanced from outside to its end while the dialog was open: leaving the wait
// ends the game with its reports and one "finish".
TEST_F(GameFieldTurnTest, AGameEndedWhileTheDialogIsOpenEndsOnceWithOneFinish) {
    ASSERT_NO_FATAL_FAILURE(openBuyMovesDialog());
    for (int i = 0; i < 100 && &engine().state() == &EngineState::Yield; ++i)
        engine().simulate(engine().timestamp() + 10000);
    ASSERT_EQ(&engine().state(), &EngineState::GameOver);
    harness.observer().taken();
    harness.takeCalls();
    harness.observer().canceled();
    for (int i = 0; i < 30; ++i)
        harness.step(Frame);
    EXPECT_TRUE(field().isEnded());
    EXPECT_EQ(harness.observer().taken(), (Lines{"game_ended"}));
    EXPECT_EQ(harness.takeCalls(), (Lines{"quest_commit_turn()", "finish(0)"}));
}

TEST_F(GameFieldTurnTest, DialogResultsActOnceWhileTheFieldWaitsForThatDialog) {
    ASSERT_NO_FATAL_FAILURE(openBuyMovesDialog());
    GameFieldObserver::Bought bought = harness.observer().bought;
    GameFieldObserver::Canceled canceled = harness.observer().canceled;
    testing_support::LogCapture capture;
    // The field's own warnings: the effects the store does not hold warn under their senders.
    const auto warnings = [&capture] {
        size_t count = 0;
        for (const auto& line : capture.at("warning"))
            count += line.sender == "match3";
        return count;
    };

    const int32_t moves = engine().movesLeft;
    bought(3);
    EXPECT_FALSE(field().isBuyingMoves());
    EXPECT_EQ(engine().movesLeft, moves + 3);
    EXPECT_TRUE(field().record.undoBlocked());
    EXPECT_EQ(warnings(), 0u);
    bought(3);
    canceled();
    EXPECT_EQ(engine().movesLeft, moves + 3);
    EXPECT_EQ(warnings(), 2u);
    EXPECT_EQ(capture.at("warning").back().text,
              "The buy-moves dialog's canceled came when the field no longer waits for that "
              "dialog");
    // The engine plays on with the bought moves.
    ASSERT_TRUE(harness.stepUntil([this] { return ready() || field().isEnded(); }));
    EXPECT_TRUE(ready());
    // The first dialog's answer while the next one is open acts on neither.
    PlayToLastMove(harness);
    ASSERT_TRUE(
        harness.stepUntil([this] { return field().state() == GameField::StateWaitForBuyMoves; }));
    canceled();
    EXPECT_EQ(warnings(), 3u);
    EXPECT_TRUE(field().isBuyingMoves());
    // Less than one move bought is no purchase, and no answer is waited for after it.
    harness.observer().bought(0);
    EXPECT_FALSE(field().isBuyingMoves());
    EXPECT_EQ(warnings(), 4u);
    EXPECT_EQ(capture.at("warning").back().text,
              "The buy-moves dialog bought 0 moves: a purchase adds 1 or more; taken as a "
              "cancel");
    EXPECT_EQ(engine().movesLeft, 0);
    ASSERT_TRUE(harness.stepUntil([this] { return field().isEnded(); }));
}

// A cell the turn's end invalidates recomputes its look in the same frame.
TEST_F(GameFieldTurnTest, CellsInvalidatedAsTheTurnEndsAreValidatedInThatFrame) {
    struct Invalidating final : FieldHarness::Observer {
        void onTurnProcessingEnds(GameField& field) override {
            Observer::onTurnProcessingEnds(field);
            field.cells().updateCellTile(0, 0);
        }
    } observer;
    openDemo();
    field().setObserver(&observer);
    ASSERT_TRUE(harness.submitBestMove());
    ASSERT_TRUE(harness.stepUntil([this] { return ready(); }));
    const auto& keys = field().cells().invalidatedCells().keys();
    EXPECT_TRUE(keys.empty()) << keys.size() << " cells still queued";
    field().setObserver(&harness.observer());
}

TEST_F(GameFieldTurnTest, RunningOutOfMovesWithoutTheDialogEndsTheGameAtOnce) {
    struct Case {
        bool allowBuyMoves;
        bool interactive;
        // A screen that shows no dialog cancels it.
        bool dialog = true;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}, Case{true, true, false}}) {
        harness.environment.allowBuyMoves = c.allowBuyMoves;
        harness.environment.scoreGoal = 1000000;
        openDemo(c.interactive);
        if (!c.dialog)
            field().setObserver(nullptr);
        PlayToLastMove(harness);
        ASSERT_TRUE(harness.stepUntil([this] { return field().isEnded(); }));
        if (!c.dialog)
            continue;
        const Lines lines = harness.observer().taken();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "buy_moves_dialog"), 0);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "game_ended"), 1);
    }
}

// An exception leaving a handler is reported once; the rest of that handler is skipped and
// the engine goes on.
TEST_F(GameFieldTurnTest, AFailingHandlerIsReportedOnceAndTheGameGoesOn) {
    struct Throwing : FieldHarness::Observer {
        void onTurnBegins(GameField&, int32_t) override {
            throw std::runtime_error("the screen failed");
        }
    } throwing;
    openDemo();
    testing_support::LogCapture capture;
    field().setObserver(&throwing);
    const int32_t checkpoints = field().record.checkpoints();
    ASSERT_TRUE(harness.submitBestMove());
    // The failed handler did not reach its checkpoint request nor its processing.
    EXPECT_EQ(field().state(), GameField::StateReadyForMove);
    field().startProcessing();
    ASSERT_TRUE(harness.stepUntil([this] { return ready() || field().isEnded(); }));
    EXPECT_EQ(field().record.checkpoints(), checkpoints);
    EXPECT_EQ(CrashHandler::reports(), (Lines{"Match3 engine error 'report_failed'"}));
    bool found = false;
    for (const auto& line : capture.at("warning"))
        found |= line.text ==
                 "Match3 engine error 'report_failed'[null]: onTurnBegins failed: the screen "
                 "failed";
    EXPECT_TRUE(found);
    EXPECT_TRUE(engine().failure().empty());
    // A second failure before the next reset is not reported again.
    ASSERT_TRUE(harness.submitBestMove());
    EXPECT_EQ(CrashHandler::reports().size(), 1u);
    field().setObserver(&harness.observer());
}

// An exception leaving the engine's step (here from a listener before the field) stops that
// engine: reported once, and the next frame ends the game with its reports.
TEST_F(GameFieldTurnTest, AnEngineStepThatRaisesStopsTheEngineAndTheNextFrameEndsTheGame) {
    struct Failing : NullListener {
        bool armed = false;
        void onTurnEnds() override {
            if (armed)
                throw std::runtime_error("the recorder failed");
        }
    } failing;
    harness.loadGame(Demo, 1, FieldHarness::ConstantsFile, &failing);
    field().setInteractive(true);
    ASSERT_TRUE(harness.stepUntil([this] { return ready(); }));
    harness.observer().taken();
    harness.takeCalls();
    testing_support::LogCapture capture;
    failing.armed = true;
    ASSERT_TRUE(harness.submitBestMove());
    harness.takeCalls();
    ASSERT_TRUE(harness.stepUntil([this] { return field().isEnded(); }));
    for (int i = 0; i < 10; ++i)
        harness.step(Frame);
    EXPECT_EQ(&engine().state(), &EngineState::Error);
    EXPECT_EQ(CrashHandler::reports(), (Lines{"Match3 engine error 'simulate_failed'"}));
    bool found = false;
    for (const auto& line : capture.at("warning"))
        found |= line.text == "Match3 engine error 'simulate_failed'[null]: the recorder failed";
    EXPECT_TRUE(found);
    const Lines lines = harness.observer().taken();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "processing_ends"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "game_ended"), 1);
    // After the quest events of the turn's play.
    const Lines calls = harness.takeCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(Lines(calls.end() - 2, calls.end()), (Lines{"quest_commit_turn()", "finish(0)"}));
}

TEST_F(GameFieldTurnTest, EngineChangingOperationsAreRefusedInsideAReport) {
    struct Reentrant : FieldHarness::Observer {
        GameField* field = nullptr;
        void onTurnBegins(GameField&, int32_t) override {
            field->reset();
            field->forceFinish();
            field->touchEngine();
        }
    } reentrant;
    openDemo();
    reentrant.field = &field();
    testing_support::LogCapture capture;
    field().setObserver(&reentrant);
    ASSERT_TRUE(harness.submitBestMove());
    Lines errors;
    for (const auto& line : capture.at("error"))
        errors.push_back(line.text);
    EXPECT_EQ(errors, (Lines{"GameField.reset is refused inside an engine call",
                             "GameField.forceFinish is refused inside an engine call",
                             "GameField.touchEngine is refused inside an engine call"}));
    EXPECT_EQ(field().state(), GameField::StateProcessing);
    field().setObserver(&harness.observer());
}

TEST_F(GameFieldTurnTest, ThemesWithoutAnEffectRunTheirParentsAndAMissingEffectRunsNothing) {
    openDemo();
    kestrel::LuaState& lua = *harness.resources().lua;
    struct Case {
        const Match3Theme* theme;
        const char* ran;
    };
    for (const Case& c : {Case{&Match3ThemeRegistry::Diamonds, "dark.Match()"},
                          Case{&Match3ThemeRegistry::Dark, "dark.Match()"},
                          Case{&Match3ThemeRegistry::Light, "default.Match()"}}) {
        Match3ThemeRegistry::SetCurrent(*c.theme);
        const int top = lua.getTop();
        field().runFX("Match");
        EXPECT_EQ(lua.getTop(), top);
        EXPECT_EQ(takeEffects(), (Lines{c.ran}));
    }
    Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Default);
    const int top = lua.getTop();
    field().runFX("NoSuchEffect");
    // An effect whose result is no animation runs nothing either.
    field().runFX("ChipDestroy");
    EXPECT_EQ(lua.getTop(), top);
    // The match's own effect runs as its cause closes.
    field().onMatchGroupActivateBegin(nullptr);
    field().onMatchGroupActivateEnd();
    EXPECT_EQ(takeEffects(), (Lines{"default.Match()"}));
}

TEST_F(GameFieldTurnTest, IdleNudgesAddNothingForNoPauseAndStopAtEightyOneAFrame) {
    openDemo();
    kestrel::testing::SequenceRandom random({0});
    struct Case {
        const char* name;
        double pause;
    };
    for (const Case& c : {Case{"no pause", std::nan("")}, Case{"negative", -1000},
                          Case{"minus infinity", -std::numeric_limits<double>::infinity()},
                          Case{"a long pause", 10}}) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        field().nudges().objectNudger = [&](EngineCell&) {
            ++calls;
            return c.pause;
        };
        // Far behind: one frame nudges at most 81 times.
        field().update(1000, false);
        EXPECT_EQ(calls, FieldNudges::MaxNudgesPerFrame);
    }
    field().nudges().objectNudger = nullptr;
}

TEST_F(GameFieldTurnTest, AReloadOfAnEndedGameReportsNoEnd) {
    harness.environment.scoreGoal = 1000000;
    openDemo();
    PlayToLastMove(harness);
    ASSERT_TRUE(harness.stepUntil([this] { return field().isEnded(); }));
    harness.observer().taken();
    harness.takeCalls();
    field().reloadFromEngine();
    EXPECT_TRUE(field().isEnded());
    EXPECT_EQ(harness.observer().taken(), (Lines{"reloaded"}));
    EXPECT_EQ(harness.takeCalls(), (Lines{"quest_undo_turn()"}));
}

}  // namespace
}  // namespace match3
