/*
 * Runs the games of a test one after another as a chain of queue and timer callbacks that settles
 * one promise. Start copies the level and queues the first game; each queued callback begins a
 * game and enters step, which advances it, records its result and either queues the next game,
 * pauses or finishes. The callbacks hold only weak references, so the caller must keep the
 * returned run alive for the test to go on.
 */
#include "match3/editor/test/SteppedTestRun.h"

#include "error/Error.h"
#include "match3/level/Level.h"

namespace match3 {

SteppedTestRun::SteppedTestRun(std::unique_ptr<TestRunner> runner, std::string levelPath,
                               TestRunner::ProgressCallback progress)
    : runner_(std::move(runner)),
      levelPath_(std::move(levelPath)),
      progress_(std::move(progress)),
      promise_(kestrel::Promise::Create()) {}

std::shared_ptr<SteppedTestRun> SteppedTestRun::Start(std::unique_ptr<TestRunner> runner,
                                                      std::string levelPath, Level& level,
                                                      TestRunner::ProgressCallback progress) {
    // The constructor is private, out of reach of make_shared, so the run is created with new.
    std::shared_ptr<SteppedTestRun> run(
        new SteppedTestRun(std::move(runner), std::move(levelPath), std::move(progress)));
    // The caller's level is edited while the test runs: the games start from a copy.
    auto copy = std::make_unique<Level>();
    try {
        copy->copyFrom(level);
    } catch (const std::exception& e) {
        // The caller still gets a run, but its promise is already rejected and nothing is queued.
        run->fail(e.what());
        return run;
    }
    run->runner_->setLevel(std::move(copy));
    run->total_ = run->runner_->gamesOfTest();
    run->sliceStart_ = kestrel::platform::Platform::clock().nowMs();
    run->scheduleNextGame();
    return run;
}

SteppedTestRun::~SteppedTestRun() {
    cancel();
}

// Can be called repeatedly, since both handles are cleared once released. The promise is left as
// it is, so cancelling an unfinished test leaves it pending.
void SteppedTestRun::cancel() {
    cancelled_ = true;
    if (queued_)
        kestrel::Async::Instance().unregister_once(queued_);
    queued_.reset();
    if (timer_ != 0)
        kestrel::platform::Platform::timers().clearTimeout(timer_);
    timer_ = 0;
}

void SteppedTestRun::scheduleNextGame() {
    std::weak_ptr<SteppedTestRun> self = weak_from_this();
    queued_ = kestrel::Async::Instance().register_once([self] {
        if (auto run = self.lock()) {
            // Cleared before step, because step may queue the next game and store a new handle
            // here; clearing it afterwards would lose the one cancel needs.
            run->queued_.reset();
            try {
                // Seeds count up from 1, so the seed is also the number of the game being played.
                run->runner_->beginGame(++run->seed_);
            } catch (const std::exception& e) {
                run->fail(e.what());
                return;
            }
            run->step();
        }
    });
}

void SteppedTestRun::pauseThen(void (SteppedTestRun::*next)()) {
    std::weak_ptr<SteppedTestRun> self = weak_from_this();
    timer_ = kestrel::platform::Platform::timers().setTimeout(PauseMs, [self, next] {
        if (auto run = self.lock()) {
            run->timer_ = 0;
            if (run->cancelled_)
                return;
            // A new slice begins only here, after the pause; a game started straight from the
            // queue goes on using the slice of the game before it.
            run->sliceStart_ = kestrel::platform::Platform::clock().nowMs();
            ((*run).*next)();
        }
    });
}

void SteppedTestRun::step() {
    try {
        for (;;) {
            if (runner_->advanceGame()) {
                results_.results.push_back(runner_->finishGame(seed_, total_));
                const bool more = !progress_ || progress_(results_.results.back());
                // The progress callback may have called cancel, in which case neither the result
                // file is written nor the promise settled.
                if (cancelled_)
                    return;
                // Checked after a game has been recorded, so a test plays at least one game, and a
                // stop asked for by the callback still resolves with the results so far.
                if (!more || seed_ >= total_) {
                    runner_->finish(levelPath_, results_);
                    // Set only after finish has returned, so its failure still rejects the
                    // promise, but before resolve, so an exception from there cannot settle it a
                    // second time.
                    settled_ = true;
                    promise_->resolve(
                        kestrel::Value(std::make_shared<TestResultsObject>(std::move(results_))));
                    return;
                }
                if (sliceSpent())
                    pauseThen(&SteppedTestRun::scheduleNextGame);
                else
                    scheduleNextGame();
                return;
            }
            if (sliceSpent())
                break;
        }
    } catch (const std::exception& e) {
        fail(e.what());
        return;
    }
    pauseThen(&SteppedTestRun::step);
}

bool SteppedTestRun::sliceSpent() const {
    return kestrel::platform::Platform::clock().nowMs() - sliceStart_ >= SliceMs;
}

void SteppedTestRun::fail(const std::string& text) {
    if (settled_)
        return;
    settled_ = true;
    promise_->reject(kestrel::Value::error(kestrel::Error(text)));
}

}  // namespace match3
