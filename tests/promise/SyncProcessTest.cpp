/*
 * Checks a process that runs a promise-returning job one run at a time, where requests made during
 * a run share the one that follows. The fixture's job stores a fresh promise in runs and returns
 * it, so a test ends run n by settling runs[n] and then calls frame() to let the process react.
 */
#include "promise/SyncProcess.h"

#include <gtest/gtest.h>

#include <vector>

#include "promise/PromiseTestFixture.h"

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::SyncProcess;
using kestrel::Value;

namespace {

class SyncProcessTest : public promise_testing::PromiseTest {
protected:
    // Each run returns a fresh promise that the test settles.
    SyncProcess process{[this] {
        runs.push_back(Promise::Create());
        return runs.back();
    }};
    // Built after process, whose job appends to it, so the job must not be called while the
    // fixture is being constructed.
    std::vector<PromisePtr> runs;
};

TEST_F(SyncProcessTest, RunStartsAtTheNextProcessing) {
    auto p = process.request();
    EXPECT_TRUE(runs.empty());
    frame();
    ASSERT_EQ(runs.size(), 1u);
    auto o = watch(p);
    runs[0]->resolve("result");
    frame();
    EXPECT_EQ(o->value, Value("result"));
}

TEST_F(SyncProcessTest, RequestsDuringARunShareOneFurtherRun) {
    auto first = process.request();
    frame();
    ASSERT_EQ(runs.size(), 1u);
    auto second = process.request();
    // Asking again during the run gives back the same promise, so three requests lead to one run.
    EXPECT_EQ(process.request(), second);
    EXPECT_EQ(process.request(), second);
    EXPECT_NE(second, first);
    // Time alone must not start the second run; the first is still unsettled.
    frame();
    frame();
    EXPECT_EQ(runs.size(), 1u);
    runs[0]->resolve(1);
    frame();
    ASSERT_EQ(runs.size(), 2u);
    auto o = watch(second);
    runs[1]->resolve(2);
    frame();
    EXPECT_EQ(o->value, Value(2));
    EXPECT_EQ(runs.size(), 2u);
}

TEST_F(SyncProcessTest, FailedRunLetsTheNextRunStart) {
    auto first = watch(process.request());
    frame();
    runs[0]->reject("failed");
    frame();
    EXPECT_FALSE(first->success);
    auto second = watch(process.request());
    frame();
    ASSERT_EQ(runs.size(), 2u);
    runs[1]->resolve("ok");
    frame();
    EXPECT_EQ(second->value, Value("ok"));
}

TEST_F(SyncProcessTest, JobThatRaisesFailsItsRunAndTheNextOneStillStarts) {
    int calls = 0;
    SyncProcess flaky([&]() -> PromisePtr {
        // The first call throws before there is a promise to return, and the process has to turn
        // that into a rejection of the request.
        if (++calls == 1)
            throw kestrel::Error("job raised");
        return Promise::Resolve("second");
    });
    auto first = watch(flaky.request());
    frame();
    EXPECT_FALSE(first->success);
    EXPECT_EQ(messageOf(first->value), "job raised");
    auto second = watch(flaky.request());
    frame();
    EXPECT_EQ(second->value, Value("second"));
    EXPECT_TRUE(uncaught().empty());
}

}  // namespace
