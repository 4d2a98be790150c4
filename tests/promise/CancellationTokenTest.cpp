/*
 * Checks that cancelling a token only queues its callbacks and that a later pass of the Async
 * queue runs them, newest registration first. The callbacks append to a shared string, which shows
 * both what ran and in which order. The queue is driven either directly or through a fixture
 * frame, which also catches and logs errors.
 */
#include "promise/CancellationToken.h"

#include <gtest/gtest.h>

#include <string>

#include "async/Async.h"
#include "promise/OperationCancelled.h"
#include "promise/PromiseTestFixture.h"

using kestrel::Async;
using kestrel::CancellationToken;
using kestrel::OperationCancelled;

namespace {

class CancellationTokenTest : public promise_testing::PromiseTest {
protected:
    // Bypasses the frame's error guard, so the test with a throwing callback uses frame() instead.
    void pass() { Async::Instance().process(); }
    std::string trace;
};

TEST_F(CancellationTokenTest, CallbacksRunFromTheQueueLastRegisteredFirst) {
    auto token = CancellationToken::Create();
    token->registerCallback([&] { trace += "a"; });
    token->registerCallback([&] { trace += "b"; });
    token->registerCallback([&] { trace += "c"; });
    token->cancel();
    EXPECT_TRUE(token->canceled());
    EXPECT_EQ(trace, "");
    pass();
    EXPECT_EQ(trace, "cba");
    // A repeated cancel must not queue the callbacks again, or the trace would become "cbacba".
    token->cancel();
    pass();
    EXPECT_EQ(trace, "cba");
}

TEST_F(CancellationTokenTest, CallbackRegisteredAfterCancelRunsAtTheNextPass) {
    auto token = CancellationToken::Create();
    token->cancel();
    token->registerCallback([&] { trace += "late"; });
    EXPECT_EQ(trace, "");
    pass();
    EXPECT_EQ(trace, "late");
    token->registerCallback([&] { trace += ",again"; });
    pass();
    EXPECT_EQ(trace, "late,again");
}

TEST_F(CancellationTokenTest, CallbackRegisteredByACallbackRunsInTheSameLoop) {
    auto token = CancellationToken::Create();
    token->registerCallback([&] {
        trace += "a";
        token->registerCallback([&] { trace += "b"; });
    });
    token->cancel();
    pass();
    EXPECT_EQ(trace, "ab");
}

TEST_F(CancellationTokenTest, UnregisterRemovesTheFirstRegistrationKeepingOrder) {
    auto token = CancellationToken::Create();
    auto a = CancellationToken::MakeCallback([&] { trace += "a"; });
    token->registerCallback(a);
    token->registerCallback([&] { trace += "b"; });
    token->registerCallback(a);
    // The list a, b, a becomes b, a, which runs backwards as "ab". Removing the later copy would
    // leave a, b and give "ba".
    token->unregister(a);
    token->cancel();
    pass();
    EXPECT_EQ(trace, "ab");
}

TEST_F(CancellationTokenTest, DisposeDropsTheCallbacksEvenWhenAlreadyQueued) {
    auto token = CancellationToken::Create();
    token->registerCallback([&] { trace += "x"; });
    token->cancel();
    // The callback is already queued here, so dispose must also stop queued work; the canceled
    // state survives it.
    token->dispose();
    pass();
    EXPECT_EQ(trace, "");
    EXPECT_TRUE(token->canceled());
}

TEST_F(CancellationTokenTest, CallbacksAfterAFailingOneStillRun) {
    auto token = CancellationToken::Create();
    token->registerCallback([&] { trace += "a"; });
    token->registerCallback([&] {
        trace += "b";
        throw kestrel::Error("cancel callback");
    });
    token->cancel();
    frame();
    EXPECT_EQ(uncaught(), std::vector<std::string>{"Uncaught error: Error: cancel callback\n"});
    // The throwing callback was registered last and so ran first. This second frame gives "a" its
    // chance if the error cut the first one short.
    frame();
    EXPECT_EQ(trace, "ba");
}

TEST(OperationCancelledTest, MessageNamesTheInfo) {
    auto token = CancellationToken::Create();
    struct Case {
        kestrel::CancellationTokenPtr token;
        std::string info;
        std::string message;
    };
    for (const Case& c :
         {Case{nullptr, "", "OperationCancelled"}, Case{token, "", "OperationCancelled"},
          Case{token, "save", "OperationCancelled[save]"}}) {
        OperationCancelled e(c.token, c.info);
        EXPECT_EQ(e.message(), c.message);
        EXPECT_EQ(e.cancellationToken(), c.token);
    }
}

}  // namespace
