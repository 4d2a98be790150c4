/*
 * Checks the promise core: settling, following other promises, handler order, reports of unhandled
 * rejections and the release of memory. Creating, settling or binding only queues work; a call to
 * Process or a frame then works the queue with the most recently queued promise first. Where no
 * listener is set, an unhandled rejection or a throwing callback leaves the drain as an error,
 * which the fixture's frame catches and logs. That is why several tests need a second frame to see
 * the remaining work done, and why some count reports after it.
 */
#include "promise/Promise.h"

#include <gtest/gtest.h>

#include <string>

#include "promise/PromiseTestFixture.h"

using kestrel::Error;
using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::TypeError;
using kestrel::Value;

namespace {

class PromiseCoreTest : public promise_testing::PromiseTest {};

TEST_F(PromiseCoreTest, ExecutorsRunAtProcessingNewestFirst) {
    std::string trace;
    auto a = Promise::Create([&](const auto& r) {
        trace += "a";
        r->resolve(1);
    });
    auto b = Promise::Create([&](const auto&) { trace += "b"; });
    EXPECT_EQ(trace, "");
    EXPECT_EQ(a->status(), Promise::StatusPending);
    // Process tells whether it found work: true for the two executors, false once the queue is
    // empty. b was created last, so its executor runs first and the trace is "ba".
    EXPECT_TRUE(Promise::Process());
    EXPECT_EQ(trace, "ba");
    EXPECT_EQ(a->status(), Promise::StatusFulfilled);
    EXPECT_FALSE(Promise::Process());
}

TEST_F(PromiseCoreTest, NoCallbackRunsInsideResolve) {
    int calls = 0;
    auto p = Promise::Create();
    p->then([&](const Value&) { return ++calls, Value(); });
    p->resolve(1);
    // The handler must not run on the caller's stack, so code after resolve can rely on nothing
    // having happened yet.
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(PromiseCoreTest, ExecutorErrorAfterResolveKeepsTheFulfilment) {
    auto p = Promise::Create([](const auto& r) {
        r->resolve(5);
        // The promise is already resolved with 5, so this error can no longer change the outcome,
        // and it is dropped without a report.
        throw Error("late");
    });
    auto o = watch(p);
    frame();
    EXPECT_TRUE(o->success);
    EXPECT_EQ(o->value, Value(5));
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(PromiseCoreTest, ExecutorErrorRejects) {
    auto o = watch(Promise::Create([](const auto&) { throw TypeError("broken executor"); }));
    frame();
    EXPECT_FALSE(o->success);
    EXPECT_NE(o->value.errorAs<TypeError>(), nullptr);
    EXPECT_EQ(messageOf(o->value), "broken executor");
}

TEST_F(PromiseCoreTest, FollowsAnotherPromiseAndIgnoresItsOwnLaterSettling) {
    auto inner = Promise::Create();
    auto outer = Promise::Create();
    outer->resolve(inner);
    // outer has no outcome yet, but following inner already commits it. Both this call and the
    // reject after it are ignored, and only inner decides.
    outer->resolve(1);
    outer->reject("ignored");
    auto o = watch(outer);
    frame();
    EXPECT_FALSE(o->settled);
    inner->reject("bad");
    frame();
    EXPECT_FALSE(o->success);
    EXPECT_EQ(o->value, Value("bad"));
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(PromiseCoreTest, FollowsAFulfilmentThatIsAgainAPromise) {
    auto last = Promise::Create();
    auto middle = Promise::Create();
    auto outer = Promise::Resolve(middle);
    // The value has to pass from last through middle to outer, and a single frame must carry it
    // all the way.
    middle->resolve(last);
    last->resolve("deep");
    auto o = watch(outer);
    frame();
    EXPECT_TRUE(o->success);
    EXPECT_EQ(o->value, Value("deep"));
}

TEST_F(PromiseCoreTest, ResolvedWithItselfRejectsWithTypeError) {
    auto p = Promise::Create();
    p->resolve(p);
    auto o = watch(p);
    frame();
    EXPECT_FALSE(o->success);
    EXPECT_NE(o->value.errorAs<TypeError>(), nullptr);
    EXPECT_EQ(messageOf(o->value), "promise resolved with itself");
}

TEST_F(PromiseCoreTest, OnlyPromisesAreFollowed) {
    // An object of the framework that is not a Promise is an ordinary value: it arrives as the
    // very same pointer.
    struct Thenable : kestrel::Object {};
    auto thing = std::make_shared<Thenable>();
    auto o = watch(Promise::Resolve(thing));
    // A promise used as a rejection reason is not followed either. It is still pending, yet the
    // rejection is delivered at once with the promise itself as the reason.
    auto reasonPromise = Promise::Create();
    auto rejected = watch(Promise::Reject(reasonPromise));
    frame();
    EXPECT_TRUE(o->success);
    EXPECT_EQ(o->value.asObject().get(), thing.get());
    EXPECT_FALSE(rejected->success);
    EXPECT_EQ(rejected->value.objectAs<Promise>(), reasonPromise);
}

TEST_F(PromiseCoreTest, ChainSettlesBySuccessFlag) {
    auto ok = Promise::Create();
    auto bad = Promise::Create();
    ok->chain(true, 1);
    bad->chain(false, 2);
    auto o1 = watch(ok);
    auto o2 = watch(bad);
    frame();
    EXPECT_TRUE(o1->success);
    EXPECT_FALSE(o2->success);
    EXPECT_EQ(o2->value, Value(2));
}

TEST_F(PromiseCoreTest, CallbacksRunInBindingOrderAndLaterSettledPromiseFirst) {
    std::string trace;
    auto a = Promise::Create();
    auto b = Promise::Create();
    a->then([&](const Value&) { return trace += "a1,", Value(); });
    a->then([&](const Value&) { return trace += "a2,", Value(); });
    b->then([&](const Value&) { return trace += "b,", Value(); });
    a->resolve(1);
    b->resolve(2);
    // b was settled after a and so is processed first, while the two handlers of a keep the order
    // in which they were bound.
    Promise::Process();
    EXPECT_EQ(trace, "b,a1,a2,");
}

TEST_F(PromiseCoreTest, UnbindMovesTheLastCallbackIntoTheFreedPlace) {
    std::string trace;
    auto p = Promise::Create();
    // MakeCallback gives a handle that can be passed to unbind later; a lambda given to then
    // offers no such handle.
    auto c1 = Promise::MakeCallback([&](bool, const Value&) { trace += "1"; });
    auto c2 = Promise::MakeCallback([&](bool, const Value&) { trace += "2"; });
    auto c3 = Promise::MakeCallback([&](bool, const Value&) { trace += "3"; });
    p->bind(c1);
    p->bind(c2);
    p->bind(c3);
    // The list 1, 2, 3 becomes 3, 2, because the last entry fills the hole instead of the others
    // shifting down. Hence the trace "32", and binding order no longer holds after an unbind.
    EXPECT_TRUE(p->unbind(c1));
    EXPECT_FALSE(p->unbind(c1));
    p->resolve(0);
    Promise::Process();
    EXPECT_EQ(trace, "32");
}

TEST_F(PromiseCoreTest, ThenHandlersShapeTheNextPromise) {
    auto doubled =
        watch(Promise::Resolve(4)->then([](const Value& v) { return Value(v.asNumber() * 2); }));
    // Without handlers the outcome passes through as it is.
    auto passed = watch(Promise::Resolve(4)->then());
    auto recovered = watch(
        Promise::Reject("no")->except([](const Value& r) { return Value(r.asString() + "!"); }));
    // The handler only throws, so without the written return type it would be deduced as void and
    // could not serve as a function returning Value.
    auto thrown =
        watch(Promise::Resolve(4)->then([](const Value&) -> Value { throw Error("in handler"); }));
    // A promise returned by a handler is followed, so its rejection becomes the outcome, although
    // the handler itself succeeded.
    auto followed = watch(
        Promise::Resolve(4)->then([](const Value&) { return Value(Promise::Reject("inner")); }));
    frame();
    EXPECT_EQ(doubled->value, Value(8));
    EXPECT_EQ(passed->value, Value(4));
    EXPECT_TRUE(recovered->success);
    EXPECT_EQ(recovered->value, Value("no!"));
    EXPECT_FALSE(thrown->success);
    EXPECT_EQ(messageOf(thrown->value), "in handler");
    EXPECT_FALSE(followed->success);
    EXPECT_EQ(followed->value, Value("inner"));
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(PromiseCoreTest, UnhandledRejectionIsReportedOnce) {
    // The returned promise is dropped at once, and the report must still come. The second frame
    // shows that it is not repeated.
    Promise::Reject("boom");
    frame();
    frame();
    EXPECT_EQ(uncaught(), std::vector<std::string>{"Uncaught error: Error: boom\n"});
}

TEST_F(PromiseCoreTest, RejectionHandledInTheSameSynchronousCodeIsNotReported) {
    auto p = Promise::Reject("boom");
    // Whether a rejection is unhandled is decided when it is processed, not when it occurs, so a
    // handler bound before the frame is in time.
    p->except([](const Value&) { return Value(); });
    frame();
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(PromiseCoreTest, RejectionAlongAChainIsReportedOnceForTheLastPromise) {
    auto p = Promise::Create();
    int calls = 0;
    // Neither handler runs on a rejection. p and the middle promise each have a follower and count
    // as handled, so only the last promise is reported.
    p->then([&](const Value& v) { return ++calls, v; })->then([&](const Value& v) {
        return ++calls, v;
    });
    p->reject("chain");
    frame();
    frame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(uncaught(), std::vector<std::string>{"Uncaught error: Error: chain\n"});
}

TEST_F(PromiseCoreTest, ErrorReasonIsRenderedInTheReport) {
    auto p = Promise::Create();
    p->resolve(p);
    frame();
    // The reason is an error object, whose rendered text ends with its own line break. The report
    // adds another, hence two here and only one for a plain string reason.
    EXPECT_EQ(uncaught(),
              std::vector<std::string>{
                  "Uncaught error: Error: TypeError: promise resolved with itself\n\n"});
}

TEST_F(PromiseCoreTest, CallbackBoundAfterTheReportStillRunsAndNothingIsReportedAgain) {
    auto p = Promise::Reject("late");
    frame();
    ASSERT_EQ(uncaught().size(), 1u);
    // A late handler still receives the reason, but it does not take back the report, and the
    // count stays at 1.
    auto o = watch(p);
    frame();
    EXPECT_FALSE(o->success);
    EXPECT_EQ(o->value, Value("late"));
    EXPECT_EQ(uncaught().size(), 1u);
}

TEST_F(PromiseCoreTest, SuppressReturnsTheSamePromiseAndSilencesItsRejection) {
    auto p = Promise::Create();
    EXPECT_EQ(p->suppress(), p);
    p->reject("quiet");
    frame();
    frame();
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(PromiseCoreTest, ReportEndsTheDrainAndTheRestRunsAtTheNextOne) {
    auto later = Promise::Create();
    auto o = watch(later);
    later->resolve(1);
    Promise::Reject("first");  // pushed last, so processed first
    // The report leaves the drain as an error before the handler of later is reached. The queued
    // work is not lost and runs in the next frame.
    frame();
    EXPECT_EQ(uncaught().size(), 1u);
    EXPECT_FALSE(o->settled);
    frame();
    EXPECT_TRUE(o->success);
    EXPECT_EQ(uncaught().size(), 1u);
}

TEST_F(PromiseCoreTest, CallbacksAfterAFailingOneRunAtTheNextDrain) {
    std::string trace;
    auto p = Promise::Create();
    p->bind(Promise::MakeCallback([&](bool, const Value&) { trace += "1"; }));
    p->bind(Promise::MakeCallback([&](bool, const Value&) {
        trace += "2";
        throw Error("cb");
    }));
    p->bind(Promise::MakeCallback([&](bool, const Value&) { trace += "3"; }));
    p->resolve(0);
    // The error from the second callback ends the drain, so "3" is missing here. The next frame
    // resumes after the failing callback without repeating the first two, which gives "123" and
    // not "12123".
    frame();
    EXPECT_EQ(trace, "12");
    EXPECT_EQ(uncaught(), std::vector<std::string>{"Uncaught error: Error: Error: cb\n\n"});
    frame();
    EXPECT_EQ(trace, "123");
    EXPECT_EQ(uncaught().size(), 1u);
}

TEST_F(PromiseCoreTest, ListenerOnUncaughtErrorsTakesReportsAndNothingIsRaised) {
    std::vector<std::string> got;
    // With a listener, reports go to it instead of being thrown. The drain is therefore not
    // interrupted: one frame delivers both reports and also runs the callback after the failing
    // one.
    Promise::UncaughtErrors().addListener([&](const Error& e) { got.push_back(e.message()); });
    std::string trace;
    auto p = Promise::Create();
    p->bind(Promise::MakeCallback([&](bool, const Value&) { throw Error("cb"); }));
    p->bind(Promise::MakeCallback([&](bool, const Value&) { trace += "next"; }));
    p->resolve(0);
    Promise::Reject("lost");
    frame();
    // "lost" was queued after p and so comes first. A string reason arrives as it is, an error
    // reason in its rendered form with a line break.
    EXPECT_EQ(got, (std::vector<std::string>{"lost", "Error: cb\n"}));
    EXPECT_EQ(trace, "next");
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(PromiseCoreTest, FinallyPassesTheOutcomeOnUnchanged) {
    int calls = 0;
    // The callback returns a null Value, which finally_ requires; the original 5 or "no" then
    // passes on.
    auto fulfilled = watch(Promise::Resolve(5)->finally_([&] { return ++calls, Value(); }));
    auto rejected = watch(Promise::Reject("no")->finally_([&] { return ++calls, Value(); }));
    frame();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(fulfilled->success);
    EXPECT_EQ(fulfilled->value, Value(5));
    EXPECT_FALSE(rejected->success);
    EXPECT_EQ(rejected->value, Value("no"));
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(PromiseCoreTest, FinallyCallbackReturningAValueRejects) {
    // Any result would be lost, because finally_ keeps the original outcome, so a returned value
    // is turned into a rejection that replaces the 5.
    auto o = watch(Promise::Resolve(5)->finally_([] { return Value(1); }));
    frame();
    EXPECT_FALSE(o->success);
    EXPECT_EQ(messageOf(o->value), "Promise.finally_ returns a value!");
}

TEST_F(PromiseCoreTest, AlwaysTakesTheCallbacksResult) {
    auto a = watch(Promise::Resolve(5)->always([] { return Value("after ok"); }));
    // Unlike finally_, always replaces the outcome, so even a rejected promise ends up fulfilled.
    auto b = watch(Promise::Reject("no")->always([] { return Value("after failure"); }));
    frame();
    EXPECT_EQ(a->value, Value("after ok"));
    EXPECT_TRUE(b->success);
    EXPECT_EQ(b->value, Value("after failure"));
}

TEST_F(PromiseCoreTest, ThenOfPromiseBaseIsAbstract) {
    struct Bare : kestrel::PromiseBase {};
    auto bare = std::make_shared<Bare>();
    try {
        // Bare brings no then of its own, and finally_ needs one. The error comes straight out of
        // the call and not as a rejection.
        bare->finally_([] { return Value(); });
        FAIL() << "expected an error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "abstract promise");
    }
}

TEST_F(PromiseCoreTest, AsyncRunsTheFunctionAtTheNextProcessing) {
    int calls = 0;
    auto ok = watch(Promise::Async([&] { return ++calls, Value(3); }));
    auto bad = watch(Promise::Async([]() -> Value { throw Error("async failed"); }));
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ok->value, Value(3));
    EXPECT_EQ(messageOf(bad->value), "async failed");
}

TEST_F(PromiseCoreTest, ProcessAllFinishesWorkQueuedByCallbacks) {
    int depth = 0;
    // The function needs a name and a written type to refer to itself. It is captured by
    // reference, so it has to outlive the queued work, which ProcessAll ensures by draining before
    // the test returns.
    std::function<Value(const Value&)> again = [&](const Value&) -> Value {
        // Calls 1 to 4 each queue another round and the fifth ends it, so depth stops at 5.
        if (++depth < 5)
            return Value(Promise::Async([] { return Value(); })->then(again));
        return Value();
    };
    Promise::Resolve(0)->then(again);
    Promise::ProcessAll();
    EXPECT_EQ(depth, 5);
    EXPECT_FALSE(Promise::Process());
}

TEST_F(PromiseCoreTest, SettledPromisesAreFreedOnceProcessed) {
    std::weak_ptr<Promise> plain, follower, followed, chained;
    {
        auto p = Promise::Resolve(1);
        plain = p;
        auto inner = Promise::Create();
        auto outer = Promise::Resolve(inner);
        followed = inner;
        follower = outer;
        chained = outer->then([](const Value& v) { return v; });
        inner->resolve(2);
        // A single pass must settle the whole chain from inner over outer to the then promise, and
        // drop the queue's hold on all of them.
        Promise::Process();
    }
    // By now the local strong references are gone, so a promise still alive would be held by the
    // queue or by a cycle between follower and followed.
    EXPECT_TRUE(plain.expired());
    EXPECT_TRUE(follower.expired());
    EXPECT_TRUE(followed.expired());
    EXPECT_TRUE(chained.expired());
    EXPECT_EQ(Promise::PendingPromiseCount(), 0u);
}

}  // namespace
