// The field's play record over the demo game the field plays itself: the undo cases, the score
// list, the replay it fills, and an undo whose snapshot does not load.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "error/KestrelError.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/engine/move/booster/BoosterHammerMove.h"
#include "match3/engine/snapshot/EngineSaver.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/replay/GameReplay.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "match3/replay/ReplayCommandSpecialAction.h"
#include "random/JavaLCG.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

constexpr const char* Demo = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";

// Counts the record's undoable-status calls.
class UndoObserver : public FieldHarness::Observer {
public:
    void onUndoableStatus(GameField&) override { ++told; }
    int told = 0;
};

// Public: the cases of the undo table drive the fixture.
class GamePlayRecordTest : public ::testing::Test {
public:
    void SetUp() override {
        harness.start();
        CrashHandler::clear();
    }
    void TearDown() override {
        // The finder's moves go back to their pools.
        if (field().engine)
            finder.start(engine().field(), finderRng, engine().hint().suggestion);
        CrashHandler::clear();
    }

    GameField& field() { return harness.field(); }
    GamePlayRecord& record() { return field().record; }
    Match3Engine& engine() { return harness.engine(); }
    bool ready() { return field().state() == GameField::StateReadyForMove; }

    // The demo played until the field first waits for a move, which stores the start
    // checkpoint.
    void openDemo() {
        harness.loadGame(Demo, 1);
        field().setInteractive(true);
        field().setObserver(&observer);
        ASSERT_TRUE(harness.stepUntil([this] { return ready(); }));
    }
    // The snapshot of the engine now, as the record writes it.
    kestrel::ByteArray snapshot() {
        kestrel::ByteArray data;
        saver.save(engine(), false, data);
        return data;
    }
    // Submits the move through the engine's move processor and records it as the field's
    // echo of a submission does (unless the field recorded it already).
    void submit(EngineMove& move) {
        ASSERT_TRUE(engine().moveProcessor().willAcceptMove(move));
        const size_t before = record().historySize();
        const int32_t timestamp = engine().timestamp();
        ASSERT_TRUE(engine().moveProcessor().submitMove(move).valid);
        if (record().historySize() == before)
            record().pushMove(timestamp, move);
        field().startProcessing();
    }
    // The best move of the engine's finder.
    void submitBestMove() {
        finderRng.scrambleFrom(engine().rng().rng());
        finder.start(engine().field(), finderRng, engine().hint().suggestion);
        finder.finish();
        EngineMove* move = finder.getBestMove();
        ASSERT_NE(move, nullptr);
        submit(*move);
    }
    // A hammer on the first cell, row by row, that takes one.
    void submitHammer() {
        for (int32_t row = 0; row < 12; ++row) {
            for (int32_t column = 0; column < 12; ++column) {
                EngineMovePtr hammer(BoosterHammerMove::Make(row, column));
                if (engine().moveProcessor().willAcceptMove(*hammer)) {
                    submit(*hammer);
                    return;
                }
            }
        }
        FAIL() << "no cell takes the hammer";
    }
    void playTurn() {
        ASSERT_NO_FATAL_FAILURE(submitBestMove());
        ASSERT_TRUE(harness.stepUntil([this] { return ready(); }));
    }

    FieldHarness harness;
    UndoObserver observer;
    EngineSaver saver;
    BestMoveFinder finder;
    kestrel::JavaLCG finderRng;
};

TEST_F(GamePlayRecordTest, UndoFindsTheCheckpointBeforeTheLastSequence) {
    struct Case {
        const char* name;
        std::function<void(GamePlayRecordTest&)> play;
        bool unforced;
        bool forced;
        // The checkpoint the forced undo returns to, counted from the oldest; -1 for none.
        int target;
    };
    const auto turn = [](GamePlayRecordTest& t) { t.playTurn(); };
    const Case cases[] = {
        {"two swaps",
         [&](GamePlayRecordTest& t) {
             turn(t);
             turn(t);
         },
         true, true, 1},
        // A second move before the turn ended joins the sequence of the first.
        {"non-blocking two-move sequence",
         [](GamePlayRecordTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.submitBestMove());
             const ReplayCommandMoveSequence& sequence =
                 static_cast<const ReplayCommandMoveSequence&>(*t.record().getLastMove());
             EngineMovePtr again = sequence.moves()[0]->move()->clone();
             t.record().pushMove(t.engine().timestamp() + 250, *again);
             ASSERT_TRUE(t.harness.stepUntil([&t] { return t.ready(); }));
         },
         false, true, 0},
        {"hammer",
         [](GamePlayRecordTest& t) {
             ASSERT_NO_FATAL_FAILURE(t.submitHammer());
             ASSERT_TRUE(t.harness.stepUntil([&t] { return t.ready(); }));
         },
         false, true, 0},
        {"special action between turns",
         [&](GamePlayRecordTest& t) {
             turn(t);
             t.record().pushSpecialAction("bonus", {kestrel::Value(2), kestrel::Value(true)});
             turn(t);
         },
         true, true, 1},
        // Loaded while waiting: no checkpoint comes before the first move.
        {"board loaded while waiting",
         [&](GamePlayRecordTest& t) {
             t.field().loadFromEngine();
             turn(t);
         },
         false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openDemo());
        // The checkpoints as they were stored, to compare the undone engine with.
        std::vector<kestrel::ByteArray> checkpoints{snapshot()};
        ASSERT_NO_FATAL_FAILURE(c.play(*this));
        EXPECT_EQ(record().canUndo(false), c.unforced);
        EXPECT_EQ(record().canUndo(true), c.forced);
        const kestrel::ByteArray* target = record().getLastCheckpoint(true);
        ASSERT_EQ(target != nullptr, c.target >= 0);
        if (c.target < 0) {
            const size_t entries = record().historySize();
            EXPECT_FALSE(record().undo(true));
            EXPECT_EQ(record().historySize(), entries);
            continue;
        }
        const std::vector<uint8_t> expected = target->bytes();
        const int told = observer.told;
        const int32_t checkpointsBefore = record().checkpoints();
        if (c.unforced) {
            ASSERT_TRUE(record().undo(false));
            // One undo spends the budget; the start checkpoint is still a target by force.
            EXPECT_FALSE(record().canUndo(false));
            EXPECT_EQ(record().canUndo(true), c.target >= 1);
        } else {
            EXPECT_FALSE(record().undo(false));
            ASSERT_TRUE(record().undo(true));
        }
        EXPECT_EQ(observer.told, told + 1);
        EXPECT_TRUE(ready());
        EXPECT_EQ(record().checkpoints(), c.target + 1);
        EXPECT_LT(record().checkpoints(), checkpointsBefore);
        EXPECT_EQ(record().getLastMove(), nullptr) << "the target is the newest entry";
        const kestrel::ByteArray now = snapshot();
        EXPECT_EQ(now.bytes(), expected);
        if (c.unforced && c.target >= 1) {
            // Forced on to the start.
            ASSERT_TRUE(record().undo(true));
            EXPECT_EQ(record().checkpoints(), 1);
            EXPECT_EQ(record().historySize(), 1u);
            const kestrel::ByteArray start = snapshot();
            EXPECT_EQ(start.bytes(), checkpoints[0].bytes());
        }
        // The next move is recorded right after the restored checkpoint.
        ASSERT_NO_FATAL_FAILURE(submitBestMove());
        EXPECT_NE(record().getLastMove(), nullptr);
        ASSERT_TRUE(harness.stepUntil([this] { return ready() || field().isEnded(); }));
    }
}

TEST_F(GamePlayRecordTest, TheBudgetFollowsTheTurnsMoves) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    EXPECT_EQ(record().undoableCount(), 0);
    ASSERT_NO_FATAL_FAILURE(playTurn());
    EXPECT_EQ(record().undoableCount(), 1);
    record().blockUndo();
    EXPECT_EQ(record().undoableCount(), 0);
    EXPECT_TRUE(record().undoBlocked());
    EXPECT_FALSE(record().canUndo(false));
    EXPECT_TRUE(record().canUndo(true));
    // A special action does not touch the budget, and closes the sequence.
    ASSERT_NO_FATAL_FAILURE(playTurn());
    EXPECT_FALSE(record().undoBlocked());
    const size_t entries = record().historySize();
    record().pushSpecialAction("bonus", {});
    EXPECT_EQ(record().undoableCount(), 1);
    EXPECT_EQ(record().historySize(), entries + 1);
    EXPECT_EQ(record().getLastMove()->id(), ReplayCommand::SpecialAction);
    EXPECT_THROW(record().pushSpecialAction("bonus", {kestrel::Value(kestrel::Record{})}),
                 std::exception);
    EXPECT_EQ(record().historySize(), entries + 1);
    record().reset();
    EXPECT_EQ(record().historySize(), 0u);
    EXPECT_EQ(record().undoableCount(), 0);
    EXPECT_TRUE(record().scores().empty());
}

TEST_F(GamePlayRecordTest, ReloadingTheStateKeepsTheHistoryAndTheGame) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    ASSERT_NO_FATAL_FAILURE(playTurn());
    const kestrel::ByteArray before = snapshot();
    const size_t entries = record().historySize();
    observer.taken();
    record().reloadThisState();
    EXPECT_EQ(snapshot().bytes(), before.bytes());
    EXPECT_EQ(record().historySize(), entries);
    EXPECT_EQ(record().undoableCount(), 1);
    EXPECT_TRUE(ready());
    EXPECT_EQ(observer.taken(), (std::vector<std::string>{"reloaded"}));
    // The game goes on from the reloaded engine, and its undo still finds its target.
    ASSERT_NO_FATAL_FAILURE(playTurn());
    EXPECT_TRUE(record().undo(false));
}

TEST_F(GamePlayRecordTest, AScoreAtATurnFillsTheTurnsUpToIt) {
    GamePlayRecord& scores = record();
    scores.setScoreAtTurn(3, 120);
    EXPECT_EQ(scores.scores(), (std::vector<int32_t>{120, 120, 120, 120}));
    scores.setScoreAtTurn(3, 150);
    EXPECT_EQ(scores.scores(), (std::vector<int32_t>{120, 120, 120, 150}));
    scores.setScoreAtTurn(5, 200);
    EXPECT_EQ(scores.scores(), (std::vector<int32_t>{120, 120, 120, 150, 200, 200}));
    scores.setScoreAtTurn(0, 7);
    EXPECT_EQ(scores.getScoreAtTurn(0), 7);
    EXPECT_EQ(scores.getScoreAtTurn(5), 200);
    struct Refused {
        std::function<void()> call;
        const char* code;
    };
    for (const Refused& r : {Refused{[&] { scores.setScoreAtTurn(-1, 1); }, "invalid_turn"},
                             Refused{[&] { scores.getScoreAtTurn(6); }, "turn_not_recorded"},
                             Refused{[&] { scores.getScoreAtTurn(-1); }, "turn_not_recorded"}}) {
        try {
            r.call();
            ADD_FAILURE() << "not refused: " << r.code;
        } catch (const kestrel::KestrelError& e) {
            EXPECT_EQ(e.code(), r.code);
        }
    }
    EXPECT_EQ(scores.scores().size(), 6u);
}

TEST_F(GamePlayRecordTest, TheReplayGetsTheCommandsAfterItsOwn) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    EXPECT_EQ(record().getLastMove(), nullptr) << "right after the start checkpoint";
    ASSERT_NO_FATAL_FAILURE(playTurn());
    EXPECT_EQ(record().getLastMove(), nullptr) << "right after a checkpoint";
    record().pushSpecialAction("bonus", {kestrel::Value(2.5), kestrel::Value("x")});
    ASSERT_NO_FATAL_FAILURE(playTurn());

    GameReplay replay;
    replay.commands.push_back(ReplayCommandPtr(ReplayCommandSpecialAction::Make("earlier")));
    record().fillReplay(replay);
    ASSERT_EQ(replay.commands.size(), 4u);
    EXPECT_EQ(replay.engineVersion, engine().version);
    ASSERT_NE(engine().preset(), nullptr);
    EXPECT_EQ(replay.presetID, engine().preset()->id());
    // Through its text form and back.
    const std::unique_ptr<GameReplay> read = GameReplay::FromBase64(replay.toBase64());
    const std::vector<std::string> ids{ReplayCommand::SpecialAction, ReplayCommand::MoveSequence,
                                       ReplayCommand::SpecialAction, ReplayCommand::MoveSequence};
    ASSERT_EQ(read->commands.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(read->commands[i]->id(), ids[i]) << i;
    const auto& first = static_cast<const ReplayCommandSpecialAction&>(*read->commands[0]);
    EXPECT_EQ(first.actionID(), "earlier");
    const auto& action = static_cast<const ReplayCommandSpecialAction&>(*read->commands[2]);
    EXPECT_EQ(action.actionID(), "bonus");
    EXPECT_EQ(action.params(),
              (std::vector<kestrel::Value>{kestrel::Value(2.5), kestrel::Value("x")}));
    const auto& sequence = static_cast<const ReplayCommandMoveSequence&>(*read->commands[1]);
    ASSERT_EQ(sequence.moves().size(), 1u);
    ASSERT_NE(sequence.moves()[0]->move(), nullptr);
    EXPECT_EQ(sequence.moves()[0]->move()->getTypeID(), "swap");
    // Checkpoints are no part of it; the record keeps its own entries.
    EXPECT_EQ(record().checkpoints(), 3);
    EXPECT_EQ(record().historySize(), 6u);

    // The logged replay carries the level and its seed.
    testing_support::LogCapture capture;
    record().logReplay();
    const auto warnings = capture.at("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].sender, "match3");
    const std::string prefix = "Replay: ";
    ASSERT_EQ(warnings[0].text.rfind(prefix, 0), 0u);
    const std::unique_ptr<GameReplay> logged =
        GameReplay::FromBase64(std::string_view(warnings[0].text).substr(prefix.size()));
    EXPECT_EQ(logged->commands.size(), 3u);
    EXPECT_GT(logged->levelData.length(), 0u);
    EXPECT_EQ(logged->seed, engine().levelSeed);
}

TEST_F(GamePlayRecordTest, ASnapshotThatFailsToLoadLeavesHistoryAndEngine) {
    ASSERT_NO_FATAL_FAILURE(openDemo());
    ASSERT_NO_FATAL_FAILURE(playTurn());
    ASSERT_TRUE(record().canUndo(false));
    // The test damages the stored target: its bytes are cut short.
    auto& target = const_cast<kestrel::ByteArray&>(*record().getLastCheckpoint(false));
    const std::vector<uint8_t> whole = target.bytes();
    target.bytes().resize(whole.size() / 2);
    const kestrel::ByteArray before = snapshot();
    const size_t entries = record().historySize();
    const Match3Engine* engineBefore = &engine();
    testing_support::LogCapture capture;

    EXPECT_FALSE(record().undo(false));
    EXPECT_EQ(&engine(), engineBefore);
    const kestrel::ByteArray after = snapshot();
    EXPECT_EQ(after.bytes(), before.bytes());
    EXPECT_EQ(record().historySize(), entries);
    EXPECT_EQ(record().undoableCount(), 1);
    EXPECT_TRUE(ready()) << "the views of the same engine are shown again";
    EXPECT_EQ(CrashHandler::reports(),
              (std::vector<std::string>{"Match3 engine error 'undo_failed'"}));

    // Mended, the same undo goes through.
    target.bytes() = whole;
    EXPECT_TRUE(record().undo(false));
    EXPECT_EQ(record().historySize(), 1u);
}

}  // namespace
}  // namespace match3
