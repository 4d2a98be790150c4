/*
 * Checks the functions that build a promise from other promises, timers, the application state or
 * a cancellation token. A typical test wraps the combined promise in watch, then runs frames
 * between its steps, because handlers run only when the queue is processed. Frame lengths are in
 * milliseconds and drive the timers, while the delays under test are given in seconds. The last
 * two tests look at lifetimes instead, using weak pointers to see what a finished or abandoned
 * combination still holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "lifecycle/Application.h"
#include "lifecycle/ApplicationState.h"
#include "promise/OperationCancelled.h"
#include "promise/Promise.h"
#include "promise/PromiseTestFixture.h"

using kestrel::Application;
using kestrel::ApplicationState;
using kestrel::CancellationToken;
using kestrel::OperationCancelled;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;
using kestrel::ValueArray;

namespace {

class PromiseCombinatorsTest : public promise_testing::PromiseTest {
protected:
    // This instance is shared by the whole process. The fixture resets it before and after each
    // test, so a test may leave any state behind.
    Application& application = Application::Instance();
};

TEST_F(PromiseCombinatorsTest, AllOfAnEmptyListFulfilsWithAnEmptyList) {
    auto o = watch(Promise::All({}));
    frame();
    ASSERT_TRUE(o->success);
    ASSERT_TRUE(o->value.isArray());
    EXPECT_TRUE(o->value.asArray()->empty());
}

TEST_F(PromiseCombinatorsTest, AllKeepsInputOrderWithPlainValuesAndLaterPromises) {
    auto later = Promise::Create();
    // Only the middle input is pending, and it holds back the whole result. It settles last but
    // still comes out second, because results are placed by input position and not by time.
    auto o = watch(Promise::All({Value("plain"), later, Promise::Resolve(3)}));
    frame();
    EXPECT_FALSE(o->settled);
    later->resolve("later");
    frame();
    ASSERT_TRUE(o->success);
    EXPECT_EQ(*o->value.asArray(), (ValueArray{Value("plain"), Value("later"), Value(3)}));
}

TEST_F(PromiseCombinatorsTest, AllRejectsWithTheFirstRejectionProcessed) {
    auto a = Promise::Create();
    auto b = Promise::Create();
    auto o = watch(Promise::All({a, b}));
    frame();
    // b stands second in the list but rejects first, so its reason wins. The later rejection of a
    // neither calls the handler again nor counts as uncaught.
    b->reject("b failed");
    frame();
    a->reject("a failed");
    frame();
    EXPECT_FALSE(o->success);
    EXPECT_EQ(o->value, Value("b failed"));
    EXPECT_EQ(o->calls, 1);
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(PromiseCombinatorsTest, RaceOfAnEmptyListRejectsWithNull) {
    auto o = watch(Promise::Race({}));
    frame();
    EXPECT_FALSE(o->success);
    EXPECT_TRUE(o->value.isNull());
}

TEST_F(PromiseCombinatorsTest, RaceSettlesLikeTheFirstOutcome) {
    auto a = Promise::Create();
    auto b = Promise::Create();
    auto o = watch(Promise::Race({a, b}));
    frame();
    b->reject("b first");
    frame();
    a->resolve("a second");
    frame();
    EXPECT_FALSE(o->success);
    EXPECT_EQ(o->value, Value("b first"));
}

TEST_F(PromiseCombinatorsTest, RaceOfInputsProcessedBeforehandSettlesLikeTheLastOfThem) {
    auto a = Promise::Resolve("a");
    auto b = Promise::Resolve("b");
    // Both inputs are processed before Race binds to them, so binding is what queues their
    // callbacks. The queue is worked newest first, which lets b overtake a.
    frame();
    auto o = watch(Promise::Race({a, b}));
    frame();
    EXPECT_EQ(o->value, Value("b"));
}

TEST_F(PromiseCombinatorsTest, RepeatZeroTimesRejectsWithoutCallingTheFunction) {
    int calls = 0;
    // The comma expression counts the call and then yields the promise. With a limit of 0 the
    // count must stay 0, and the reason is the same as for used-up retries.
    auto o = watch(Promise::Repeat([&] { return ++calls, Promise::Resolve(1); }, 0));
    frame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(o->value, Value("retries count exceeded"));
}

TEST_F(PromiseCombinatorsTest, RepeatCallsUntilOneCallFulfils) {
    struct Case {
        int failures;
        int expectedCalls;
        bool success;
        Value value;
    };
    // The limit is 3 calls. With 5 failures calls 1 to 3 all reject, and the final reason replaces
    // "fail"; with 1 failure the second call fulfils; with none a single call is enough.
    for (const Case& c : {Case{5, 3, false, Value("retries count exceeded")},
                          Case{1, 2, true, Value("done")}, Case{0, 1, true, Value("done")}}) {
        SCOPED_TRACE(c.failures);
        int calls = 0;
        auto o = watch(Promise::Repeat(
            [&] {
                return ++calls <= c.failures ? Promise::Reject("fail") : Promise::Resolve("done");
            },
            3));
        // One frame covers all the retries, since a rejected attempt leads to the next call within
        // the same drain.
        frame();
        EXPECT_EQ(calls, c.expectedCalls);
        EXPECT_EQ(o->success, c.success);
        EXPECT_EQ(o->value, c.value);
    }
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(PromiseCombinatorsTest, WithTimeoutOfAPromiseThatNeverSettlesRejectsWithTimeout) {
    auto never = Promise::Create();
    auto o = watch(Promise::WithTimeout(never, 1.5));
    // The limit of 1.5 s counts from the WithTimeout call, not from the first frame. 1400 ms falls
    // short of it and 100 ms more meets it exactly. Timers run before the queue within a frame, so
    // the rejection is delivered in that same frame.
    frame(1400);
    EXPECT_FALSE(o->settled);
    frame(100);
    EXPECT_FALSE(o->success);
    EXPECT_EQ(o->value, Value("timeout"));
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(PromiseCombinatorsTest, WithTimeoutOfAnEarlierFulfilmentTakesItsValue) {
    auto p = Promise::Create();
    auto o = watch(Promise::WithTimeout(p, 1));
    frame(500);
    p->resolve("in time");
    frame(16);
    EXPECT_EQ(o->value, Value("in time"));
    // This frame moves well past the 1 s limit. The outdated timeout must not settle the result
    // again, stay pending in the host or surface as an uncaught rejection.
    frame(2000);
    frame();
    EXPECT_EQ(o->calls, 1);
    EXPECT_TRUE(o->success);
    EXPECT_EQ(host.timers().pending(), 0u);
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(PromiseCombinatorsTest, WallClockDelayFulfilsWithItsSeconds) {
    auto o = watch(Promise::WallClockDelay(0.25));
    // 0.25 s is 250 ms from the call, so 249 ms is one too few.
    frame(249);
    EXPECT_FALSE(o->settled);
    frame(1);
    EXPECT_EQ(o->value, Value(0.25));
}

TEST_F(PromiseCombinatorsTest, WallClockDelayFiringWhileInactiveWaitsForActivation) {
    application.setState(ApplicationState::Active);
    auto o = watch(Promise::WallClockDelay(2));
    frame(1000);
    application.setState(ApplicationState::Inactive);
    // The clock now stands at 2500 ms, past the 2000 ms delay, but the application is inactive.
    // The promise stays pending however much more time passes, and one frame after activation
    // fulfils it.
    frame(1500);
    frame(5000);
    EXPECT_FALSE(o->settled);
    application.setState(ApplicationState::Active);
    frame();
    EXPECT_TRUE(o->success);
    EXPECT_EQ(o->value, Value(2));
}

TEST_F(PromiseCombinatorsTest, WhenActiveFulfilsAtOnceUnlessInactive) {
    // No state yet counts as not inactive.
    auto unknown = watch(Promise::WhenActive());
    frame();
    EXPECT_EQ(unknown->value, Value(true));
    application.setState(ApplicationState::Active);
    auto active = watch(Promise::WhenActive());
    frame();
    EXPECT_EQ(active->value, Value(true));
}

TEST_F(PromiseCombinatorsTest, WhenActiveWhileInactiveWaitsForTheNextChange) {
    application.setState(ApplicationState::Inactive);
    std::string order;
    Promise::WhenActive()->then([&](const Value&) { return order += "1", Value(); });
    Promise::WhenActive()->then([&](const Value&) { return order += "2", Value(); });
    frame();
    EXPECT_EQ(order, "");
    // Two promises wait, yet they share a single state callback on the application.
    EXPECT_EQ(application.stateCallbackCount(), 1u);
    application.setState(ApplicationState::Active);
    // The state change itself runs no handler; it only settles the waiting promises, whose
    // handlers need the next frame.
    EXPECT_EQ(order, "");
    frame();
    // The second executor ran first, so its promise waits first; the waiters are resolved
    // latest first (the first promise), so the second promise is on top of the stack.
    EXPECT_EQ(order, "21");
    // A second inactive spell shows that the waiter list was emptied: only "3" is added, and the
    // callback count stays at 1 because the registration is reused.
    application.setState(ApplicationState::Inactive);
    Promise::WhenActive()->then([&](const Value&) { return order += "3", Value(); });
    frame();
    application.setState(ApplicationState::Active);
    frame();
    EXPECT_EQ(order, "213");
    EXPECT_EQ(application.stateCallbackCount(), 1u);
}

TEST_F(PromiseCombinatorsTest, WithCancellationTokenWithoutTokenIsThePromiseItself) {
    auto p = Promise::Create();
    // Without a token no wrapper is built, so the result is the same pointer and not merely an
    // equal outcome.
    EXPECT_EQ(Promise::WithCancellationToken(p, nullptr), p);
}

TEST_F(PromiseCombinatorsTest, CancellationWhilePendingRejectsWithTheTokensError) {
    auto token = CancellationToken::Create();
    auto input = Promise::Create();
    auto o = watch(Promise::WithCancellationToken(input, token));
    // Lets the queued executors run first, so that the cancel below meets a promise that is
    // already waiting.
    frame();
    token->cancel();
    frame();
    ASSERT_FALSE(o->success);
    const auto* cancelled = o->value.errorAs<OperationCancelled>();
    // errorAs yields null for a value of another class, so this must stop the test before the
    // pointer is used.
    ASSERT_NE(cancelled, nullptr);
    EXPECT_EQ(cancelled->cancellationToken(), token);
    EXPECT_EQ(cancelled->message(), "OperationCancelled");
    // The input is no longer observed: its rejection is reported.
    input->reject("after cancel");
    frame();
    EXPECT_EQ(uncaught(), std::vector<std::string>{"Uncaught error: Error: after cancel\n"});
}

TEST_F(PromiseCombinatorsTest, InputSettlingFirstDecidesAndLeavesTheToken) {
    auto token = CancellationToken::Create();
    auto input = Promise::Create();
    auto o = watch(Promise::WithCancellationToken(input, token));
    frame();
    EXPECT_EQ(token->callbackCount(), 1u);
    input->resolve("first");
    frame();
    // Once the input has settled, the registration is taken off the token. A long-lived token
    // therefore does not collect callbacks of finished promises, and the cancel below has nothing
    // left to run.
    EXPECT_EQ(token->callbackCount(), 0u);
    token->cancel();
    frame();
    EXPECT_TRUE(o->success);
    EXPECT_EQ(o->value, Value("first"));
}

TEST_F(PromiseCombinatorsTest, WithCancellationTokenResolveFulfilsOnItsOwnTokenOnly) {
    auto token = CancellationToken::Create();
    auto other = CancellationToken::Create();
    auto pending = Promise::Create();
    auto own = watch(Promise::WithCancellationTokenResolve(pending, token, 7));
    // The input fails with the right error class but for another token. Comparing the token, not
    // just the class, keeps this a rejection instead of turning it into 7.
    auto foreign = watch(Promise::WithCancellationTokenResolve(
        Promise::Reject(Value::error(OperationCancelled(other))), token, 7));
    frame();
    token->cancel();
    frame();
    EXPECT_TRUE(own->success);
    EXPECT_EQ(own->value, Value(7));
    ASSERT_FALSE(foreign->success);
    EXPECT_EQ(foreign->value.errorAs<OperationCancelled>()->cancellationToken(), other);
}

TEST_F(PromiseCombinatorsTest, SilenceTurnsOnlyTheGivenErrorClassIntoNull) {
    auto silenced = watch(
        Promise::Silence<OperationCancelled>(Promise::Reject(Value::error(OperationCancelled()))));
    auto passed = watch(Promise::Silence<OperationCancelled>(Promise::Reject("other")));
    auto value = watch(Promise::Silence<OperationCancelled>(Promise::Resolve(4)));
    frame();
    EXPECT_TRUE(silenced->success);
    EXPECT_TRUE(silenced->value.isNull());
    EXPECT_FALSE(passed->success);
    EXPECT_EQ(passed->value, Value("other"));
    EXPECT_EQ(value->value, Value(4));
}

TEST_F(PromiseCombinatorsTest, CombinatorsLeaveNothingAliveOnceDone) {
    std::weak_ptr<Promise> cancelled, input, race, delay;
    {
        auto token = CancellationToken::Create();
        auto pending = Promise::Create();
        input = pending;
        auto guarded = Promise::WithCancellationToken(pending, token);
        // The cancel below rejects this promise with nobody handling it. An uncaught report would
        // end the drain early and disturb the lifetime checks.
        guarded->suppress();
        cancelled = guarded;
        auto d = Promise::WallClockDelay(0.1);
        delay = d;
        // The second input never settles, so the race is decided by the 100 ms delay, which the
        // 200 ms frame below passes.
        race = Promise::Race({d, Promise::Create()});
        frame();
        token->cancel();
        frame(200);
        frame();
    }
    // The checks stand outside the block because its locals are strong references that would keep
    // the promises alive.
    EXPECT_TRUE(cancelled.expired());
    EXPECT_TRUE(input.expired());
    EXPECT_TRUE(delay.expired());
    EXPECT_TRUE(race.expired());
}

TEST_F(PromiseCombinatorsTest, PendingWithCancellationTokenHoldsNoCycle) {
    auto token = CancellationToken::Create();
    std::weak_ptr<Promise> input, guarded;
    {
        auto pending = Promise::Create();
        input = pending;
        guarded = Promise::WithCancellationToken(pending, token);
        frame();
    }
    // The token outlives the block and still holds one callback. That callback must keep the
    // guarded promise but not the input, or an abandoned input would live as long as the token.
    EXPECT_EQ(token->callbackCount(), 1u);
    EXPECT_TRUE(input.expired());
    EXPECT_FALSE(guarded.expired());  // the token's callback may still reject it
}

}  // namespace
