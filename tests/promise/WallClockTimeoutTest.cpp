/*
 * Checks a timeout whose promise is fulfilled with true when the delay ends or signal() comes
 * first, and rejected with OperationCancelled on dispose or token cancellation. Delays are given
 * in seconds but frame() advances milliseconds, so a delay of 0.5 is due after 500. The outcome
 * from watch() counts its calls, and the counts of pending timers and token callbacks show what
 * settling leaves behind.
 */
#include "promise/WallClockTimeout.h"

#include <gtest/gtest.h>

#include "lifecycle/Application.h"
#include "lifecycle/ApplicationState.h"
#include "promise/OperationCancelled.h"
#include "promise/PromiseTestFixture.h"

using kestrel::CancellationToken;
using kestrel::OperationCancelled;
using kestrel::Value;
using kestrel::WallClockTimeout;

namespace {

class WallClockTimeoutTest : public promise_testing::PromiseTest {};

TEST_F(WallClockTimeoutTest, FiresAfterTheDelayWhateverTheApplicationState) {
    kestrel::Application::Instance().setState(kestrel::ApplicationState::Inactive);
    WallClockTimeout timeout(0.5);
    auto o = watch(timeout.getPromise());
    // 499 + 1 reaches the 500 ms exactly, so firing one millisecond early would be noticed.
    frame(499);
    EXPECT_FALSE(o->settled);
    frame(1);
    EXPECT_TRUE(o->success);
    EXPECT_EQ(o->value, Value(true));
}

TEST_F(WallClockTimeoutTest, SignalBeforeTheTimerFulfilsAndStopsIt) {
    WallClockTimeout timeout(1);
    auto o = watch(timeout.getPromise());
    timeout.signal();
    EXPECT_EQ(host.timers().pending(), 0u);
    // Once settled, a new delay must not start the timer again.
    timeout.changeDelay(0.1);
    EXPECT_EQ(host.timers().pending(), 0u);
    frame(2000);
    EXPECT_EQ(o->value, Value(true));
    EXPECT_EQ(o->calls, 1);
}

TEST_F(WallClockTimeoutTest, ChangeDelayCountsFromNow) {
    WallClockTimeout timeout(1);
    auto o = watch(timeout.getPromise());
    frame(800);
    // The new second starts at 800 and ends at 1800: at 1700 the promise is still open, and the
    // last 100 settle it.
    timeout.changeDelay(1);
    frame(900);
    EXPECT_FALSE(o->settled);
    frame(100);
    EXPECT_TRUE(o->success);
}

TEST_F(WallClockTimeoutTest, DisposeRejectsWithoutAnyUncaughtReport) {
    WallClockTimeout timeout(1);
    timeout.dispose();
    // Lets a frame pass while the rejected promise has no handler, the moment at which an uncaught
    // report could be made.
    frame();
    auto o = watch(timeout.getPromise());
    frame(2000);
    ASSERT_FALSE(o->success);
    const auto* cancelled = o->value.errorAs<OperationCancelled>();
    ASSERT_NE(cancelled, nullptr);
    // A dispose has no token behind it, so the error carries null; a token cancellation carries
    // that token.
    EXPECT_EQ(cancelled->cancellationToken(), nullptr);
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(WallClockTimeoutTest, TokenCancellationRejectsAndLaterSignalChangesNothing) {
    auto token = CancellationToken::Create();
    WallClockTimeout timeout(1, token);
    auto o = watch(timeout.getPromise());
    token->cancel();
    frame();
    timeout.signal();
    frame(2000);
    ASSERT_FALSE(o->success);
    EXPECT_EQ(o->value.errorAs<OperationCancelled>()->cancellationToken(), token);
    EXPECT_EQ(o->calls, 1);
    EXPECT_EQ(host.timers().pending(), 0u);
}

TEST_F(WallClockTimeoutTest, SettlingLeavesTheToken) {
    auto token = CancellationToken::Create();
    WallClockTimeout timeout(1, token);
    // The timeout keeps one callback on the token while it is open and removes it when it settles.
    EXPECT_EQ(token->callbackCount(), 1u);
    frame(1000);
    EXPECT_EQ(token->callbackCount(), 0u);
    EXPECT_EQ(timeout.getPromise()->status(), kestrel::Promise::StatusFulfilled);
}

TEST_F(WallClockTimeoutTest, DroppedTimeoutStillFiresAndIsThenFreed) {
    auto token = CancellationToken::Create();
    std::shared_ptr<promise_testing::Outcome> o;
    std::weak_ptr<kestrel::Promise> promise;
    {
        WallClockTimeout timeout(0.1, token);
        o = watch(timeout.getPromise());
        // A weak pointer, so the test does not keep alive the promise whose release it checks.
        promise = timeout.getPromise();
    }
    frame(100);
    EXPECT_EQ(o->value, Value(true));
    EXPECT_TRUE(promise.expired());
}

}  // namespace
