/*
 * Checks cooperative threads that share one scheduler and advance by steps on a fake clock.
 * start() puts a thread on the run list, and processFrame() calls steps from its head. A yield
 * lets the thread go on until its quantum is used up, and may end the frame; a wait parks it until
 * the next frame; a finish drops it. The scheduler is a shared instance whose threads capture
 * fixture members, so it is reset before and after a test. The last tests run a Runnable by hand,
 * without a scheduler.
 */
#include "async/GreenThread.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "async/GreenThreadScheduler.h"
#include "async/Runnable.h"
#include "platform/headless/HeadlessHost.h"

using kestrel::GreenThread;
using kestrel::GreenThreadScheduler;
using kestrel::Runnable;

namespace {

class GreenThreadTest : public ::testing::Test {
protected:
    void SetUp() override { scheduler.resetForTesting(); }
    void TearDown() override { scheduler.resetForTesting(); }

    // A thread whose every step takes `ms` on the fake clock, appends `name` to the trace and
    // answers `result`.
    std::shared_ptr<GreenThread> stepper(char name, int ms, int result = GreenThread::YIELD) {
        return Runnable::Make([this, name, ms, result] {
                   host.advance(ms);
                   trace += name;
                   return result;
               })
            ->start();
    }

    kestrel::platform::HeadlessHost host;
    GreenThreadScheduler& scheduler = GreenThreadScheduler::Instance();
    std::string trace;
};

TEST_F(GreenThreadTest, TimeSliceFromTargetFps) {
    // The slice is 1000 ms divided by the rate, rounded up: 1000 / 30 = 33.3 gives 34, and 1000 /
    // 7 = 142.9 gives 143.
    const std::pair<int, int> cases[] = {{30, 34}, {60, 17}, {1000, 1}, {7, 143}};
    for (const auto& [fps, slice] : cases) {
        scheduler.setTimeSliceFromTargetFPS(fps);
        EXPECT_EQ(scheduler.frameTimeSlice(), slice) << fps;
    }
    // After a rate of 0 the slice is still the 143 set by the last case.
    scheduler.setTimeSliceFromTargetFPS(0);
    EXPECT_EQ(scheduler.frameTimeSlice(), 143);
}

TEST_F(GreenThreadTest, FrameStopsAtFirstYieldPastTheSlice) {
    scheduler.setTimeSliceFromTargetFPS(30);
    // With a quantum longer than the frame, just the slice can stop the thread. A running step is
    // not interrupted, so the frame ends 6 ms over.
    scheduler.setThreadTimeQuant(1000);
    stepper('a', 10);
    EXPECT_EQ(trace, "");  // Start never runs a step
    scheduler.processFrame();
    EXPECT_EQ(trace, "aaaa");  // the check after the fourth step sees 40 ms > 34 ms
    EXPECT_EQ(scheduler.runCount(), 1u);
}

TEST_F(GreenThreadTest, ThreadsTakeTurnsByQuantum) {
    stepper('A', 10);
    stepper('B', 10);
    // Ten steps make 100 ms, which is not yet more than the slice; the eleventh, B's, ends the
    // frame at 110 ms.
    scheduler.processFrame();
    // Two steps each (20 ms > 15 ms) until a yield after more than 100 ms.
    EXPECT_EQ(trace, "AABBAABBAAB");
    trace.clear();
    scheduler.processFrame();
    EXPECT_EQ(trace.substr(0, 2), "AA");  // B went to the tail when the frame ended
}

TEST_F(GreenThreadTest, WaitingThreadsComeBackNextFrameInReverseOrder) {
    int aCalls = 0, bCalls = 0, dCalls = 0;
    auto waitOnce = [this](char name, int& calls) {
        return Runnable::Make([this, name, &calls] {
            trace += name;
            return ++calls == 1 ? GreenThread::WAIT : GreenThread::FINISH;
        });
    };
    waitOnce('A', aCalls)->start();
    waitOnce('B', bCalls)->start();
    // D's 200 ms ends the first frame at its yield and leaves it on the run list. In the second
    // frame it finishes instead; the slice is checked at a yield, so B and A still run after
    // another 200 ms.
    Runnable::Make([&] {
        host.advance(200);
        trace += 'D';
        return ++dCalls == 1 ? GreenThread::YIELD : GreenThread::FINISH;
    })->start();
    scheduler.processFrame();
    EXPECT_EQ(trace, "ABD");
    EXPECT_EQ(scheduler.waitCount(), 2u);
    trace.clear();
    scheduler.processFrame();
    EXPECT_EQ(trace, "DBA");  // after the thread already on the run list, latest waiter first
    EXPECT_EQ(scheduler.runCount() + scheduler.waitCount(), 0u);
}

TEST_F(GreenThreadTest, WaitingLeavesAnExtraQuantumToTheNextThread) {
    // W answers at once and leaves its 15 ms quantum to Y. Y runs to 40 ms, the first value over
    // 30; Z then takes 20 ms, over its own 15; and Y's next step ends the frame at 70 ms, over 60.
    scheduler.setFrameTimeSlice(60);
    stepper('W', 0, GreenThread::WAIT);
    stepper('Y', 10);
    stepper('Z', 10);
    scheduler.processFrame();
    // Y keeps running until more than 30 ms (two quanta) have passed, Z gets a fresh quantum.
    EXPECT_EQ(trace, "WYYYYZZY");
}

TEST_F(GreenThreadTest, ThreadThatPausesItselfIsNotRunAgain) {
    // The body captures this variable by reference. It is filled by the time a step runs, because
    // start() only schedules.
    std::shared_ptr<GreenThread> self;
    int steps = 0;
    self = Runnable::Make([&] {
               host.advance(1);
               trace += 'P';
               if (++steps == 1)
                   self->pause();
               return GreenThread::YIELD;
           })->start();
    stepper('B', 1, GreenThread::FINISH);
    scheduler.processFrame();
    EXPECT_EQ(trace, "PB");
    EXPECT_FALSE(self->scheduled());
    scheduler.processFrame();
    EXPECT_EQ(trace, "PB");
    self->resume();
    // Steps of 1 ms are checked against a slice of 2: the third is the first to pass it, so three
    // more P follow.
    scheduler.setFrameTimeSlice(2);
    scheduler.processFrame();
    EXPECT_EQ(trace, "PBPPP");
    self.reset();
}

TEST_F(GreenThreadTest, ThreadThatPausesItselfAndWaitsStaysOffBothLists) {
    std::shared_ptr<GreenThread> self;
    self = Runnable::Make([&] {
               trace += 'P';
               self->pause();
               return GreenThread::WAIT;
           })->start();
    scheduler.processFrame();
    // Had the wait answer parked the paused thread, this second frame would add another P.
    scheduler.processFrame();
    EXPECT_EQ(trace, "P");
    EXPECT_EQ(scheduler.runCount() + scheduler.waitCount(), 0u);
    self.reset();
}

TEST_F(GreenThreadTest, ThreadUnscheduledByItselfOrMovedToTheTailIsNotMovedAgain) {
    std::shared_ptr<GreenThread> mover, leaver;
    mover = Runnable::Make([&] {
                host.advance(1);
                trace += 'M';
                scheduler.reschedule(*mover);
                return GreenThread::YIELD;
            })->start();
    leaver = Runnable::Make([&] {
                 host.advance(1);
                 trace += 'L';
                 scheduler.unschedule(*leaver);
                 return GreenThread::YIELD;
             })->start();
    // M, L, M, M, M take 5 ms, the first total over 4. L yields after it has left the list, and
    // that answer does not bring it back.
    scheduler.setFrameTimeSlice(4);
    scheduler.processFrame();
    EXPECT_EQ(trace, "MLMMM");
    EXPECT_FALSE(leaver->scheduled());
    EXPECT_EQ(scheduler.runCount(), 1u);
}

TEST_F(GreenThreadTest, FrameCalledFromAStepDoesNothing) {
    int steps = 0;
    stepper('b', 10);
    Runnable::Make([&] {
        host.advance(10);
        trace += 'a';
        scheduler.processFrame();
        return ++steps < 2 ? GreenThread::YIELD : GreenThread::FINISH;
    })->start();
    scheduler.setThreadTimeQuant(5);
    scheduler.setFrameTimeSlice(25);
    // The inner call returns without running b. Steps of 10 ms exceed the 5 ms quantum, so the
    // threads alternate until b's second step reaches 30 ms, over 25.
    scheduler.processFrame();
    EXPECT_EQ(trace, "bab");  // each step ran once, none inside another
    scheduler.processFrame();
    EXPECT_EQ(trace, "bababb");
}

TEST_F(GreenThreadTest, PausesNest) {
    auto t = stepper('T', 200);
    t->pause();
    t->pause();
    t->resume();
    scheduler.processFrame();
    EXPECT_EQ(trace, "");
    t->resume();
    t->resume();  // unmatched: ignored
    EXPECT_EQ(t->pauses(), 0);
    scheduler.processFrame();
    EXPECT_EQ(trace, "T");
}

TEST_F(GreenThreadTest, JoinRunsToCompletionAndTheThreadIsNotRunAgain) {
    int steps = 0, completions = 0;
    auto t = GreenThread::Start(
        Runnable::Make([&] { return ++steps < 3 ? GreenThread::YIELD : GreenThread::FINISH; }),
        [&] { ++completions; });
    // join() runs the steps itself, without a frame, and the thread is off the run list
    // afterwards.
    t->join();
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t->finished());
    EXPECT_FALSE(t->scheduled());
    scheduler.schedule(*t);  // even when scheduled again, a finished thread runs nothing
    scheduler.processFrame();
    t->join();
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t->process(), GreenThread::FINISH);
    EXPECT_EQ(scheduler.runCount(), 0u);
}

TEST_F(GreenThreadTest, StepThatJoinsItsOwnThreadFinishesItOnce) {
    // A body held by nothing but the thread, so finishing the thread inside the step would
    // free it while its run() is still on the stack.
    struct Body : kestrel::IRunnable {
        std::function<int()> step;
        int run() override { return step(); }
    };
    auto body = std::make_shared<Body>();
    int steps = 0, completions = 0;
    auto t = GreenThread::Start(body, [&] { ++completions; });
    // The pointer is weak because the thread holds the body and the body holds this step: a shared
    // one would keep both alive in a cycle.
    std::weak_ptr<GreenThread> weak = t;
    body->step = [&steps, weak] {
        // The join runs the second step inside the first. Both then answer finish, as steps is 2
        // by the time the first returns, and the completion must still come once.
        if (++steps == 1)
            weak.lock()->join();
        return steps >= 2 ? GreenThread::FINISH : GreenThread::YIELD;
    };
    body.reset();
    scheduler.processFrame();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(t->finished());
    EXPECT_EQ(scheduler.runCount(), 0u);
}

TEST_F(GreenThreadTest, SchedulerKeepsAThreadAliveUntilItFinishes) {
    std::weak_ptr<GreenThread> weak;
    int steps = 0;
    // Just a weak pointer is kept here, so the scheduler's own reference is what holds the thread.
    weak = Runnable::Make([&] {
               return ++steps < 2 ? GreenThread::YIELD : GreenThread::FINISH;
           })->start();
    EXPECT_FALSE(weak.expired());
    scheduler.processFrame();
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(weak.expired());
}

TEST_F(GreenThreadTest, StepErrorLeavesTheFrameAndKeepsTheThread) {
    int calls = 0;
    Runnable::Make([&]() -> int {
        if (++calls == 1)
            throw std::runtime_error("step failed");
        return GreenThread::FINISH;
    })->start();
    // The thread stays on the run list, so the failed step is called again in the next frame.
    EXPECT_THROW(scheduler.processFrame(), std::runtime_error);
    EXPECT_EQ(scheduler.runCount(), 1u);
    scheduler.processFrame();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(scheduler.runCount(), 0u);
}

TEST(RunnableTest, StepsYieldBetweenAndFinishAfterTheLast) {
    std::string trace;
    auto r = Runnable::Make([&] { trace += '1'; })  // returns nothing: counts as finished
                 ->then([&] {
                     trace += '2';
                     return GreenThread::FINISH;
                 })
                 ->then([&] {
                     trace += '3';
                     return GreenThread::FINISH;
                 });
    EXPECT_EQ(r->run(), GreenThread::YIELD);
    EXPECT_EQ(r->run(), GreenThread::YIELD);
    EXPECT_EQ(r->run(), GreenThread::FINISH);
    EXPECT_EQ(trace, "123");
}

TEST(RunnableTest, RepeatsAStepUntilItFinishesAndRunsNestedRunnables) {
    int polls = 0;
    std::string trace;
    auto nested = Runnable::Make([&] { trace += 'n'; })->then([&] { trace += 'm'; });
    auto r = Runnable::Make([&] {
                 return ++polls < 3 ? GreenThread::WAIT : GreenThread::FINISH;
             })->then(nested);
    std::vector<int> results;
    for (int i = 0; i < 5; ++i)
        results.push_back(r->run());
    // 2 is a wait, 1 a yield and 0 a finish: two waits while polling, a yield when the poll is
    // done, the nested runnable's own yield after n, and its finish after m.
    EXPECT_EQ(results, (std::vector<int>{2, 2, 1, 1, 0}));
    EXPECT_EQ(trace, "nm");
}

TEST(RunnableTest, FinishedRunnableGoesBackToThePoolOnce) {
    auto r = Runnable::Make([] { return GreenThread::FINISH; });
    Runnable* raw = r.get();
    // The pool is shared and may already hold entries from earlier tests, so the checks compare
    // with this count instead of zero.
    const size_t idle = Runnable::PoolSize();
    EXPECT_EQ(r->run(), GreenThread::FINISH);
    EXPECT_EQ(Runnable::PoolSize(), idle + 1);
    EXPECT_EQ(r->run(), GreenThread::FINISH);  // a stale call does not pool it twice
    EXPECT_EQ(Runnable::PoolSize(), idle + 1);
    r.reset();
    auto again = Runnable::Make([] { return GreenThread::FINISH; });
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(Runnable::PoolSize(), idle);
    EXPECT_EQ(again->run(), GreenThread::FINISH);
}

}  // namespace
