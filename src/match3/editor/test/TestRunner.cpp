/*
 * Plays a level with a bot, game after game, on one shared engine and collects a record of each
 * game. A game goes through beginGame, repeated advanceGame calls and finishGame, in that order,
 * whether playGame or a stepping caller drives it. Each advance looks at the engine's state and
 * does one thing: search and submit a move, buy moves, or simulate ticks. The listener gathers
 * counters while the engine runs, and record merges them with the engine's final values. A cap
 * ends one game with a failure text, while an exception resets the engine and leaves as
 * TestRunError.
 */
#include "match3/editor/test/TestRunner.h"

#include <exception>

#include "match3/editor/test/TestResultFile.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/engine/move/EngineMove.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/level/Level.h"
#include "match3/level/LevelMode.h"

namespace match3 {

// The preset is kept by reference and must outlive the runner. The engine is given the address of
// the runner's own listener.
TestRunner::TestRunner(const EngineConstants& constants, const Match3EnginePreset& preset)
    : preset_(preset) {
    engine_.setConstants(&constants);
    engine_.setListener(&listener_);
}

bool TestRunner::IsVersus(const Level& level) {
    // An empty task list counts as versus here, so the loop below judges only levels that have
    // tasks.
    if (level.info.mode != &LevelMode::Tasks || level.info.tasks().empty())
        return true;
    for (const LevelTask& task : level.info.tasks()) {
        if (task.count <= 0)
            return true;
    }
    return false;
}

void TestRunner::setLevel(std::unique_ptr<Level> level) {
    // The engine lets go first, because the assignment below destroys the old level that its game
    // was started from.
    engine_.dispose();
    instance_.level = std::move(level);
}

IMoveFinder& TestRunner::finder() {
    if (bot == Bot::Best)
        return best_;
    return qa_;
}

TestResults TestRunner::run(const std::string& levelPath, std::unique_ptr<Level> level,
                            const ProgressCallback& progress) {
    setLevel(std::move(level));
    // Read once before the first game, so releasing the key during the test does not change the
    // total.
    const int32_t total = gamesOfTest();
    TestResults results;
    for (int32_t seed = 1; seed <= total; ++seed) {
        results.results.push_back(playGame(seed, total));
        // The record is already in the list when the callback sees it. A stopped test therefore
        // keeps that game and still goes through finish; a game that throws skips finish, and no
        // file is written.
        if (progress && !progress(results.results.back()))
            break;
    }
    finish(levelPath, results);
    return results;
}

std::optional<std::filesystem::path> TestRunner::finish(const std::string& levelPath,
                                                        TestResults& results) {
    // Sorts the caller's list in place, before writing, because the row numbers follow the list
    // order.
    results.sort();
    TestResultFile file;
    file.projectFolder = projectFolder;
    file.storageFolder = storageFolder;
    file.clock = clock;
    return file.write(levelPath, results);
}

TestRunResult TestRunner::playGame(int32_t seed, int32_t runsTotal) {
    beginGame(seed);
    while (!advanceGame()) {
    }
    return finishGame(seed, runsTotal);
}

template <class F>
void TestRunner::guarded(F&& step) {
    // The handler order matters: TestRunError is itself a std::exception, so without its own
    // handler first it would be wrapped again and lose refusedLevel.
    try {
        step();
    } catch (const TestRunError&) {
        // The finder's moves hold no board pieces; the next search gives them back.
        engine_.reset();
        throw;
    } catch (const EngineExternalError& e) {
        engine_.reset();
        // Sets refusedLevel, which tells a level the engine refused from the other failures; the
        // text is the code, a colon and the message.
        throw TestRunError(e.code() + ": " + e.what(), true);
    } catch (const std::exception& e) {
        engine_.reset();
        throw TestRunError(e.what());
    }
}

void TestRunner::beginGame(int32_t seed) {
    if (!instance_.level)
        throw TestRunError("no level to test");
    // Both branches set all three flags, so nothing carries over from a level of the other kind.
    env_.reset();
    if (IsVersus(*instance_.level)) {
        env_.allowBuyMoves = false;
        env_.allowValeSplash = true;
        env_.allowFinish = false;
    } else {
        env_.allowBuyMoves = true;
        env_.allowValeSplash = false;
        env_.allowFinish = true;
    }
    instance_.seed = seed;
    listener_.reset(engine_);
    failure_.clear();
    guarded([this] { engine_.initializeFromLevel(instance_, preset_, &env_); });
}

bool TestRunner::advanceGame() {
    bool over = false;
    guarded([this, &over] {
        // States are told apart by address, so these must be the engine's shared state objects and
        // not copies.
        const EngineState* state = &engine_.state();
        if (state == &EngineState::Error)
            throw TestRunError("engine error");
        if (state == &EngineState::GameOver) {
            over = true;
            return;
        }
        if (state == &EngineState::ReadyForMove) {
            // Checked before the search: a game that reaches turn maxTurns gets no further move
            // and is recorded as failed, not thrown.
            if (engine_.turn() >= maxTurns) {
                failure_ = "engine error";
                over = true;
                return;
            }
            // No move to make ends the game as a loss by reshuffle, without a failure text.
            if (!botMove()) {
                listener_.lostToReshuffle = true;
                over = true;
            }
            return;
        }
        if (listener_.needToBuyMove) {
            listener_.buyMove();
            return;
        }
        // By default, a turn whose clock starts at 0 and gains the full 100000 ticks per call gets
        // 60 calls; at 6000000 the game is stopped.
        if (engine_.timestamp() >= maxTicksPerTurn) {
            failure_ = "engine error";
            over = true;
            return;
        }
        engine_.simulate(engine_.timestamp() + TicksPerCall);
    });
    return over;
}

TestRunResult TestRunner::finishGame(int32_t seed, int32_t runsTotal) {
    // Recorded first, while the engine still holds the game's score and goal; the reset at the end
    // comes after a capped game only.
    TestRunResult result = record(seed, runsTotal);
    result.failure = failure_;
    if (!failure_.empty()) {
        // A game the caps stopped was not played to its end: whatever the goal showed when it
        // was stopped, it is no win.
        result.win = false;
        result.movesLeft = TestRunResult::NotWonMovesLeft;
    }
    // The finder's moves go back to their pools before the next game.
    finder().start(engine_.field(), rng_, engine_.hint().suggestion);
    if (!failure_.empty())
        engine_.reset();
    return result;
}

bool TestRunner::botMove() {
    // The bot's choices depend only on the game: its generator follows the engine's.
    rng_.scrambleFrom(engine_.rng().rng());
    IMoveFinder& search = finder();
    search.start(engine_.field(), rng_, engine_.hint().suggestion);
    while (!search.process()) {
    }
    EngineMove* move = search.hasMove() ? search.getBestMove() : nullptr;
    if (!move)
        return false;
    // A refused move throws instead of counting as no move, which would pass for a lost game.
    // advanceGame calls this inside guarded, so the engine is reset too.
    if (!engine_.moveProcessor().willAcceptMove(*move) ||
        !engine_.moveProcessor().submitMove(*move).valid)
        throw EngineInternalError("failed to submit evaluated move");
    if (onMove)
        onMove(*move, engine_.turn());
    return true;
}

TestRunResult TestRunner::record(int32_t seed, int32_t runsTotal) {
    TestRunResult r;
    const Match3Engine& engine = engine_;
    const GoalTaskList& tasks = engine_.taskList();
    // What the goal still lacks at the end: target 40 and score 33 give 7. It stands in for each
    // shortfall the listener did not record, so the NotRecorded marker stays out of the table.
    const int32_t remaining = tasks.getTotalTarget() - tasks.getTotalScore();
    const auto orRemaining = [&](int32_t recorded) {
        return recorded == TestRunResult::NotRecorded ? remaining : recorded;
    };
    r.seed = seed;
    r.runsDone = seed;
    r.runsTotal = runsTotal;
    r.win = engine.isGoalReached();
    // A win with 3 moves left after 5 extra moves gives -2.
    r.movesLeft = r.win ? engine.movesLeft - listener_.extraMoves : TestRunResult::NotWonMovesLeft;
    r.movesBought = listener_.boughtMoves;
    r.lostToReshuffle = listener_.lostToReshuffle;
    // Falls back to the final engine score, so without a recorded score both score columns agree.
    r.score = listener_.score == TestRunResult::NotRecorded ? engine.score() : listener_.score;
    r.scoreSplash = engine.score();
    r.deltaGoal = orRemaining(listener_.deltaGoal);
    r.deltaBuy3 = orRemaining(listener_.deltaBuy3);
    r.deltaBuy8 = orRemaining(listener_.deltaBuy8);
    r.reshuffle0 = listener_.reshuffle0;
    r.reshuffle5 = listener_.reshuffle5;
    r.reshuffle10 = listener_.reshuffle10;
    r.chocolateGrown = listener_.chocolateGrown;
    r.hotlavaGrown = listener_.hotlavaGrown;
    r.grassGrown = listener_.grassGrown;
    r.gumGrown = listener_.gumGrown;
    return r;
}

}  // namespace match3
