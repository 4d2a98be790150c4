/*
 * Runs two sessions over one in-memory record store, as two running copies of the game that share
 * local storage. A capture writes a fresh id to the shared record, and a check every ten seconds
 * compares the record with the session's own id, ending in a conflict callback, an analytics line,
 * a warning or nothing. Time moves only through run(), so each test places its captures around the
 * moments when checks are due. The store, the host target, the analytics sink and the
 * once-per-process report mark are global, so the fixture sets them up and puts them back.
 */
#include "match3/service/user/LocalSession.h"

#include <gtest/gtest.h>

#include <regex>

#include "analytics/Analytics.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "promise/PromiseTestFixture.h"
#include "support/MemoryRecords.h"
#include "support/RecordingAnalytics.h"

namespace match3 {
namespace {

using kestrel::platform::LocalRecords;

constexpr const char* kRecord = "gemvale/session-capture@/";
const std::string kMismatch = "send Debug.OutOfSync {\"type\":\"local\",\"reason\":\"mismatch\"}";
const std::string kEmpty = "send Debug.OutOfSync {\"type\":\"local\",\"reason\":\"empty\"}";

class LocalSessionTest : public promise_testing::PromiseTest {
protected:
    // previous_ is declared last, so records is already built when its address is installed here.
    LocalSessionTest() : previous_(LocalRecords::install(&records)) {
        HostSession::Instance().target = &HostTarget::Web;
        kestrel::Analytics::Install(analytics);
        // The out-of-sync report goes out once per process, so without this reset only the first
        // test to trigger it would see a line.
        LocalSession::ResetSentForTesting();
    }
    ~LocalSessionTest() override {
        LocalSession::ResetSentForTesting();
        kestrel::Analytics::Install(nullptr);
        HostSession::Instance().target = nullptr;
        LocalRecords::install(previous_);
    }

    // Runs the frames of that many milliseconds, a second at a time.
    void run(int64_t ms) {
        // The last step takes the remainder: 5100 ms becomes five frames of 1000 and one of 100.
        for (; ms > 0; ms -= 1000)
            frame(ms < 1000 ? ms : 1000);
    }

    kestrel::testsupport::MemoryRecords records;
    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    int firstConflicts = 0;
    int secondConflicts = 0;
    LocalSession first{[this] { ++firstConflicts; }};
    LocalSession second{[this] { ++secondConflicts; }};

private:
    LocalRecords* previous_;
};

TEST_F(LocalSessionTest, CaptureWritesANewRandomId) {
    first.captureSession();
    ASSERT_TRUE(first.sessionId());
    const std::string id = *first.sessionId();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    // The id is stored as JSON text, so the entry's value carries its own quotes.
    EXPECT_EQ(records.records[kRecord], (LocalRecords::Entries{{"id", "\"" + id + "\""}}));
    EXPECT_EQ(first.checkSession(), LocalSession::STATUS_OK);
    first.captureSession();
    EXPECT_NE(*first.sessionId(), id);
}

TEST_F(LocalSessionTest, ASecondCaptureMakesTheFirstReportAConflictAtItsNextCheck) {
    first.captureSession();
    run(5000);
    second.captureSession();
    // 5000 + 4900 leaves the clock at 9.9 s, just short of the check; the next 200 ms carry it to
    // 10.1 s.
    run(4900);  // the first check is due at 10 s
    EXPECT_EQ(firstConflicts, 0);
    run(200);
    EXPECT_EQ(firstConflicts, 1);
    EXPECT_EQ(analytics->lines, std::vector<std::string>{kMismatch});
    run(60000);  // the checks stopped; the second copy keeps its capture
    EXPECT_EQ(firstConflicts, 1);
    EXPECT_EQ(secondConflicts, 0);
    EXPECT_EQ(first.checkSession(), LocalSession::STATUS_INVALIDATED);
    EXPECT_EQ(analytics->lines.size(), 1u);  // once per process
    EXPECT_TRUE(first.sessionId());
}

// An entry with no fields and one with an empty id both count as emptied, which is no conflict.
// The check at 20 s then finds the second session's id and does report one, but the analytics keep
// only the "empty" line, as one report per process is already out.
TEST_F(LocalSessionTest, AnEmptiedRecordIsRememberedAsLostAndTheChecksGoOn) {
    first.captureSession();
    records.records[kRecord] = {};
    run(10000);
    EXPECT_TRUE(first.was_lost());
    EXPECT_EQ(first.checkSession(), LocalSession::STATUS_EMPTIED);
    records.records[kRecord] = {{"id", "\"\""}};
    EXPECT_EQ(first.checkSession(), LocalSession::STATUS_EMPTIED);
    EXPECT_EQ(firstConflicts, 0);
    second.captureSession();
    run(10000);
    EXPECT_EQ(firstConflicts, 1);
    EXPECT_EQ(analytics->lines, std::vector<std::string>{kEmpty});
}

TEST_F(LocalSessionTest, AfterReleaseNothingIsReported) {
    first.captureSession();
    first.releaseCapture();
    second.captureSession();
    // The record now holds the second session's id, yet a released session has nothing to compare
    // and answers OK.
    EXPECT_EQ(first.checkSession(), LocalSession::STATUS_OK);
    run(30000);
    EXPECT_EQ(firstConflicts, 0);
    EXPECT_TRUE(analytics->lines.empty());
}

TEST_F(LocalSessionTest, ARecaptureRunsOneChainOfChecks) {
    first.captureSession();
    run(5000);
    first.captureSession();
    second.captureSession();
    run(5100);  // the first capture's check would be due now: it stops
    EXPECT_EQ(firstConflicts, 0);
    // The second capture at 5 s moves the check to 15 s. The clock goes from 10.1 to 15.1 s here,
    // so exactly one conflict is due.
    run(5000);
    EXPECT_EQ(firstConflicts, 1);
}

TEST_F(LocalSessionTest, TheApplicationsNeverCapture) {
    for (const HostTarget* target :
         {&HostTarget::AndroidApp, &HostTarget::IOSApp, &HostTarget::DesktopApp}) {
        HostSession::Instance().target = target;
        first.captureSession();
        EXPECT_FALSE(first.sessionId());
        EXPECT_EQ(first.checkSession(), LocalSession::STATUS_OK);
    }
    EXPECT_EQ(records.writes, 0);
}

class FailingRecords : public LocalRecords {
public:
    Entries read(std::string_view, std::string_view) override {
        throw kestrel::Error("local record: unreadable");
    }
    void write(std::string_view, std::string_view, const Entries&) override {
        throw kestrel::Error("local record: disk full");
    }
};

TEST_F(LocalSessionTest, AStoreThatFailsIsLoggedAndNeverReportsAConflict) {
    first.captureSession();
    FailingRecords failing;
    LocalRecords::install(&failing);
    second.captureSession();
    EXPECT_FALSE(second.sessionId());
    // Twenty seconds cover the checks at 10 s and 20 s. Each one fails and logs its own warning,
    // so a failed check must not end the chain.
    run(20000);
    // The failing store lives in this test body, so the fixture's store goes back in before it is
    // destroyed.
    LocalRecords::install(&records);
    EXPECT_EQ(firstConflicts, 0);
    std::vector<std::string> warnings;
    for (const auto& line : log.at("warning"))
        warnings.push_back(line.text);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Failed to capture the local session: local record: disk full",
                            "Local session check failed: local record: unreadable",
                            "Local session check failed: local record: unreadable"}));
    EXPECT_TRUE(uncaught().empty());
}

}  // namespace
}  // namespace match3
