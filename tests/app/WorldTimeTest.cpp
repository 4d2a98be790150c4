/*
 * Checks the clock that adds a stored offset to the device time, and how a server's answer changes
 * that offset. The fixture ties the wall clock to the host's fake time and keeps the preferences
 * in memory, so a second WorldTime over the same preferences acts as a restart. Promises move only
 * when a test processes them.
 */
#include "app/WorldTime.h"

#include <gtest/gtest.h>

#include "platform/WallClock.h"
#include "platform/headless/HeadlessHost.h"
#include "promise/Promise.h"
#include "support/LogCapture.h"
#include "support/MemoryRecords.h"

namespace kestrel {
namespace {

// 2026-01-01 00:00:00.250 UTC, and time passing with the host's clock.
class FixedWallClock : public platform::IWallClock {
public:
    explicit FixedWallClock(platform::FakeClock& clock) : clock_(clock) {}
    int64_t epochMs() override { return 1767225600250 + clock_.nowMs(); }

private:
    platform::FakeClock& clock_;
};

class WorldTimeTest : public ::testing::Test {
protected:
    void SetUp() override { previous_ = platform::WallClock::install(&wall); }
    void TearDown() override {
        platform::WallClock::install(previous_);
        // The source may capture a test's local variables by reference, so it must not stay
        // installed after the test.
        WorldTime::SetServerTimeSource(nullptr);
        Promise::ResetForTesting();
    }
    int64_t device() { return wall.epochMs() / 1000; }
    void process() {
        // A handler run in one pass can settle a promise whose own handlers wait for the next, so
        // several passes are made.
        for (int i = 0; i < 5; ++i)
            Promise::ProcessAll();
    }

    platform::HeadlessHost host;
    FixedWallClock wall{host.clock()};
    testsupport::MemoryRecords records;
    UserPrefs prefs{records};
    platform::IWallClock* previous_ = nullptr;
};

TEST_F(WorldTimeTest, TheOffsetIsReadAtCreationAndEveryChangeIsStored) {
    WorldTime fresh(prefs);
    EXPECT_EQ(fresh.getTimestamp(), device());
    // The clock starts 250 ms past a full second, so the fraction tells this value from the
    // whole-second one.
    EXPECT_DOUBLE_EQ(fresh.getFloatTimestamp() - static_cast<double>(device()), 0.25);
    fresh.advance(3600);
    fresh.advance(-600);
    EXPECT_EQ(prefs.read("time_offset"), Value(3000));
    WorldTime restarted(prefs);
    EXPECT_EQ(restarted.getTimestamp(), device() + 3000);
    restarted.reset();
    EXPECT_EQ(WorldTime(prefs).offset(), 0);
}

TEST_F(WorldTimeTest, AServerWithinAMinuteOfTheDeviceKeepsItsClockAndOtherwiseSetsTheDifference) {
    WorldTime time(prefs);
    // Starting from 3600 makes the first expected 0 a real change and not just the initial value.
    time.advance(3600);
    struct Case {
        int64_t ahead;
        int32_t offset;
    };
    // The limit is exclusive: 59 seconds either way gives 0, while 60 gives the full difference.
    for (const Case c :
         {Case{59, 0}, Case{60, 60}, Case{-60, -60}, Case{-59, 0}, Case{10800, 10800}}) {
        SCOPED_TRACE(c.ahead);
        time.adjust_from_servertime(device() + c.ahead);
        EXPECT_EQ(time.offset(), c.offset);
        EXPECT_EQ(prefs.read("time_offset"), Value(c.offset));
    }
}

TEST_F(WorldTimeTest, ACorrectionSettlesWithTheAnswerOrAfterTenSecondsAndAFailureIsLogged) {
    testing_support::LogCapture log;
    WorldTime time(prefs);
    PromisePtr server = Promise::Create();
    WorldTime::SetServerTimeSource([&] { return server; });
    PromisePtr waited = time.try_correct();
    process();
    // The server has not answered, so the ten-second limit settles the wait. The promise is
    // fulfilled, but the time does not count as trusted.
    host.tick(10000);
    process();
    ASSERT_EQ(waited->status(), Promise::StatusFulfilled);
    EXPECT_EQ(waited->result(), Value(10));
    EXPECT_FALSE(time.isTrusted());
    // A late answer still corrects.
    server->resolve(Value(static_cast<double>(device() - 7200)));
    process();
    EXPECT_TRUE(time.isTrusted());
    EXPECT_EQ(time.offset(), -7200);

    WorldTime::SetServerTimeSource([] { return Promise::Reject(Value("offline")); });
    PromisePtr failed = time.try_correct();
    process();
    // A rejected answer still fulfils the returned promise; the failure shows only in the log, and
    // the earlier offset stays.
    ASSERT_EQ(failed->status(), Promise::StatusFulfilled);
    EXPECT_EQ(time.offset(), -7200);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back().sender, "worldtime");
    EXPECT_EQ(log.lines.back().text, "unable to adjust the time: offline");
}

}  // namespace
}  // namespace kestrel
