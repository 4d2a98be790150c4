/*
 * Checks the order in which one shared queue runs one-shot and permanent functions. In a pass,
 * process() runs the one-shots until none is left, also those queued on the way, and then calls
 * the permanent ones. Another pass follows when something was queued during the pass or a
 * permanent function returned true. The queue outlives a test, so the fixture resets it on both
 * sides.
 */
#include "async/Async.h"

#include <gtest/gtest.h>

#include <string>

using kestrel::Async;

namespace {

class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override { Async::Instance().resetForTesting(); }
    void TearDown() override { Async::Instance().resetForTesting(); }
    Async& q = Async::Instance();
    std::string trace;
};

TEST_F(AsyncTest, OnceQueuedByOnceRunsInSamePassThenOneMorePass) {
    int passes = 0;
    q.registerPermanent([&] {
        ++passes;
        return false;
    });
    q.register_once([&] {
        trace += "a";
        q.register_once([&] { trace += "b"; });
    });
    q.process();
    EXPECT_EQ(trace, "ab");
    EXPECT_EQ(passes, 2);
}

TEST_F(AsyncTest, OnceQueuedByPermanentRunsInNextPass) {
    int calls = 0;
    q.registerPermanent([&] {
        if (++calls == 1)
            q.register_once([&] { trace += "o" + std::to_string(calls); });
        return false;
    });
    q.process();
    // The one-shot reads calls when it runs, so "o1" shows that it ran before the permanent
    // function's second call.
    EXPECT_EQ(trace, "o1");
    EXPECT_EQ(calls, 2);
}

TEST_F(AsyncTest, PermanentUnregisteringItselfDoesNotSkipOthers) {
    kestrel::PermanentFn self;
    self = q.registerPermanent([&] {
        trace += "1";
        q.unregister(self);
        return false;
    });
    q.registerPermanent([&] {
        trace += "2";
        return false;
    });
    q.registerPermanent([&] {
        trace += "3";
        return false;
    });
    q.process();
    EXPECT_EQ(trace, "123");
    trace.clear();
    q.process();
    // A removal during a drain keeps the order of the rest, 2 then 3, unlike a removal outside a
    // drain in the next test.
    EXPECT_EQ(trace, "23");
}

TEST_F(AsyncTest, UnregisterOutsideDrainMovesLastIntoSlot) {
    // The comma operator appends first and then returns false, which reports no work. Removing 1
    // from 1, 2, 3 puts the last entry in its place, giving 3, 2.
    auto f1 = q.registerPermanent([&] { return trace += "1", false; });
    q.registerPermanent([&] { return trace += "2", false; });
    q.registerPermanent([&] { return trace += "3", false; });
    q.unregister(f1);
    q.process();
    EXPECT_EQ(trace, "32");
}

TEST_F(AsyncTest, IdleDrainMakesExactlyOnePass) {
    int calls = 0;
    q.registerPermanent([&] { return ++calls, false; });
    q.process();  // registration itself counted as work: the first drain makes one pass too
    calls = 0;
    q.process();
    EXPECT_EQ(calls, 1);
}

TEST_F(AsyncTest, PermanentReportingWorkRepeatsThePass) {
    int calls = 0;
    q.registerPermanent([&] { return ++calls < 3; });
    q.process();
    EXPECT_EQ(calls, 3);
}

TEST_F(AsyncTest, SameFunctionRegisteredTwiceCountsTwice) {
    auto fn = Async::MakeOnce([&] { trace += "x"; });
    q.register_once(fn);
    q.register_once(fn);
    q.unregister_once(fn);
    q.process();
    EXPECT_EQ(trace, "x");
}

TEST_F(AsyncTest, OnceUnregisteredDuringDrainIsSkipped) {
    kestrel::OnceFn second = Async::MakeOnce([&] { trace += "2"; });
    q.register_once([&] {
        trace += "1";
        q.unregister_once(second);
    });
    q.register_once(second);
    q.process();
    EXPECT_EQ(trace, "1");
    EXPECT_EQ(q.onceCount(), 0u);
}

TEST_F(AsyncTest, ErrorLeavesDrainWithoutRerunningOrStickingProcessing) {
    q.register_once([&] { trace += "a"; });
    q.register_once([&] { throw std::runtime_error("boom"); });
    q.register_once([&] { trace += "c"; });
    EXPECT_THROW(q.process(), std::runtime_error);
    EXPECT_FALSE(q.processing());
    // The throwing function is already off the queue, as is "a", so the second drain finds just
    // "c".
    q.process();
    EXPECT_EQ(trace, "ac");
}

TEST_F(AsyncTest, DrainCalledFromAQueuedFunctionDoesNothing) {
    int permanentCalls = 0;
    q.registerPermanent([&] { return ++permanentCalls, false; });
    q.register_once([&] {
        trace += "a";
        // Had this inner drain run, "b" would still come second in the trace; it is the permanent
        // count that would show it, as 3 instead of 2.
        q.process();
        q.register_once([&] { trace += "c"; });
    });
    q.register_once([&] { trace += "b"; });
    q.process();
    EXPECT_EQ(trace, "abc");
    EXPECT_EQ(permanentCalls, 2);  // the queued "c" made the outer drain pass once more
    EXPECT_FALSE(q.processing());
}

}  // namespace
