/*
 * Checks how a semaphore starts, cancels and releases jobs. Requests are only queued at first, and
 * jobs start while a frame is processed, up to the concurrency limit. The job helper records its
 * start and stores a pending promise, which the test settles to free the place. Strings collect
 * the names of started and rejected jobs, so they show order as well as number.
 */
#include "promise/Semaphore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "promise/PromiseTestFixture.h"

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Semaphore;
using kestrel::SemaphoreRequest;
using kestrel::Value;

namespace {

class SemaphoreTest : public promise_testing::PromiseTest {
protected:
    // A job that records its start and returns a promise the test settles.
    SemaphoreRequest::Job job(const std::string& name) {
        // The name is captured by value because the job runs in a later frame, when the caller's
        // string may be gone.
        return [this, name] {
            started += name;
            PromisePtr p = Promise::Create();
            jobs[name] = p;
            return p;
        };
    }
    std::function<void()> onRejected(const std::string& name) {
        return [this, name] { rejected += name; };
    }

    std::string started;
    std::string rejected;
    // Holds the promise of a started job by name; there is an entry only after the frame that
    // starts the job.
    std::map<std::string, PromisePtr> jobs;
};

TEST_F(SemaphoreTest, StartsUpToItsConcurrencyDuringProcessing) {
    auto sem = Semaphore::Create(2);
    sem->request(job("a"));
    sem->request(job("b"));
    sem->request(job("c"));
    EXPECT_EQ(started, "");
    frame();
    // The limit is 2, so c has to wait. Another frame alone changes nothing; only settling a frees
    // a place.
    EXPECT_EQ(started, "ab");
    EXPECT_EQ(sem->activeCount(), 2u);
    EXPECT_EQ(sem->queuedCount(), 1u);
    frame();
    EXPECT_EQ(started, "ab");
    jobs["a"]->resolve(1);
    frame();
    EXPECT_EQ(started, "abc");
    EXPECT_EQ(sem->activeCount(), 2u);
}

TEST_F(SemaphoreTest, QueuedRequestCancelledBeforeItStarts) {
    auto sem = Semaphore::Create(1);
    auto first = sem->request(job("a"));
    auto second = sem->request(job("b"), onRejected("b"));
    frame();
    second->cancel();
    // The state changes at once, but the rejection callback waits for processing, after which the
    // request is retired.
    EXPECT_EQ(second->state(), SemaphoreRequest::StateCanceled);
    EXPECT_EQ(rejected, "");
    frame();
    EXPECT_EQ(rejected, "b");
    EXPECT_EQ(second->state(), SemaphoreRequest::StateRetired);
    // Cancelling a retired request must not call its callback twice, and cancelling an active one
    // has no effect: its job runs until its promise settles.
    second->cancel();
    first->cancel();
    frame();
    EXPECT_EQ(rejected, "b");
    EXPECT_EQ(first->state(), SemaphoreRequest::StateActive);
    jobs["a"]->resolve(1);
    frame();
    EXPECT_EQ(first->state(), SemaphoreRequest::StateRetired);
    EXPECT_EQ(started, "a");
}

TEST_F(SemaphoreTest, DisposeRejectsQueuedRequestsMostRecentFirstAndLetsTheActiveJobRun) {
    auto sem = Semaphore::Create(1);
    auto active = sem->request(job("a"), onRejected("a"));
    sem->request(job("b"), onRejected("b"));
    sem->request(job("c"), onRejected("c"));
    frame();
    sem->dispose();
    frame();
    // a is already active, so its rejection callback is not called even though one was given.
    EXPECT_EQ(rejected, "cb");
    EXPECT_EQ(active->state(), SemaphoreRequest::StateActive);
    jobs["a"]->resolve(1);
    frame();
    EXPECT_EQ(active->state(), SemaphoreRequest::StateRetired);
    EXPECT_EQ(sem->activeCount(), 0u);
    EXPECT_EQ(started, "a");
}

TEST_F(SemaphoreTest, FailingStartIsReportedAndTheNextJobStillStarts) {
    struct Case {
        SemaphoreRequest::Job job;
        std::string report;
    };
    std::vector<Case> cases = {
        {[] { return PromisePtr(); },
         "Uncaught error: Error: TypeError: onSatisifed callback did not return a promise\n\n"},
        {nullptr, "Uncaught error: Error: TypeError: no onSatisifed callback\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // The cases share one fixture, so the log and the trace must be emptied or the second case
        // would see the first one's entries.
        log.lines.clear();
        started.clear();
        auto sem = Semaphore::Create(1);
        auto failing = sem->request(c.job);
        sem->request(job("next"));
        // The only place must be released when the start fails, or "next" could not run in this
        // same frame.
        frame();
        EXPECT_EQ(uncaught(), std::vector<std::string>{c.report});
        EXPECT_EQ(failing->state(), SemaphoreRequest::StateRetired);
        EXPECT_EQ(started, "next");
    }
}

TEST_F(SemaphoreTest, RejectedJobIsReleasedAndReportedOnce) {
    auto sem = Semaphore::Create(1);
    auto r = sem->request(job("a"));
    sem->request(job("b"));
    frame();
    jobs["a"]->reject("job failed");
    frame();
    // A second frame would expose a repeated report.
    frame();
    EXPECT_EQ(r->state(), SemaphoreRequest::StateRetired);
    EXPECT_EQ(started, "ab");
    EXPECT_EQ(uncaught(), std::vector<std::string>{"Uncaught error: Error: job failed\n"});
}

TEST_F(SemaphoreTest, ConcurrencyBelowOneIsRefused) {
    try {
        Semaphore::Create(0);
        FAIL() << "expected a RangeError";
    } catch (const kestrel::RangeError& e) {
        EXPECT_EQ(e.message(), "semaphore concurrency must be at least 1, got 0");
    }
}

}  // namespace
