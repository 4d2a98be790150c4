/*
 * Checks the Lua time modules over a WorldTime whose device clock, server answers and stored
 * preferences are all under the test's control. The fixture installs a settable wall clock, and
 * start builds a fresh Lua context with two module objects over one WorldTime. A correction asks
 * the server source for a time through a promise, so nothing is settled until the queues are
 * drained. The offset it finds goes to the preferences, which outlive a restart, while the trust
 * it earns does not.
 */
#include "lua/modules/LuaTimeModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/WorldTime.h"
#include "lua/LuaPreload.h"
#include "lua/LuaTestSupport.h"
#include "platform/WallClock.h"
#include "support/MemoryRecords.h"

namespace kestrel {
namespace {

using luatest::Eval;

// Time stands still until a test writes ms, so values read at different moments can be compared
// exactly. The 250 ms in the initial value are what later shows up as a fraction of 0.25.
class SetWallClock : public platform::IWallClock {
public:
    int64_t epochMs() override { return ms; }
    int64_t ms = 1767225600250;  // 2026-01-01 00:00:00.250 UTC
};

// The process's zone for the length of a scope.
class Zone {
public:
    explicit Zone(const char* tz) {
        setenv("TZ", tz, 1);
        // The C library takes over a changed TZ when tzset runs, so it follows both the setting
        // and the unsetting.
        tzset();
    }
    // Removes TZ rather than putting back an earlier value, so the end of an inner Zone also ends
    // the effect of an outer one.
    ~Zone() {
        unsetenv("TZ");
        tzset();
    }
};

class LuaTimeModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::WallClock::install(&wall);
        start(std::make_unique<WorldTime>(prefs));
    }
    // The clock and the server source are global. The source must go because a test's lambda may
    // refer to its local variables.
    void TearDown() override {
        platform::WallClock::install(previous_);
        WorldTime::SetServerTimeSource(nullptr);
        Promise::ResetForTesting();
    }
    // A new run of the scripts over the clock: both modules, each its own object.
    void start(std::unique_ptr<WorldTime> clock) {
        // Replaces the old context before the old WorldTime, so that no script is left that could
        // call into a clock already destroyed. The preferences are not touched, which is what
        // makes this a restart and not a first run.
        lua = std::make_unique<LuaContext>("application");
        time = std::move(clock);
        lua->openLibs();
        preload = std::make_shared<LuaPreload>();
        preload->registerModule("core.time", std::make_shared<LuaTimeModule>(*time));
        preload->registerModule("core.game.time", std::make_shared<LuaTimeModule>(*time));
        lua->addProvider(preload);
        Eval(*lua, "time = require('core.time') game = require('core.game.time')");
    }
    Value eval(const std::string& source) { return Eval(*lua, source); }
    // Whole seconds: 1767225600250 ms gives 1767225600.
    int64_t device() const { return wall.ms / 1000; }
    // Runs a correction against a server answering at once with the given time.
    PromisePtr correctTo(int64_t server) {
        WorldTime::SetServerTimeSource(
            [server] { return Promise::Resolve(Value(static_cast<double>(server))); });
        // The source must be in place before the correction starts. The answer then travels
        // through promise callbacks, which run during the drain.
        PromisePtr done = time->try_correct();
        luatest::Drain();
        return done;
    }

    platform::HeadlessHost host;
    SetWallClock wall;
    testsupport::MemoryRecords records;
    UserPrefs prefs{records};
    // Declared before preload and lua, so it is destroyed after them; the modules are built over
    // this object.
    std::unique_ptr<WorldTime> time;
    std::shared_ptr<LuaPreload> preload;
    std::unique_ptr<LuaContext> lua;
    platform::IWallClock* previous_ = nullptr;
};

TEST_F(LuaTimeModuleTest, TheClockThroughCorrectionsRestartsAndDeveloperTravel) {
    EXPECT_EQ(eval("return time.GetTimestamp()"), Value(static_cast<double>(device())));
    EXPECT_EQ(eval("return time.IsTimestampTrusted()"), Value(false));
    struct Case {
        int64_t ahead;
        int32_t stored;
    };
    // A difference below 60 seconds counts as none and stores 0; from 60 on, either way, it is
    // stored as it is. Each round measures against the device clock, not the result of the round
    // before, so 60 can be followed directly by -60.
    for (const Case c : {Case{59, 0}, Case{60, 60}, Case{-60, -60}}) {
        SCOPED_TRACE(c.ahead);
        correctTo(device() + c.ahead);
        EXPECT_EQ(prefs.read("time_offset"), Value(c.stored));
    }
    // A device three hours fast: the server's time, kept after a restart without network.
    correctTo(device() - 10800);
    EXPECT_EQ(eval("return time.GetTimestamp()"), Value(static_cast<double>(device() - 10800)));
    EXPECT_EQ(eval("return time.IsTimestampTrusted()"), Value(true));
    // With no source the restarted clock has just the stored offset to go by. It still tells the
    // corrected time but is not trusted until a server confirms it again.
    WorldTime::SetServerTimeSource(nullptr);
    start(std::make_unique<WorldTime>(prefs));
    EXPECT_EQ(eval("return game.GetTimestamp()"), Value(static_cast<double>(device() - 10800)));
    EXPECT_EQ(eval("return game.IsTimestampTrusted()"), Value(false));
    // Developer travel undone by a correction within the minute.
    time->reset();
    // The correction compares the server with the device, not with the travelled clock. 30 seconds
    // is under the minute, so the 3600 are replaced by 0.
    time->advance(3600);
    correctTo(device() + 30);
    EXPECT_EQ(eval("return time.GetTimestamp()"), Value(static_cast<double>(device())));
    EXPECT_EQ(prefs.read("time_offset"), Value(0));
}

TEST_F(LuaTimeModuleTest, ASilentServerSettlesWithTenAndALateAnswerStillCorrects) {
    PromisePtr server = Promise::Create();
    // The promise stays pending, so try_correct has nothing but its own time limit to end on. The
    // first drain lets that wait get under way before the host's clock moves.
    WorldTime::SetServerTimeSource([&] { return server; });
    PromisePtr waited = time->try_correct();
    luatest::Drain();
    host.tick(10000);
    luatest::Drain();
    ASSERT_EQ(waited->status(), Promise::StatusFulfilled);
    EXPECT_EQ(waited->result(), Value(10));
    EXPECT_EQ(eval("return time.IsTimestampTrusted()"), Value(false));
    // The caller has already been answered, yet the late result is still applied: the offset
    // becomes 7200 and the clock trusted.
    server->resolve(Value(static_cast<double>(device() + 7200)));
    luatest::Drain();
    EXPECT_EQ(eval("return time.IsTimestampTrusted()"), Value(true));
    EXPECT_EQ(time->offset(), 7200);
}

TEST_F(LuaTimeModuleTest, WholeAndFractionalTimestampsAndOneClockForBothModules) {
    // Any true value asks for the fraction, so 1 works like true, while false and nil give whole
    // seconds as an integer.
    const std::pair<const char*, Value> cases[] = {
        {"return math.type(time.GetTimestamp())", Value("integer")},
        {"return math.type(time.GetTimestamp(false))", Value("integer")},
        {"return math.type(time.GetTimestamp(nil))", Value("integer")},
        {"return time.GetTimestamp(true) - time.GetTimestamp()", Value(0.25)},
        {"return game.GetTimestamp(1) - game.GetTimestamp()", Value(0.25)},
        {"return time ~= game", Value(true)},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(eval(source), expected) << source;
    // Moving the one WorldTime shows in both modules, although they are separate Lua objects.
    time->advance(-500);
    EXPECT_EQ(eval("return time.GetTimestamp() == game.GetTimestamp()"), Value(true));
    EXPECT_EQ(eval("return game.GetTimestamp()"), Value(static_cast<double>(device() - 500)));
}

// From tests/tools/world_time_golden.py: zone, moment, local date, UTC minus local seconds.
struct ZoneCase {
    const char* zone;
    double moment;
    const char* date;
    int32_t offset;
};
// The offset is UTC minus local, so zones east of Greenwich are negative: Moscow, three hours
// ahead, has -10800. Neighbouring moments one second apart straddle a change of daylight time, as
// at 1710054000 in New York, where 18000 becomes 14400. Lord Howe changes by half an hour, from
// -39600 to -37800.
const ZoneCase ZoneCases[] = {
    {"UTC", 0, "19700101", 0},
    {"UTC", 1709596800, "20240305", 0},
    {"UTC", -1, "19691231", 0},
    {"Europe/Moscow", 0, "19700101", -10800},
    {"Europe/Moscow", -10801, "19691231", -10800},
    {"Europe/Moscow", 1709596800, "20240305", -10800},
    {"America/New_York", 0, "19691231", 18000},
    {"America/New_York", 1710053999, "20240310", 18000},
    {"America/New_York", 1710054000, "20240310", 14400},
    {"America/New_York", 1730613599, "20241103", 14400},
    {"America/New_York", 1730613600, "20241103", 18000},
    {"America/New_York", 1709613000.75, "20240304", 18000},
    {"Australia/Lord_Howe", 1712415599, "20240407", -39600},
    {"Australia/Lord_Howe", 1712415600, "20240407", -37800},
    {"Asia/Kolkata", 0, "19700101", -19800},
    {"Asia/Kolkata", 1709577000, "20240305", -19800},
    {"Pacific/Kiritimati", 1709596800, "20240305", -50400},
};

TEST_F(LuaTimeModuleTest, DatesAndOffsetsInTheDeviceZone) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the zone is the host runtime's, not TZ";
#endif
    for (const ZoneCase& c : ZoneCases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.moment));
        Zone zone(c.zone);
        // The calls without an argument read this clock, so it is moved to the same moment as the
        // explicit argument.
        wall.ms = static_cast<int64_t>(c.moment * 1000);
        EXPECT_EQ(eval("return time.GetDateString(" + std::to_string(c.moment) + ")"),
                  Value(c.date));
        // The device clock now, the world-time offset left out.
        time->set_offset(86400 * 3);
        EXPECT_EQ(eval("return game.GetDateString()"), Value(c.date));
        time->set_offset(0);
        EXPECT_EQ(eval("return time.GetTimezoneOffset()"), Value(c.offset));
    }
    Zone west("America/New_York");
    // An explicit nil means moment 0, not now: the clock still stands in 2024 from the last case.
    // Five hours behind UTC, that moment falls on the last day of 1969.
    EXPECT_EQ(eval("return time.GetDateString(nil)"), Value("19691231"));
    EXPECT_EQ(eval("return time.GetDateString(-0.5)"), Value("19691231"));
    // Names of the Etc/GMT kind have their sign reversed, so this zone is three hours ahead of
    // UTC.
    Zone east("Etc/GMT-3");
    EXPECT_EQ(eval("return time.GetDateString(nil)"), Value("19700101"));
    EXPECT_EQ(eval("return time.GetTimezoneOffset()"), Value(-10800));
}

TEST_F(LuaTimeModuleTest, AnArgumentThatIsNoMomentIsRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"time.GetDateString('today')",
         "GetDateString: expected a timestamp at argument 1, got string"},
        {"time.GetDateString(math.huge)", "GetDateString: the timestamp is out of range"},
        {"time.GetDateString(1e300)", "GetDateString: the timestamp is out of range"},
    };
    for (const auto& [source, message] : cases) {
        const std::string error = luatest::ErrorOf(*lua, source);
        // Compares the first line alone. Without a line break, find returns npos and substr keeps
        // the whole text.
        EXPECT_EQ(error.substr(0, error.find('\n')), message) << source;
    }
}

}  // namespace
}  // namespace kestrel
