#pragma once
// The play test as a command: games 1 to N of a level through the play-test runner, spread
// over J worker processes whose records are merged in seed order before the runner's sort, so
// the result table is byte for byte the same for every J; and the short summary a designer
// reads first.

#include <cstdint>
#include <functional>
#include <string>

#include "match3/editor/test/TestResults.h"
#include "match3/editor/test/TestRunner.h"
#include "match3/play/PlayFiles.h"

namespace match3 {

class EngineConstants;
class Match3EnginePreset;

class PlayTestOptions {
public:
    std::string levelPath;
    int32_t runs = TestRunner::DefaultRuns;
    int32_t jobs = 1;
    TestRunner::Bot bot = TestRunner::Bot::QA;
    // Asked between games (and, in this process, while it waits for the workers): true ends
    // the test early. The workers are stopped, and the games finished so far are returned.
    std::function<bool()> stopRequested;
};

// When a log (standard error that is no terminal) gets the next progress line: whenever
// another tenth of the games is done, and at least every ten seconds of a long test.
class PlayTestLogPace {
public:
    bool due(int32_t done, int32_t total, double seconds);

private:
    int64_t tenths_ = 0;
    double last_ = 0;
};

class PlayTest {
public:
    // Games done so far, of the total.
    using Progress = std::function<void(int32_t done, int32_t total)>;

    // Plays every game (or those finished before a stop was requested) and returns the records
    // in seed order, unsorted. Raises PlayFileError
    // when a worker cannot read the level, TestRunError when a game fails (the failure of the
    // lowest seed when several workers fail).
    static TestResults Play(const EngineConstants& constants, const Match3EnginePreset& preset,
                            const PlayTestOptions& options, const Progress& progress);

    // The wins without bought moves, after the first and after the second pack, then the
    // lines after them; `runs` the games asked for (more than the records when the test was
    // stopped early, which the last line then says), `seconds` the wall time of the test.
    static std::string Summary(const TestResults& results, int32_t runs, double seconds);

    // "[#######.............]  350/1000 games  812.4 games/s  0:01 left", for a terminal;
    // the time left reads "1:02:03" past an hour.
    static std::string ProgressLine(int32_t done, int32_t total, double seconds);

    // One record as a line of text and back: how the workers hand records to the merge.
    static std::string RecordLine(const TestRunResult& record);
    static bool ParseRecordLine(const std::string& line, TestRunResult& record);
};

}  // namespace match3
