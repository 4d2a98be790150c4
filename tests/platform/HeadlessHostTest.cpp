#include "platform/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/WallClock.h"
#include "platform/posix/PosixServices.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The zone of node, the web build's host runtime; node applies a change of its TZ at once.
EM_JS(void, setHostZone, (const char* zone), {
    if (zone)
        process.env.TZ = UTF8ToString(zone);
    else
        delete process.env.TZ;
});
#endif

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

// The local zone is the host runtime's. A native build takes it from the process's TZ; the
// web build takes it from node (or the browser), and the program's own TZ changes nothing.
// Calendar seconds measured in a headless run repeat: its wall clock starts at a whole
// second of the one installed before and moves with the fake clock only.
TEST(HeadlessHostTest, ItsWallClockMovesWithTheFakeClockAndIsRestored) {
    struct Fixed final : IWallClock {
        int64_t epochMs() override { return 1798761600999; }
    } fixed;
    IWallClock* outer = WallClock::install(&fixed);
    {
        HeadlessHost host;
        EXPECT_EQ(WallClock::current().epochMs(), 1798761600000);
        host.tick(1500);
        host.advance(20);
        EXPECT_EQ(WallClock::current().epochMs(), 1798761601520);
    }
    EXPECT_EQ(&WallClock::current(), &fixed);
    WallClock::install(outer);
}

TEST(PosixServicesTest, DateTextForm) {
#ifdef __EMSCRIPTEN__
    setHostZone("UTC");
    EXPECT_EQ(LocalDateText::format(1798258936), "Sat Dec 26 04:22:16 GMT+0000 2026");
    setHostZone("EST5");
    EXPECT_EQ(LocalDateText::format(0), "Wed Dec 31 19:00:00 GMT-0500 1969");
    setHostZone("UTC");
    setenv("TZ", "EST5", 1);
    tzset();
    EXPECT_EQ(LocalDateText::format(0), "Thu Jan 1 00:00:00 GMT+0000 1970");
    unsetenv("TZ");
    setHostZone(nullptr);
#else
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(LocalDateText::format(1798258936), "Sat Dec 26 04:22:16 GMT+0000 2026");
    setenv("TZ", "EST5", 1);
    tzset();
    EXPECT_EQ(LocalDateText::format(0), "Wed Dec 31 19:00:00 GMT-0500 1969");
    unsetenv("TZ");
#endif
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
