#pragma once
// The play-test runner: a bot plays the level once per seed (games 1, 2, 3 and so on; the
// number is the seed), each game from the level's start on one engine reused for the whole
// test, and the records are sorted hardest first and written as the result table under the
// storage folder's "QA" folder when the level lies inside the project's "data/levels".
//
// The games run one after another inside run; an editor that must stay responsive runs a
// test from its own worker step, game by game, through playGame and finish. A game that
// never ends (a board that cascades for ever, a game of endless turns) is stopped by the tick
// and turn caps and recorded as failed with "engine error"; the test goes on with the next
// seed. An engine that fails, or a bot move the engine refuses, fails the test.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "match3/editor/test/TestListener.h"
#include "match3/editor/test/TestResults.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/game/bot/QAMoveFinder.h"
#include "match3/level/LevelInstance.h"
#include "random/JavaLCG.h"

namespace match3 {

class EngineConstants;
class EngineMove;
class Level;
class Match3EnginePreset;

// A failed test: the text is the reason ("engine error", or the engine's own message);
// refusedLevel when the engine refused the level's data (a kind it has not built).
class TestRunError : public std::runtime_error {
public:
    explicit TestRunError(const std::string& what, bool refused = false)
        : std::runtime_error(what), refusedLevel(refused) {}
    bool refusedLevel;
};

// The local date and time a result file is named after.
struct TestRunTime {
    int32_t year = 1970;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
};

class TestRunner {
public:
    static constexpr int32_t DefaultRuns = 100;
    static constexpr int32_t LongRuns = 1000;
    static constexpr int32_t TicksPerCall = 100000;
    enum class Bot { QA, Best };

    // False stops the test after the game just reported.
    using ProgressCallback = std::function<bool(const TestRunResult&)>;

    TestRunner(const EngineConstants& constants, const Match3EnginePreset& preset);
    TestRunner(const TestRunner&) = delete;
    TestRunner& operator=(const TestRunner&) = delete;

    // Plays the test, sorts it and writes the result file; raises TestRunError when a game
    // fails. The number of games is `runs` when set, else 1000 while a Ctrl-like key is held
    // at the start and 100 otherwise.
    TestResults run(const std::string& levelPath, std::unique_ptr<Level> level,
                    const ProgressCallback& progress);

    // The level the games start from.
    void setLevel(std::unique_ptr<Level> level);
    // One game of the level with the seed as its number: begun, advanced until it is over,
    // finished. A stepped test calls the three pieces itself.
    TestRunResult playGame(int32_t seed, int32_t runsTotal);
    void beginGame(int32_t seed);
    // One advance: a bot move, a bought pack or TicksPerCall engine ticks; true when the game
    // is over. Raises TestRunError as playGame does.
    bool advanceGame();
    TestRunResult finishGame(int32_t seed, int32_t runsTotal);
    // The number of games a test starting now plays.
    int32_t gamesOfTest() const { return runs > 0 ? runs : ctrlHeld() ? LongRuns : DefaultRuns; }
    // Sorts the records and writes the result file of the level path; the file written, if
    // any.
    std::optional<std::filesystem::path> finish(const std::string& levelPath, TestResults& results);

    // Whether a versus environment applies: a mode other than "tasks", no tasks, or a task
    // whose count is 0 or less.
    static bool IsVersus(const Level& level);

    // Seams of what the editor's host provides. The global key state: whether Control (or
    // Command) is held; headless, no key is.
    std::function<bool()> ctrlHeld = [] { return false; };
    // The developer flag "project": the project folder; empty, no result file.
    std::string projectFolder;
    // The application's storage folder; empty: the platform's.
    std::filesystem::path storageFolder;
    // The local date and time of the file name; default the system's.
    std::function<TestRunTime()> clock;
    // Games of the test; 0: the default above.
    int32_t runs = 0;
    Bot bot = Bot::QA;
    // Safety caps of one game: engine ticks of one turn (the engine's clock restarts every
    // turn) and turns of the whole game, reshuffles and all.
    int32_t maxTicksPerTurn = 6000000;
    int32_t maxTurns = 10000;
    // Told of every bot move the engine took, with the turn it began; none: no one is told.
    std::function<void(const EngineMove& move, int32_t turn)> onMove;

    const Match3Environment& environment() const { return env_; }
    Match3Engine& engine() { return engine_; }
    TestListener& listener() { return listener_; }

private:
    // False when the bot found no move.
    bool botMove();
    TestRunResult record(int32_t seed, int32_t runsTotal);
    IMoveFinder& finder();
    // Runs a piece of a game; its failure leaves the engine reset and raises TestRunError.
    template <class F>
    void guarded(F&& step);

    const Match3EnginePreset& preset_;
    Match3Engine engine_;
    TestListener listener_;
    LevelInstance instance_;
    Match3Environment env_;
    QAMoveFinder qa_;
    BestMoveFinder best_;
    kestrel::JavaLCG rng_;
    // Why the game in progress was stopped by a cap; empty while it runs to its end.
    std::string failure_;
};

}  // namespace match3
