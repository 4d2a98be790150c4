#include "platform/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/posix/PosixServices.h"

using namespace kestrel::platform;

namespace {

TEST(HeadlessHostTest, TimersFireBetweenFramesInDueOrder) {
    HeadlessHost host;
    std::string trace;
    host.setFrameHandler([&] { trace += "F"; });
    Platform::timers().setTimeout(30, [&] { trace += "b"; });
    Platform::timers().setTimeout(10, [&] { trace += "a"; });
    TimerId cleared = Platform::timers().setTimeout(5, [&] { trace += "x"; });
    Platform::timers().clearTimeout(cleared);
    host.tick(16);
    host.tick(16);
    EXPECT_EQ(trace, "aFbF");
    EXPECT_EQ(Platform::clock().nowMs(), 32);
}

TEST(HeadlessHostTest, ZeroDelayTimerStartedByTimerWaitsForNextTick) {
    HeadlessHost host;
    int fired = 0;
    Platform::timers().setTimeout(0, [&] {
        ++fired;
        Platform::timers().setTimeout(0, [&] { ++fired; });
    });
    host.tick(0);
    EXPECT_EQ(fired, 1);
    host.tick(0);
    EXPECT_EQ(fired, 2);
}

TEST(HeadlessHostTest, FailingTimerGoesToHandlerAndOthersStillFire) {
    HeadlessHost host;
    int errors = 0, fired = 0;
    host.setUncaughtErrorHandler([&](std::exception_ptr) { ++errors; });
    Platform::timers().setTimeout(1, [&] { throw std::runtime_error("t"); });
    Platform::timers().setTimeout(1, [&] { ++fired; });
    host.tick(5);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(fired, 1);
}

TEST(HeadlessHostTest, RestoresPreviousServices) {
    IClock* before = &Platform::clock();
    {
        HeadlessHost host;
        EXPECT_NE(&Platform::clock(), before);
    }
    EXPECT_EQ(&Platform::clock(), before);
}

TEST(PosixServicesTest, DateTextForm) {
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(LocalDateText::format(1798258936), "Sat Dec 26 04:22:16 GMT+0000 2026");
    setenv("TZ", "EST5", 1);
    tzset();
    EXPECT_EQ(LocalDateText::format(0), "Wed Dec 31 19:00:00 GMT-0500 1969");
    unsetenv("TZ");
    tzset();
}

TEST(PosixServicesTest, RandomSources) {
    SystemRandom r;
    for (int i = 0; i < 1000; ++i) {
        double u = r.uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    auto a = r.secureBytes(32), b = r.secureBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
}

}  // namespace
