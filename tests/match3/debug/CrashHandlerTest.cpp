/*
 * Tests the crash handler from the log line or direct report that starts it to the game's restart.
 * A report is stored as pending, sent to a debug service together with what else is pending, and
 * removed when the service accepts it. The fixture replaces the record store, analytics, debug
 * host and log buffer with recording versions and runs a fake game server. An error line also ends
 * the game through a restart, whereas a direct report does not. The storage class is tested on its
 * own at the end.
 */
#include "match3/debug/CrashHandler.h"

#include <gtest/gtest.h>

#include <memory>

#include "DebugTestSupport.h"
#include "analytics/Analytics.h"
#include "config/DeveloperData.h"
#include "match3/debug/CrashHandlerStorage.h"
#include "match3/debug/DebugServer.h"
#include "net/HttpTestSupport.h"
#include "support/MemoryRecords.h"
#include "support/RecordingAnalytics.h"

namespace match3 {
namespace {

using debugtest::ArgsOf;
using debugtest::Calls;
using kestrel::Record;
using kestrel::Value;
using testing_support::FakeGameServer;
using Lines = std::vector<std::string>;

// Hashes and short ids: tests/tools/crash_report_golden.py.
constexpr const char* BoomHash = "6133fbfeb58b8eb016a8799e1c5340fd3e47fc09";

class CrashHandlerTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        // The process-wide flags keep the store they were made on, so they are made before the
        // test's records come and go.
        kestrel::DeveloperData::Instance();
        // The store in place before is kept so that TearDown can put it back; records dies with
        // the fixture and must not stay installed.
        previousRecords_ = kestrel::platform::LocalRecords::install(&records);
        kestrel::Analytics::Install(analytics);
        DebugHost::Install(debugHost);
        kestrel::Log.setLogBuffer(&logBuffer);
        // Reset before installing, because the handler is one object for the process and an
        // earlier test may have used up its single crash report.
        CrashHandler::Instance().resetForTesting();
        CrashHandler::Instance().install();
        HttpTest::SetUp();
        // The fake server starts only where there is an HTTP transport (not in the web build).
        if (IsSkipped())
            return;
        server_ = std::make_unique<FakeGameServer>();
        // The service reads refuse when a request arrives, so a test can switch to failures after
        // the server has started.
        debugtest::ServeDebug(*server_, refuse);
        DebugServer::Instance().configure(server_->url("/api/debug"));
    }
    // Undoes the installs of SetUp, and does so even for a skipped test, since the replacements
    // were installed before the skip is known.
    void TearDown() override {
        CrashHandler::Instance().resetForTesting();
        DebugServer::Instance().configure("");
        kestrel::Log.setLogBuffer(nullptr);
        DebugHost::Install(nullptr);
        kestrel::Analytics::Install(nullptr);
        kestrel::platform::LocalRecords::install(previousRecords_);
    }
    FakeGameServer& game() { return *server_; }
    // Stops the server and lets the transfers it left end here, not in a later test.
    void stopServer() {
        server_.reset();
        // Dropping the server makes open transfers fail; frames are run until the client has none
        // left, and one more lets their callbacks finish.
        runUntil([&] { return client.active() == 0; });
        frame(0);
    }

    // The stored pending list as its JSON text; "" when the key is absent.
    std::string pendingText() {
        // The record's key is the store's name and its path joined by "@"; the pending list is one
        // entry in it, beside any others.
        for (const auto& [key, text] : records.records["gemvale/errors@/"])
            if (key == "pending")
                return text;
        return "";
    }
    // The "error" texts the service received.
    Lines errorTexts() {
        Lines out;
        for (const Record& call : Calls(game())) {
            const Value* error = ArgsOf(call).find("error");
            out.push_back(error && error->isString() ? error->asString() : "<none>");
        }
        return out;
    }
    // Limited to the handler's own sender, as the error lines a test logs are captured in the same
    // list.
    Lines infoLines() {
        Lines out;
        for (const auto& line : log.lines)
            if (line.sender == "crashhandler")
                out.push_back(line.level + " " + line.text);
        return out;
    }

    kestrel::testsupport::MemoryRecords records;
    std::shared_ptr<testing_support::RecordingAnalytics> analytics =
        std::make_shared<testing_support::RecordingAnalytics>();
    std::shared_ptr<debugtest::CountingHost> debugHost =
        std::make_shared<debugtest::CountingHost>();
    debugtest::TextLogBuffer logBuffer;
    std::atomic<bool> refuse{false};
    testing_support::LogCapture log;

private:
    kestrel::platform::LocalRecords* previousRecords_ = nullptr;
    std::unique_ptr<FakeGameServer> server_;
};

TEST_F(CrashHandlerTest, TheFirstErrorLineIsReportedOnceAndTheGameRestartsOnce) {
    if (IsSkipped())
        return;
    // The buffer's text is what must arrive with the report as its log.
    logBuffer.text = "line 1\nline 2";
    kestrel::Log.error("app", "Uncaught error: $(error)", Record{{"error", "boom"}});
    // The second line comes when the handler has already stopped reporting, so it neither joins
    // the report nor causes another restart.
    kestrel::Log.critical("app", "a second error in the same frame");
    EXPECT_FALSE(CrashHandler::Instance().isReporting());
    runUntil([&] { return debugHost->restarts > 0; });
    // One more frame after the restart gives a second one the chance to show up before the count
    // is checked.
    frame(0);
    EXPECT_EQ(debugHost->restarts, 1);
    ASSERT_EQ(game().batches().size(), 1u);
    EXPECT_EQ(game().batches()[0].api, "Debug:0.0.1");
    const auto calls = Calls(game());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].find("method")->asString(), "error");
    // The report is the sender and the expanded message joined by a colon.
    EXPECT_EQ(errorTexts(), Lines{"app:Uncaught error: boom"});
    EXPECT_EQ(debugtest::DecodedLog(ArgsOf(calls[0]).find("log")), "line 1\nline 2");
    EXPECT_EQ(
        analytics->lines,
        Lines{std::string("send Error {\"short_id\":\"app:Uncaught error: boom\",\"hash\":\"") +
              BoomHash + "\"}"});
    EXPECT_EQ(infoLines(), Lines{"info Errors successfully sent to server"});
    EXPECT_EQ(pendingText(), "");
    EXPECT_EQ(CrashHandler::reports(), Lines{"app:Uncaught error: boom"});
}

// A service that does not answer in time does not hold the restart back; the report stays.
TEST_F(CrashHandlerTest, TheRestartWaitsAtMostFiveSecondsForTheReport) {
    if (IsSkipped())
        return;
    // The request is accepted but gets no answer, so only the time limit can bring the restart.
    game().http.stall("/api/debug");
    kestrel::Log.error("lua", "broken");
    runUntil([&] { return client.active() > 0; });
    // One millisecond short of the limit; the next frame completes 4999 + 1 = 5000 and restarts.
    frame(4999);
    EXPECT_EQ(debugHost->restarts, 0);
    frame(1);
    EXPECT_EQ(debugHost->restarts, 1);
    EXPECT_EQ(pendingText(), "[\"lua:broken\"]");
    // The unanswered transfer now fails, and that must not remove the report either: it is for the
    // next start to send.
    stopServer();
    EXPECT_EQ(pendingText(), "[\"lua:broken\"]");
}

TEST_F(CrashHandlerTest, SixUnsentReportsLeaveTheFiveNewestInOrder) {
    if (IsSkipped())
        return;
    refuse = true;
    for (int i = 1; i <= 6; ++i) {
        auto o = watch(CrashHandler::reportError("direct report " + std::to_string(i)));
        runUntil([&] { return o->settled; });
        // The promise succeeds although the service refused, so a caller does not have to handle a
        // failed send.
        EXPECT_TRUE(o->success);
    }
    // After the fifth report the list holds 1 to 5; storing the sixth pushes out the first,
    // leaving 2 to 6.
    EXPECT_EQ(pendingText(),
              "[\"direct report 2\",\"direct report 3\",\"direct report 4\",\"direct report "
              "5\",\"direct report 6\"]");
    // The last send carried the five, and each failure was only logged.
    EXPECT_EQ(errorTexts().back(),
              "direct report 2\n\ndirect report 3\n\ndirect report 4\n\ndirect report 5\n\ndirect "
              "report 6");
    EXPECT_EQ(infoLines().size(), 6u);
    EXPECT_EQ(infoLines().back(), "info Can't send error: {\"code\":\"down\"}");
    // Analytics gets the newest report alone, not the joined text.
    EXPECT_EQ(analytics->lines.back(),
              "send Error {\"short_id\":\"direct report 6\",\"hash\":"
              "\"fb43552917ae5c5cc31f9497e3c3e88666b6152f\"}");
    // Direct reports end nothing.
    EXPECT_TRUE(CrashHandler::Instance().isReporting());
    EXPECT_EQ(debugHost->restarts, 0);
}

// A report stored while a send is in flight was not part of it and stays pending.
TEST_F(CrashHandlerTest, AReportStoredDuringASendStaysPendingAfterItsSuccess) {
    if (IsSkipped())
        return;
    auto o = watch(CrashHandler::reportError("sent"));
    // Stored after the send took its copy of the list but before any answer, as no frame has run
    // in between.
    CrashHandlerStorage::Instance().putPending("filed meanwhile");
    runUntil([&] { return o->settled; });
    EXPECT_EQ(errorTexts(), Lines{"sent"});
    EXPECT_EQ(infoLines(), Lines{"info Errors successfully sent to server"});
    // Success removes the reports that were sent, not the whole list, so the one filed meanwhile
    // is kept for a later send.
    EXPECT_EQ(pendingText(), "[\"filed meanwhile\"]");
}

TEST_F(CrashHandlerTest, AStoredEmptyListSendsUnknownAndAnEmptyErrorThenClears) {
    if (IsSkipped())
        return;
    // The key is present but the list is empty, which differs from an absent key: load() still
    // sends. With no report to describe, the short id is "unknown" and there is no hash.
    records.records["gemvale/errors@/"] = {{"pending", "[]"}};
    auto o = watch(CrashHandler::Instance().load());
    runUntil([&] { return o->settled; });
    EXPECT_EQ(analytics->lines, Lines{"send Error {\"short_id\":\"unknown\"}"});
    EXPECT_EQ(errorTexts(), Lines{""});
    EXPECT_EQ(pendingText(), "");
}

// The usual start: without a stored list there is no request, no analytics event and no log line.
TEST_F(CrashHandlerTest, AStartWithNothingPendingSendsAndLogsNothing) {
    if (IsSkipped())
        return;
    auto o = watch(CrashHandler::Instance().load());
    runUntil([&] { return o->settled; });
    EXPECT_TRUE(game().batches().empty());
    EXPECT_TRUE(analytics->lines.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CrashHandlerTest, ALongReportHasAShortIdOfItsFirst64Units) {
    if (IsSkipped())
        return;
    const std::string text = "field:" + std::string("0123456789") + "0123456789" + "0123456789" +
                             "0123456789" + "0123456789" + "0123456789" + "0123456789" +
                             "0123456789" + "0123456789" + "abcd";
    // 6 characters of "field:", nine times ten digits and 4 letters make 100, well past the cut.
    // The short id keeps 64 of them: "field:" and 58 digits.
    ASSERT_EQ(text.size(), 100u);
    auto o = watch(CrashHandler::reportError(text));
    runUntil([&] { return o->settled; });
    EXPECT_EQ(analytics->lines,
              Lines{"send Error {\"short_id\":\"field:"
                    "0123456789012345678901234567890123456789012345678901234567\",\"hash\":"
                    "\"c5275a01881c7893944658d5c72fe4e55b823bf2\"}"});
}

// For a game that is closing on purpose: an error logged while shutting down must not restart it,
// but a report made explicitly is still delivered.
TEST_F(CrashHandlerTest, AfterPreventReportingErrorLinesDoNothingButDirectReportsGoOut) {
    if (IsSkipped())
        return;
    CrashHandler::Instance().preventReporting();
    kestrel::Log.error("app", "closing");
    auto o = watch(CrashHandler::reportError("still sent"));
    runUntil([&] { return o->settled; });
    // Runs past the five-second limit as well, so a restart that was merely waiting for its timer
    // would be noticed.
    frame(5000);
    EXPECT_EQ(debugHost->restarts, 0);
    EXPECT_EQ(errorTexts(), Lines{"still sent"});
}

TEST_F(CrashHandlerTest, SkipErrorsLeavesErrorLinesUnreportedUntilItIsCleared) {
    if (IsSkipped())
        return;
    if (!kestrel::DeveloperData::DeveloperBuild)
        GTEST_SKIP() << "developer flags exist only in developer builds";
    // Set on the process-wide instance, so it has to be cleared again below or it would silence
    // the tests that follow.
    kestrel::DeveloperData::Instance().write("skip-errors", true);
    kestrel::Log.error("app", "skipped");
    frame(6000);
    // The skipped line has not used up the one report, which is why the next error can still be
    // sent once the flag is cleared.
    EXPECT_TRUE(CrashHandler::Instance().isReporting());
    EXPECT_TRUE(game().batches().empty());
    kestrel::DeveloperData::Instance().write("skip-errors", nullptr);
    kestrel::Log.error("app", "reported");
    runUntil([&] { return debugHost->restarts > 0; });
    EXPECT_EQ(errorTexts(), Lines{"app:reported"});
}

// Before the application installs it, a report is only kept.
TEST_F(CrashHandlerTest, AReportBeforeTheInstallIsOnlyKept) {
    // Undoes the install made by SetUp, giving the state before the application has set up the
    // handler.
    CrashHandler::Instance().resetForTesting();
    kestrel::Log.error("app", "not a crash yet");
    auto o = watch(CrashHandler::reportError("kept"));
    frame(0);
    EXPECT_TRUE(o->settled);
    // The report is in memory but not in the stored list, and the error line logged before it was
    // not taken as a report.
    EXPECT_EQ(CrashHandler::reports(), Lines{"kept"});
    EXPECT_EQ(pendingText(), "");
    EXPECT_TRUE(CrashHandler::Instance().isReporting());
}

// A run that keeps filing reports keeps only the newest in memory.
TEST_F(CrashHandlerTest, OnlyTheNewestReportsAreKept) {
    CrashHandler::Instance().resetForTesting();
    // Eight more than fit, so reports 0 to 7 are dropped and "report 8" becomes the oldest one
    // kept.
    const size_t filed = CrashHandler::MaxKeptReports + 8;
    for (size_t i = 0; i < filed; ++i)
        CrashHandler::reportError("report " + std::to_string(i));
    frame(0);
    const Lines& kept = CrashHandler::reports();
    ASSERT_EQ(kept.size(), CrashHandler::MaxKeptReports);
    EXPECT_EQ(kept.front(), "report 8");
    EXPECT_EQ(kept.back(), "report " + std::to_string(filed - 1));
}

// A value that is not a list counts as nothing pending and is logged. In a real list, entries that
// are not text are left out without a warning, so ["a",2,"b"] reads as "a" and "b".
TEST(CrashHandlerStorageTest, ADamagedRecordCountsAsNonePendingAndIsReplaced) {
    kestrel::testsupport::MemoryRecords records;
    auto* previous = kestrel::platform::LocalRecords::install(&records);
    testing_support::LogCapture log;
    // The argument true selects the stored record, false the list in memory.
    CrashHandlerStorage storage(true);
    struct Case {
        const char* stored;
        std::optional<Lines> read;
        const char* warning;
    };
    const Case cases[] = {
        {"{\"a\":1}", std::nullopt,
         "The pending error reports in gemvale/errors are damaged (type Object, not a list); none "
         "are pending"},
        {"[\"a\",2,\"b\"]", Lines{"a", "b"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        log.lines.clear();
        records.records["gemvale/errors@/"] = {{"other", "1"}, {"pending", c.stored}};
        EXPECT_EQ(storage.readPending(), c.read);
        ASSERT_EQ(log.lines.size(), c.warning ? 1u : 0u);
        if (c.warning) {
            EXPECT_EQ(log.lines[0].text, c.warning);
        }
        // Adding a report rewrites the list from what could be read: a damaged value is replaced
        // by ["c"], and the number 2 disappears from the other. The unrelated entry "other" must
        // survive the write.
        storage.putPending("c");
        EXPECT_EQ(records.records["gemvale/errors@/"],
                  (kestrel::platform::LocalRecords::Entries{
                      {"other", "1"}, {"pending", c.read ? "[\"a\",\"b\",\"c\"]" : "[\"c\"]"}}));
    }
    // Removes the pending entry itself instead of storing an empty list, because an empty list
    // would still be sent at the next start.
    storage.clearPending();
    EXPECT_EQ(records.records["gemvale/errors@/"],
              (kestrel::platform::LocalRecords::Entries{{"other", "1"}}));
    EXPECT_EQ(storage.readPending(), std::nullopt);
    // Put back before records goes out of scope, so the process is not left with a pointer to a
    // dead store.
    kestrel::platform::LocalRecords::install(previous);
}

// Inside a page the list lives in memory only.
TEST(CrashHandlerStorageTest, APageKeepsTheListInMemory) {
    kestrel::testsupport::MemoryRecords records;
    auto* previous = kestrel::platform::LocalRecords::install(&records);
    CrashHandlerStorage storage(false);
    for (int i = 1; i <= 6; ++i)
        storage.putPending(std::to_string(i));
    // The limit of five applies here too: storing 6 drops "1".
    EXPECT_EQ(storage.readPending(), (Lines{"2", "3", "4", "5", "6"}));
    // Nothing may reach the record store, neither on adding nor on reading.
    EXPECT_EQ(records.writes, 0);
    storage.clearPending();
    EXPECT_EQ(storage.readPending(), std::nullopt);
    kestrel::platform::LocalRecords::install(previous);
}

}  // namespace
}  // namespace match3
