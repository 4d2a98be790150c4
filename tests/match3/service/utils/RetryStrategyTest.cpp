#include "match3/service/utils/RetryStrategy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "error/Error.h"
#include "promise/PromiseTestFixture.h"

namespace match3 {
namespace {

const std::vector<double> kLadder = {1, 1, 3, 10, 30, 60, 120, 300};

class RetryStrategyTest : public promise_testing::PromiseTest {
protected:
    // Takes a slot and checks that it resolves with true exactly after `seconds`.
    void expectWait(RetryStrategy& strategy, double seconds) {
        auto o = watch(strategy.takeNextSlot());
        const auto ms = static_cast<int64_t>(std::lround(seconds * 1000));
        frame(ms - 1);
        EXPECT_FALSE(o->settled) << "before " << seconds << " s";
        frame(1);
        EXPECT_TRUE(o->success) << "at " << seconds << " s";
        EXPECT_EQ(o->value, kestrel::Value(true));
    }
};

TEST_F(RetryStrategyTest, FailuresClimbTheLadderAndStayOnItsLastStep) {
    RetryStrategy strategy(kLadder);
    for (double seconds : {1, 1, 3, 10, 30, 60, 120, 300, 300, 300}) {
        SCOPED_TRACE(strategy.counter());
        expectWait(strategy, seconds);
        strategy.increaseCounter();
    }
    strategy.resetCounter();
    expectWait(strategy, 1);
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(RetryStrategyTest, CallersWaitingTogetherShareOneSlot) {
    RetryStrategy strategy(kLadder);
    strategy.increaseCounter();
    strategy.increaseCounter();
    auto first = strategy.takeNextSlot();
    frame(1000);
    auto second = strategy.takeNextSlot();
    EXPECT_EQ(first, second);
    auto a = watch(first);
    auto b = watch(second);
    frame(1999);
    EXPECT_FALSE(a->settled);
    frame(1);
    EXPECT_TRUE(a->success);
    EXPECT_TRUE(b->success);
    // Once resolved, the next caller gets a new wait.
    EXPECT_NE(strategy.takeNextSlot(), first);
}

TEST_F(RetryStrategyTest, ReleasesEndThePendingWaitAtOnce) {
    struct Case {
        const char* name;
        void (*release)(RetryStrategy&);
        int64_t counterAfter;
    };
    const Case cases[] = {
        {"notifyOnce", [](RetryStrategy& s) { s.notifyOnce(); }, 3},
        {"onNetworkChange", [](RetryStrategy& s) { s.onNetworkChange(); }, 3},
        {"resetCounter", [](RetryStrategy& s) { s.resetCounter(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RetryStrategy strategy(kLadder);
        for (int i = 0; i < 3; ++i)
            strategy.increaseCounter();
        auto o = watch(strategy.takeNextSlot());
        frame(500);
        c.release(strategy);
        frame(0);
        EXPECT_TRUE(o->success);
        EXPECT_EQ(o->value, kestrel::Value(true));
        EXPECT_EQ(strategy.counter(), c.counterAfter);
        expectWait(strategy, c.counterAfter == 0 ? 1 : 10);
    }
}

TEST_F(RetryStrategyTest, TheTimerOfAReleasedWaitLeavesTheNewerWaitAlone) {
    RetryStrategy strategy(kLadder);
    auto released = strategy.takeNextSlot();
    frame(500);
    strategy.notifyOnce();
    auto newer = watch(strategy.takeNextSlot());
    frame(500);  // the released wait's timer fires here
    EXPECT_FALSE(newer->settled);
    frame(499);
    EXPECT_FALSE(newer->settled);
    frame(1);
    EXPECT_TRUE(newer->success);
}

TEST_F(RetryStrategyTest, AReleaseWithNoPendingWaitLeavesTheNextWaitWhole) {
    RetryStrategy strategy(kLadder);
    strategy.increaseCounter();
    strategy.increaseCounter();
    strategy.notifyOnce();
    expectWait(strategy, 3);
}

TEST_F(RetryStrategyTest, DisposeRejectsThePendingWaitAndEveryLaterOne) {
    RetryStrategy strategy(kLadder);
    auto pending = watch(strategy.takeNextSlot());
    strategy.dispose();
    auto later = watch(strategy.takeNextSlot());
    frame(2000);
    EXPECT_FALSE(pending->success);
    EXPECT_EQ(pending->value, kestrel::Value("disposed"));
    EXPECT_FALSE(later->success);
    EXPECT_EQ(later->value, kestrel::Value("disposed"));
    EXPECT_EQ(pending->calls, 1);
    EXPECT_TRUE(strategy.disposed());
}

TEST_F(RetryStrategyTest, CounterNeverGoesBelowZero) {
    RetryStrategy strategy(kLadder);
    strategy.decreaseCounter();
    EXPECT_EQ(strategy.counter(), 0);
    strategy.increaseCounter();
    strategy.increaseCounter();
    strategy.decreaseCounter();
    EXPECT_EQ(strategy.counter(), 1);
    EXPECT_EQ(strategy.currentDelay(), 1);
}

TEST_F(RetryStrategyTest, SetDelaysCopiesTheLadderAndResetsTheCounter) {
    std::vector<double> ladder = {2, 5};
    RetryStrategy strategy(ladder);
    ladder[0] = 100;
    strategy.increaseCounter();
    auto pending = watch(strategy.takeNextSlot());
    strategy.setDelays({0.5});
    frame(0);
    EXPECT_TRUE(pending->success);
    EXPECT_EQ(strategy.counter(), 0);
    expectWait(strategy, 0.5);
}

TEST_F(RetryStrategyTest, BadLaddersAreRefusedWithTheirFault) {
    const struct {
        std::vector<double> delays;
        const char* message;
    } cases[] = {
        {{}, "retry ladder: needs at least one delay"},
        {{1, -1}, "retry ladder: delay 1 is not a finite number of seconds at least 0"},
        {{std::nan("")}, "retry ladder: delay 0 is not a finite number of seconds at least 0"},
        {{1, 3, std::numeric_limits<double>::infinity()},
         "retry ladder: delay 2 is not a finite number of seconds at least 0"},
    };
    for (const auto& c : cases) {
        try {
            RetryStrategy strategy(c.delays);
            ADD_FAILURE() << "accepted " << c.message;
        } catch (const kestrel::RangeError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    RetryStrategy strategy(kLadder);
    strategy.increaseCounter();
    EXPECT_THROW(strategy.setDelays({}), kestrel::RangeError);
    EXPECT_EQ(strategy.counter(), 1);  // a refused ladder changes nothing
    EXPECT_EQ(strategy.currentDelay(), 1);
}

}  // namespace
}  // namespace match3
