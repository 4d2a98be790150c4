/*
 * Runs the session tracker on fake time, in-memory records and recording analytics to check when a
 * session goes on, when a new one starts and who hears of it. The fixture installs these
 * replacements for the whole process and takes them out again. The wall clock follows the host's
 * clock, so a tick moves both the timers and the times from which new session ids are made. Tests
 * plant the record of an earlier run or switch the application state, then compare the id, the
 * stored record and the calls to listeners.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/Session.h"
#include "async/Async.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "platform/headless/HeadlessHost.h"
#include "serialize/JsonParser.h"
#include "support/LogCapture.h"
#include "support/MemoryRecords.h"
#include "support/RecordingAnalytics.h"

namespace kestrel {
namespace {

constexpr int64_t kBase = 1700000000000;  // the wall clock at fake time 0
constexpr int64_t kMinute = 60000;

using testsupport::MemoryRecords;

// The wall clock moves with the headless host's fake clock.
class HostWallClock : public platform::IWallClock {
public:
    explicit HostWallClock(platform::FakeClock& clock) : clock_(clock) {}
    int64_t epochMs() override { return kBase + clock_.nowMs(); }

private:
    platform::FakeClock& clock_;
};

class SessionTest : public ::testing::Test {
protected:
    SessionTest() {
        // The shared instances are cleared before the replacements go in. Each install returns
        // what it replaced, which the destructor needs. The state becomes Active before any
        // session exists, so no test sees this change as a reactivation.
        Application::Instance().resetForTesting();
        Async::Instance().resetForTesting();
        previousRecords_ = platform::LocalRecords::install(&records);
        previousClock_ = platform::WallClock::install(&wall);
        Analytics::Install(analytics);
        Application::Instance().setState(ApplicationState::Active);
    }
    ~SessionTest() override {
        // The installed records and clock are members of this fixture, so they must be taken out
        // before those members are destroyed.
        Analytics::Install(nullptr);
        platform::WallClock::install(previousClock_);
        platform::LocalRecords::install(previousRecords_);
        Application::Instance().resetForTesting();
        Async::Instance().resetForTesting();
    }

    // A record left by an earlier run whose last watch was `ago` ms before now.
    void storeEarlierRun(bool active, int64_t id, int64_t ago) {
        // Overwrites whatever is stored, including the record of a previous pass. The times are
        // kept as doubles, which is exact for values of this size, far below 2 to the power of 53.
        records.records["gemvale/session@/"] = {
            {"session",
             JsonText::compact(Value(Record{{"active", active},
                                            {"id", Value(double(id))},
                                            {"lastWatch", Value(double(kBase - ago))}}))}};
    }
    Record stored() {
        return *JsonParser::parse(records.records["gemvale/session@/"].at(0).second).asRecord();
    }
    // Each call makes a separate listener. A test that adds one twice or removes it has to keep
    // the returned value.
    Session::Listener recordingListener() {
        return Session::MakeListener([this](int64_t id) { heard.push_back(id); });
    }

    // The order of these members matters: wall takes the host's clock, and events refers into the
    // object behind analytics.
    platform::HeadlessHost host;
    MemoryRecords records;
    HostWallClock wall{host.clock()};
    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    std::vector<std::string>& events = analytics->lines;
    std::vector<int64_t> heard;

private:
    platform::LocalRecords* previousRecords_ = nullptr;
    platform::IWallClock* previousClock_ = nullptr;
};

TEST_F(SessionTest, FirstRunStartsASessionAndWritesItActive) {
    testing_support::LogCapture log;
    Session session;
    session.addListener(recordingListener());
    session.startTracking(600);
    EXPECT_EQ(session.sessionId(), kBase);
    EXPECT_FALSE(session.wasUnexpectedExit());
    EXPECT_EQ(heard, std::vector<int64_t>{kBase});
    // The record is written as active at once, so a run that ends without writing it inactive
    // leaves the mark by which the next start detects an unexpected exit.
    EXPECT_EQ(records.records["gemvale/session@/"].at(0).second,
              "{\"active\":true,\"id\":1700000000000,\"lastWatch\":1700000000000}");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log.at("trace").at(0).text, "Started session: 1700000000000");
    EXPECT_THROW(session.startTracking(600), Error);
}

// One earlier run and what the next start makes of it; event is null where no analytics line is
// expected.
struct RestartCase {
    bool storedActive;
    int64_t ago;
    bool restored;
    const char* event;
};

TEST_F(SessionTest, RestartsWithinAndBeyondThePeriod) {
    // The earlier session began 40 minutes ago, far beyond the 10-minute period, yet some cases
    // restore it. This shows that the absence is measured from the last watch and not from the
    // start of the session.
    const int64_t earlier = kBase - 40 * kMinute;
    // The period of 600 seconds includes its end: exactly 10 minutes restores the session, one
    // millisecond more does not. Elapsed minutes are cut to one decimal, not rounded: 95000 ms is
    // 1.58 and gives 1.5, 100999 ms is 1.68 and gives 1.6. An active record is reported whether or
    // not the session is restored.
    const RestartCase cases[] = {
        {false, 5 * kMinute, true, nullptr},
        {true, 5 * kMinute, true, "send Error.UnexpectedExit {\"elapsed_minutes\":5}"},
        {true, 95000, true, "send Error.UnexpectedExit {\"elapsed_minutes\":1.5}"},
        {true, 100 * 1000 + 999, true, "send Error.UnexpectedExit {\"elapsed_minutes\":1.6}"},
        {false, 11 * kMinute, false, nullptr},
        {true, 11 * kMinute, false, "send Error.UnexpectedExit {\"elapsed_minutes\":11}"},
        {false, 10 * kMinute, true, nullptr},
        {false, 10 * kMinute + 1, false, nullptr},
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.ago) + (c.storedActive ? " active" : " inactive"));
        events.clear();
        heard.clear();
        storeEarlierRun(c.storedActive, earlier, c.ago);
        testing_support::LogCapture log;
        Session session;
        session.addListener(recordingListener());
        session.startTracking(600);
        const int64_t expected = c.restored ? earlier : kBase;
        EXPECT_EQ(session.sessionId(), expected);
        EXPECT_EQ(heard, std::vector<int64_t>{expected});
        EXPECT_EQ(session.wasUnexpectedExit(), c.storedActive);
        EXPECT_EQ(events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        EXPECT_EQ(log.at("trace").at(0).text, std::string(c.restored ? "Restored" : "Started") +
                                                  " session: " + std::to_string(expected));
        if (c.storedActive) {
            EXPECT_EQ(log.at("warning").at(0).text, "Last session was not correctly shut down!");
            EXPECT_EQ(log.at("warning").at(0).sender, "session");
        }
        Record record = stored();
        EXPECT_EQ(*record.find("active"), Value(true));
        EXPECT_EQ(*record.find("id"), Value(double(expected)));
        // A restored session keeps its old id but gets the present time as its last watch.
        EXPECT_EQ(*record.find("lastWatch"), Value(double(kBase)));
        session.resetUnexpectedExit();
        EXPECT_FALSE(session.wasUnexpectedExit());
    }
}

TEST_F(SessionTest, WatchesEveryThirtySecondsWhileActive) {
    Session session;
    session.startTracking(600);
    // Starting has already written the record, so later writes are counted from here.
    const int writes = records.writes;
    host.tick(29999);
    EXPECT_EQ(records.writes, writes);
    host.tick(1);
    EXPECT_EQ(records.writes, writes + 1);
    EXPECT_EQ(session.lastWatch(), kBase + 30000);
    host.tick(30000);
    EXPECT_EQ(session.lastWatch(), kBase + 60000);
    EXPECT_EQ(session.sessionId(), kBase);
}

TEST_F(SessionTest, InactiveTwentyMinutesThenReactivatedStartsANewSession) {
    testing_support::LogCapture log;
    Session session;
    session.addListener(recordingListener());
    session.startTracking(600);
    // Deactivation writes the record at once, which marks an orderly stop should the application
    // end while inactive.
    Application::Instance().setState(ApplicationState::Inactive);
    EXPECT_FALSE(session.isActive());
    EXPECT_EQ(*stored().find("active"), Value(false));
    const int writes = records.writes;
    host.tick(20 * kMinute);
    EXPECT_EQ(records.writes, writes) << "the watch stops while inactive";
    // Twenty minutes exceed the 10-minute period, so the new id is the present time: 1700000000000
    // + 1200000 = 1700001200000.
    Application::Instance().setState(ApplicationState::Active);
    EXPECT_EQ(session.sessionId(), kBase + 20 * kMinute);
    EXPECT_EQ(heard, (std::vector<int64_t>{kBase, kBase + 20 * kMinute}));
    EXPECT_EQ(*stored().find("active"), Value(true));
    std::vector<std::string> traces;
    for (const auto& line : log.at("trace"))
        traces.push_back(line.text);
    EXPECT_EQ(traces, (std::vector<std::string>{
                          "Started session: 1700000000000", "Application deactivated",
                          "Application reactivated", "Started session: 1700001200000"}));
    // The 30-second watch must have started again, counted from the reactivation.
    host.tick(30000);
    EXPECT_EQ(session.lastWatch(), kBase + 20 * kMinute + 30000);
}

TEST_F(SessionTest, ShortAbsenceKeepsTheSession) {
    Session session;
    session.startTracking(600);
    Application::Instance().setState(ApplicationState::Inactive);
    host.tick(9 * kMinute);
    Application::Instance().setState(ApplicationState::Active);
    EXPECT_EQ(session.sessionId(), kBase);
    // Reactivation itself moves the last watch, without waiting for the next 30-second step.
    EXPECT_EQ(session.lastWatch(), kBase + 9 * kMinute);
}

TEST_F(SessionTest, LateListenerIsCalledOnceAtTheNextDrain) {
    Session session;
    session.startTracking(600);
    Session::Listener listener = recordingListener();
    // The session has already started, so the listener is owed one later call. Adding it twice
    // must not double that call or the later notifications.
    session.addListener(listener);
    session.addListener(listener);
    EXPECT_TRUE(heard.empty());
    host.advance(1000);
    // The id changes while the owed call is still waiting. That call then reports the id current
    // at the drain, so kBase + 1000 is heard twice and kBase not at all.
    session.resetSession();
    EXPECT_EQ(heard, std::vector<int64_t>{kBase + 1000});
    Async::Instance().process();
    EXPECT_EQ(heard, (std::vector<int64_t>{kBase + 1000, kBase + 1000}));
    Async::Instance().process();
    EXPECT_EQ(heard.size(), 2u);
    // One removal is enough although the listener was added twice.
    session.removeListener(listener);
    session.resetSession();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(SessionTest, AnUnreadableRecordStartsANewSession) {
    // The text is not valid JSON; the start must treat it like a first run instead of failing.
    records.records["gemvale/session@/"] = {{"session", "{broken"}};
    Session session;
    session.startTracking(600);
    EXPECT_EQ(session.sessionId(), kBase);
    EXPECT_FALSE(session.wasUnexpectedExit());
}

}  // namespace
}  // namespace kestrel
