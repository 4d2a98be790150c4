#pragma once
// A play test stepped between frames, so the editor stays responsive: each game starts from
// the asynchronous queue and advances TicksPerCall ticks a call until SliceMs of the
// platform clock have passed, then goes on from a PauseMs platform timer. The slice spans
// games: the queue runs what is queued while it drains, so short games started from it
// would otherwise follow one another without a frame between them until the test ends; a
// game ending after the slice has passed starts the next one after the pause. The games, the
// caps and the records are the runner's (beginGame, advanceGame, finishGame); the level is
// copied when the test starts, so edits made meanwhile do not reach it.
//
// The promise is resolved with a TestResultsObject once the games are done (sorted, the result
// file written), or rejected with the failure's text when a step raises. The progress callback
// is told of each game and stops the test between games by answering false. cancel() (and
// dropping the run) stops it where it is: nothing is stepped or settled afterwards.

#include <memory>
#include <string>

#include "async/Async.h"
#include "match3/editor/test/TestRunner.h"
#include "platform/Platform.h"
#include "promise/Promise.h"

namespace match3 {

// The results as the promise hands them on.
class TestResultsObject : public kestrel::Object {
public:
    explicit TestResultsObject(TestResults results) : results(std::move(results)) {}
    std::string className() const override { return "match3::TestResults"; }
    TestResults results;
};

class SteppedTestRun : public std::enable_shared_from_this<SteppedTestRun> {
public:
    static constexpr int64_t SliceMs = 100;
    static constexpr int64_t PauseMs = 10;

    // Starts the test: the first game is stepped from the asynchronous queue.
    static std::shared_ptr<SteppedTestRun> Start(std::unique_ptr<TestRunner> runner,
                                                 std::string levelPath, Level& level,
                                                 TestRunner::ProgressCallback progress);
    ~SteppedTestRun();
    SteppedTestRun(const SteppedTestRun&) = delete;
    SteppedTestRun& operator=(const SteppedTestRun&) = delete;

    const kestrel::PromisePtr& promise() const { return promise_; }
    void cancel();
    TestRunner& runner() { return *runner_; }

private:
    SteppedTestRun(std::unique_ptr<TestRunner> runner, std::string levelPath,
                   TestRunner::ProgressCallback progress);
    void scheduleNextGame();
    void pauseThen(void (SteppedTestRun::*next)());
    void step();
    bool sliceSpent() const;
    void fail(const std::string& text);

    std::unique_ptr<TestRunner> runner_;
    std::string levelPath_;
    TestRunner::ProgressCallback progress_;
    kestrel::PromisePtr promise_;
    TestResults results_;
    int32_t total_ = 0;
    int32_t seed_ = 0;
    // When the slice in progress began (the platform clock's milliseconds).
    int64_t sliceStart_ = 0;
    bool cancelled_ = false;
    bool settled_ = false;
    kestrel::OnceFn queued_;
    kestrel::platform::TimerId timer_ = 0;
};

}  // namespace match3
