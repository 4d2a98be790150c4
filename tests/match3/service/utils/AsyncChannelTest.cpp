#include "match3/service/utils/AsyncChannel.h"

#include <gtest/gtest.h>

#include "promise/PromiseTestFixture.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

// A request function whose runs are counted and settled by the test.
struct Server {
    int calls = 0;
    std::vector<PromisePtr> runs;
    AsyncChannel::RequestFn fn() {
        return [this] {
            ++calls;
            runs.push_back(Promise::Create());
            return Value(runs.back());
        };
    }
};

class AsyncChannelTest : public promise_testing::PromiseTest {};

TEST_F(AsyncChannelTest, CallersShareOneRunAndItsPastSuccess) {
    Server server;
    AsyncChannel channel(server.fn());
    auto first = channel.request();
    auto second = channel.request();
    EXPECT_EQ(first, second);
    EXPECT_EQ(server.calls, 0);  // never inside request
    frame();
    ASSERT_EQ(server.calls, 1);
    server.runs[0]->resolve("profile");
    auto o = watch(first);
    frame();
    EXPECT_EQ(o->value, Value("profile"));
    EXPECT_EQ(channel.request(), first);
    frame();
    EXPECT_EQ(server.calls, 1);
}

TEST_F(AsyncChannelTest, InvalidatingWhileRunningQueuesExactlyOneFurtherRun) {
    Server server;
    AsyncChannel channel(server.fn());
    auto running = watch(channel.request());
    frame();
    channel.invalidate();
    auto queued = channel.request();
    channel.invalidate();
    EXPECT_EQ(channel.request(), queued);  // joins the queued run
    frame();
    EXPECT_EQ(server.calls, 1);  // the queued run waits for the running one
    server.runs[0]->resolve(1);
    frame();
    EXPECT_EQ(running->value, Value(1));
    ASSERT_EQ(server.calls, 2);
    auto q = watch(queued);
    server.runs[1]->resolve(2);
    frame();
    EXPECT_EQ(q->value, Value(2));
    EXPECT_EQ(channel.query(), queued);
}

TEST_F(AsyncChannelTest, AFailedRunRejectsItsCallersAndTheNextRequestRunsAgain) {
    Server server;
    AsyncChannel channel(server.fn());
    auto a = watch(channel.request());
    auto b = watch(channel.request());
    frame();
    server.runs[0]->reject("offline");
    frame();
    EXPECT_FALSE(a->success);
    EXPECT_EQ(a->value, Value("offline"));
    EXPECT_EQ(b->value, Value("offline"));
    auto failed = channel.query();  // the failed promise, though no longer valid
    auto retry = channel.request();
    EXPECT_NE(retry, failed);
    frame();
    EXPECT_EQ(server.calls, 2);
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(AsyncChannelTest, AnErrorRaisedByTheFunctionFailsTheRun) {
    int calls = 0;
    AsyncChannel channel([&calls]() -> Value {
        ++calls;
        throw kestrel::Error("no session");
    });
    auto o = watch(channel.request());
    frame();
    EXPECT_FALSE(o->success);
    EXPECT_EQ(messageOf(o->value), "no session");
    watch(channel.request());
    frame();
    EXPECT_EQ(calls, 2);
}

TEST_F(AsyncChannelTest, QueryStartsARunOnlyWhenThereWasNone) {
    Server server;
    AsyncChannel channel(server.fn());
    auto first = channel.query();
    frame();
    server.runs[0]->resolve(true);
    channel.invalidate();
    EXPECT_EQ(channel.query(), first);
    frame();
    EXPECT_EQ(server.calls, 1);
}

TEST_F(AsyncChannelTest, AutoInvalidateMakesEveryStartedRunStale) {
    Server server;
    AsyncChannel channel(server.fn());
    channel.setAutoInvalidate(true);
    auto first = channel.request();  // starts at once, so it is stale at once
    auto second = channel.request();
    EXPECT_NE(second, first);
    EXPECT_EQ(channel.request(), second);  // the queued run has not started: shared
    frame();
    server.runs[0]->resolve(1);
    frame();
    EXPECT_EQ(server.calls, 2);
    EXPECT_NE(channel.request(), second);
}

TEST_F(AsyncChannelTest, ARunEndingAfterTheChannelIsGoneStillSettlesItsCallers) {
    Server server;
    std::shared_ptr<promise_testing::Outcome> o;
    {
        AsyncChannel channel(server.fn());
        o = watch(channel.request());
        frame();
    }
    server.runs[0]->resolve("late");
    frame();
    EXPECT_EQ(o->value, Value("late"));
}

}  // namespace
}  // namespace match3
