/*
 * Runs the version queries, alone and through VersionChecker, against the fixture's HTTP server
 * under a fixed wall clock, so request paths are known in advance. A test serves or fails a path,
 * starts a check and lets settle run frames until its promise ends, then compares the response
 * with the requests and the "updater" log lines. VersionChecker is one shared instance, which the
 * fixture resets before and after each test; a test that uses it calls initialize before the first
 * check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BuildID.h"
#include "config/DeveloperData.h"
#include "error/Error.h"
#include "lifecycle/Application.h"
#include "net/HttpTestSupport.h"
#include "platform/WallClock.h"
#include "updater/GDVersionQuery.h"
#include "updater/OldVersionQuery.h"
#include "updater/VersionChecker.h"
#include "updater/VersionQuery.h"

namespace kestrel {
namespace {

// The last three digits are milliseconds, which the time stamp drops: 1781445387250 becomes
// "ts=1781445387" in the two paths below.
constexpr int64_t kEpochMs = 1781445387250;
constexpr const char* kIdPath = "/install/dist/build.id?ts=1781445387";
constexpr const char* kListPath = "/install/versions.json?ts=1781445387";
constexpr const char* kSheetKey = "test_test_test_test_test_test_test_test_test";
// Unlike the other two paths this one carries no time stamp. It repeats kSheetKey and the sheet
// name "android" literally, so a change to either must be made here too.
constexpr const char* kSheetPath =
    "/spreadsheets/d/test_test_test_test_test_test_test_test_test/gviz/tq"
    "?tqx=out:csv&sheet=android";
// The list and sheet tests compare this build as "1.275.612": the prefix and date are dropped, and
// "0612" loses its leading zero.
const std::string kOurs = "release-r/1.275.0612-20260614-135627";

// This time stands still while frames advance the test's own time, so a retry five minutes later
// still asks for kIdPath with the same stamp.
class FixedWallClock : public platform::IWallClock {
public:
    int64_t epochMs() override { return kEpochMs; }
};

class VersionCheckTest : public http_testing::HttpTest {
protected:
    // The previous clock is kept because wall_ is a member: the destructor must put the old one
    // back before wall_ is destroyed, or the installed pointer would dangle.
    VersionCheckTest() {
        previousClock_ = platform::WallClock::install(&wall_);
        VersionChecker::Instance().resetForTesting();
    }
    ~VersionCheckTest() override {
        VersionChecker::Instance().resetForTesting();
        platform::WallClock::install(previousClock_);
    }

    // Built on demand because the server's address is known only at run time. With this type the
    // checker requests kIdPath.
    Value idConfig() const {
        return Record{{"type", "version-id"},
                      {"url", server->base() + "/install/dist/build.id"},
                      {"install", "https://game.example.test/install/install-ios.html"}};
    }
    // Runs frames until the promise settles; its response, or null when it was rejected.
    std::shared_ptr<VersionResponse> settle(const PromisePtr& promise) {
        auto outcome = watch(promise);
        runUntil([&] { return outcome->settled; });
        // A later success does not clear these two, so they describe the last rejection and are to
        // be read right after the settle that returned null. The text serves assertion messages,
        // the value typed inspection.
        if (!outcome->success) {
            lastError = messageOf(outcome->value);
            lastReason = outcome->value;
        }
        return outcome->success ? VersionResponse::From(outcome->value) : nullptr;
    }
    // Filtering by sender keeps other log output from upsetting exact comparisons. A line reads as
    // level, space, text, as in "info Version check completed current".
    std::vector<std::string> updaterLines() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (line.sender == "updater")
                out.push_back(line.level + " " + line.text);
        return out;
    }

    std::string lastError;
    Value lastReason;

private:
    FixedWallClock wall_;
    platform::IWallClock* previousClock_ = nullptr;
};

TEST_F(VersionCheckTest, VersionFileIsFetchedWithTheTimeStamp) {
    // The served text ends in a newline but the version is expected without it, so the query has
    // to trim the reply. Equal ids give "current".
    server->serve(kIdPath, kOurs + "\n");
    auto response = settle(
        OldVersionQuery(server->base() + "/install/dist/build.id", kOurs).queryVersionState());
    ASSERT_TRUE(response) << lastError;
    EXPECT_EQ(response->state().id(), std::string("current"));
    EXPECT_EQ(*response->theirVersion(), kOurs);
    EXPECT_EQ(server->requests(), std::vector<std::string>{kIdPath});
}

TEST_F(VersionCheckTest, LongTermSupportBuildIsGoodWithoutARequest) {
    // Nothing is served here: the "release-lts" id alone settles the check, and the response names
    // our own version as theirs too.
    const std::string lts = "release-lts/1.200.0001-20250101-000000";
    auto response =
        settle(OldVersionQuery(server->base() + "/install/dist/build.id", lts).queryVersionState());
    ASSERT_TRUE(response) << lastError;
    EXPECT_EQ(response->state().id(), std::string("good"));
    EXPECT_EQ(response->ourVersion(), lts);
    EXPECT_EQ(*response->theirVersion(), lts);
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(VersionCheckTest, VersionListAndSheetAreFetchedAndJudged) {
    // Our 1.275.612 is listed under "stale", and that decides the state; merely differing from the
    // current 1.276.001 is not what is tested.
    server->serve(kListPath, R"({"current":"1.276.001","stale":["1.275.612"]})");
    auto list =
        settle(VersionQuery(server->base() + "/install/versions.json", kOurs).queryVersionState());
    ASSERT_TRUE(list) << lastError;
    EXPECT_EQ(list->ourVersion(), "1.275.612");
    EXPECT_EQ(list->state().id(), std::string("stale"));

    // Our version stands in the "Known Good" row, so it is good although "Last Good Version" is
    // the higher 1.276.0. A sheet response carries no version of theirs, hence the check for an
    // empty value.
    server->serve(kSheetPath, "\"Last Good Version\",\"1.276.0\"\n\"Known Good\",\"1.275.612\"\n");
    auto sheet =
        settle(GDVersionQuery(server->base(), kSheetKey, "android", kOurs).queryVersionState());
    ASSERT_TRUE(sheet) << lastError;
    EXPECT_EQ(sheet->state().id(), std::string("good"));
    EXPECT_FALSE(sheet->theirVersion().has_value());
}

TEST_F(VersionCheckTest, UnreadableRepliesRejectTheCheck) {
    server->serve(kListPath, "<html>moved</html>");
    EXPECT_FALSE(
        settle(VersionQuery(server->base() + "/install/versions.json", kOurs).queryVersionState()));
    // Only the first request for the sheet is failed, which is enough as the query runs once. The
    // HTTP status must survive in the rejection value so that callers can tell a 404 from other
    // errors.
    server->failFirst(kSheetPath, 1, 404);
    EXPECT_FALSE(
        settle(GDVersionQuery(server->base(), kSheetKey, "android", kOurs).queryVersionState()));
    const auto* error = lastReason.errorAs<KestrelError>();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(HttpLoadData::StatusOf(*error), 404);
    // The https rule is tested only where DeveloperBuild is false. The refusal arrives as a
    // rejected promise, not as an exception from queryVersionState.
    if (!DeveloperData::DeveloperBuild) {
        EXPECT_FALSE(settle(
            OldVersionQuery("http://version.example.test/build.id", kOurs).queryVersionState()));
        EXPECT_EQ(lastError,
                  "version data is read over https only, not at "
                  "http://version.example.test/build.id");
    }
}

TEST_F(VersionCheckTest, ForcedChecksStartOnlyOnceSomeCheckSettled) {
    // The checker compares the running build's own id, not kOurs, so serving BuildID::ID makes
    // each check come out "current".
    server->serve(kIdPath, std::string(BuildID::ID) + "\n");
    VersionChecker& checker = VersionChecker::Instance();
    checker.initialize(idConfig(), false);
    std::vector<std::string> heard;
    VersionChecker::OnUpdate(
        [&](const std::shared_ptr<VersionResponse>& r) { heard.push_back(r->state().id()); });

    const PromisePtr first = checker.checkVersion(false);
    EXPECT_EQ(checker.checkVersion(false), first);
    // Nothing has settled yet, so forcing gives the running check.
    EXPECT_EQ(VersionChecker::PerformCheck(true), first);
    ASSERT_TRUE(settle(first)) << lastError;
    EXPECT_TRUE(checker.completed());
    EXPECT_EQ(checker.checkVersion(false), first);

    // One check has settled by now, so each forced call starts a query of its own, even while
    // another is running.
    const PromisePtr second = checker.checkVersion(true);
    EXPECT_NE(second, first);
    // Forced while the second runs: a third query.
    const PromisePtr third = checker.checkVersion(true);
    EXPECT_NE(third, second);
    // An unforced call returns the promise of the latest check started, here the third, although
    // the second is still pending.
    EXPECT_EQ(checker.checkVersion(false), third);
    ASSERT_TRUE(settle(second)) << lastError;
    ASSERT_TRUE(settle(third)) << lastError;

    // Seven calls above led to three requests: the first, second and third checks. The listener
    // hears each of them, including the overlapped second.
    EXPECT_EQ(server->requestCount(kIdPath), 3u);
    EXPECT_EQ(heard, (std::vector<std::string>{"current", "current", "current"}));
    const std::string completed = std::string("info Version check completed current\n\tOur: ") +
                                  BuildID::ID + "\n\tTheir: " + BuildID::ID;
    EXPECT_EQ(updaterLines(), (std::vector<std::string>{completed, completed, completed}));
    // Zero means that no retry is waiting; a failed check would leave another value here.
    EXPECT_EQ(checker.checkID(), 0u);
}

TEST_F(VersionCheckTest, OverlappingFailuresLeaveOneRetry) {
    server->serve(kIdPath, std::string(BuildID::ID));
    // The first three requests answer 500 and the fourth gets the served id, so the three checks
    // below fail and the retry succeeds.
    server->failFirst(kIdPath, 3, 500);
    VersionChecker& checker = VersionChecker::Instance();
    checker.initialize(idConfig(), false);
    int heard = 0;
    VersionChecker::OnUpdate([&](const std::shared_ptr<VersionResponse>&) { ++heard; });

    // A failure counts as settled, so the forced call after it starts a new query instead of
    // returning the failed promise.
    EXPECT_FALSE(settle(checker.checkVersion(false)));
    EXPECT_NE(checker.checkID(), 0u);
    const PromisePtr second = checker.checkVersion(true);
    // A new check cancels the pending retry.
    EXPECT_EQ(checker.checkID(), 0u);
    const PromisePtr third = checker.checkVersion(true);
    EXPECT_FALSE(settle(second));
    EXPECT_FALSE(settle(third));
    EXPECT_NE(checker.checkID(), 0u);
    EXPECT_EQ(server->requestCount(kIdPath), 3u);

    // Five minutes later exactly one retry runs, forced, and succeeds.
    runUntil([&] {
        // The request count rises before the reply is handled, so the wait also asks for a new,
        // fulfilled promise and for the listener's call.
        return server->requestCount(kIdPath) == 4 && checker.promise() != third &&
               checker.promise()->status() == Promise::StatusFulfilled && heard == 1;
    });
    // Runs well past further retry times: had both overlapping failures left a timer, a fifth
    // request would show up here.
    frame(3 * VersionChecker::RetryDelayMs);
    frame(0);
    EXPECT_EQ(server->requestCount(kIdPath), 4u);
    // Three requests start at time 0 and the retry exactly one delay later.
    EXPECT_EQ(client.starts, (std::vector<int64_t>{0, 0, 0, VersionChecker::RetryDelayMs}));
    EXPECT_EQ(checker.checkID(), 0u);
    EXPECT_EQ(heard, 1);

    const std::vector<std::string> lines = updaterLines();
    // Stops the test on a wrong count, as lines[3] is read below.
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].rfind("info Version check error, retrying in 5 minutes:\n", 0), 0u)
            << lines[i];
    EXPECT_EQ(lines[3].rfind("info Version check completed current", 0), 0u) << lines[3];
}

TEST_F(VersionCheckTest, ActivationChecksAgainOnApplicationTargets) {
    server->serve(kIdPath, std::string(BuildID::ID));
    VersionChecker& checker = VersionChecker::Instance();
    // With false as second argument an activation starts no check, so there is no promise yet. The
    // state then goes back to Inactive so that the next Active is a real change.
    checker.initialize(idConfig(), false);
    Application::Instance().setState(ApplicationState::Active);
    EXPECT_EQ(checker.promise(), nullptr);
    Application::Instance().setState(ApplicationState::Inactive);

    checker.initialize(idConfig(), true);
    Application::Instance().setState(ApplicationState::Active);
    ASSERT_NE(checker.promise(), nullptr);
    ASSERT_TRUE(settle(checker.promise())) << lastError;
    const PromisePtr first = checker.promise();
    // The first check has settled, so this second activation must start a new one rather than hand
    // back the old promise. Two requests in total show that the activation under false made none.
    Application::Instance().setState(ApplicationState::Inactive);
    Application::Instance().setState(ApplicationState::Active);
    EXPECT_NE(checker.promise(), first);
    ASSERT_TRUE(settle(checker.promise())) << lastError;
    EXPECT_EQ(server->requestCount(kIdPath), 2u);
}

}  // namespace
}  // namespace kestrel
