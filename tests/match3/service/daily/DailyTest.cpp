// The daily challenge of one account against the fake daily service, on the fake clock: the
// attempt ids, the submit and finish queues with their ladders, replacements and final
// refusals, the leaderboard ladder, replays and the account's end.

#include "match3/service/daily/Daily.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../user/FakeUserModel.h"
#include "data/JsonText.h"
#include "error/KestrelError.h"
#include "match3/game/lua/LuaMatchValues.h"
#include "match3/replay/GameReplay.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/daily/DailyService.h"
#include "match3/service/user/UserState.h"
#include "match3/service/utils/RetryWithNetwork.h"
#include "net/HttpTestSupport.h"
#include "platform/NetworkMonitor.h"
#include "platform/WallClock.h"
#include "platform/headless/FakeNetworkMonitor.h"
#include "server/ServerCall.h"
#include "support/FakeAuthServer.h"
#include "support/FakeDailyServer.h"

namespace match3 {
namespace {

using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;
using testing_support::FakeAuthServer;
using testing_support::FakeDailyServer;
using testing_support::ScriptedService;

// Seconds. DailyWallClock multiplies it by 1000 and SetUp hands it to the auth server as seconds,
// so client and server count from the same moment.
constexpr double kEpoch = 1800000000;
constexpr const char* kUid = "0123456789abcdef0123456789abcdef01234567";
constexpr const char* kKey = "fixture-private-key";
constexpr const char* kSuffix = "fixture suffix 18!";
// From tests/tools/daily_golden.py.
constexpr const char* kReplay = "eJxjYGBgAAAABAAB";
// The id of challenge "daily-1" with kReplay, score 1234, kUid and kSuffix. The fixture's
// submit(1234) sends just these values, so a change to one of the constants invalidates the id
// here and in the table below.
constexpr const char* kPlainAttempt = "04e3e1ef8924fa26895af22ace45a0779ea1e89d";
// Its text decodes, but the content lacks the magic tag, so loading it must end in the replay
// error and not in a decoding one.
constexpr const char* kWrongTagReplay =
    "eJxjYGCQY2Bg4GJgApKMQJKRA8hgYWBmBFJsQD6Lj2uYDwMzA0txamoKUAVzSWI6AwMAPCEEZg==";

// Records compare by identity; their JSON text by content.
std::string Json(const Value& value) {
    return kestrel::JsonText::compact(value);
}

// Wall time derived from the host's fake clock, so it moves on only when a test runs frames.
class DailyWallClock : public kestrel::platform::IWallClock {
public:
    // Keeps a reference, so the clock has to outlive this object.
    explicit DailyWallClock(kestrel::platform::IClock& clock) : clock_(clock) {}
    // The product is 1800000000000, too large for 32 bits, hence the 64-bit cast before the
    // addition. With the fake clock at 1000 ms the result is 1800000001000.
    int64_t epochMs() override { return static_cast<int64_t>(kEpoch * 1000) + clock_.nowMs(); }

private:
    kestrel::platform::IClock& clock_;
};

// Pins the id for the inputs where an encoding could slip: a negative score, empty texts, a
// challenge name outside ASCII and the largest 32-bit score. The uid and the suffix stay the same
// in each row.
TEST(DailyServiceTest, AttemptIdsMatchTheGolden) {
    // From tests/tools/daily_golden.py.
    const struct {
        const char* challenge;
        const char* replay;
        int32_t score;
        const char* id;
    } cases[] = {
        {"daily-1", kReplay, 1234, kPlainAttempt},
        {"daily-1", kReplay, -7, "335fb304172ee6763a9b47f1ae70945e45c3f9d8"},
        {"", "", 0, "03d95f3541131c0ac05d7697bf895308e4400b52"},
        {"\xd0\xb4\xd0\xb5\xd0\xbd\xd1\x8c-2", "AAAA", 2147483647,
         "d340713cb211b23bef8e8db28ed554dd4c0855f0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DailyService::AttemptId(c.challenge, c.replay, kUid, c.score, kSuffix), c.id)
            << c.challenge << " " << c.score;
}

// Builds one logged-in account on a fake auth server and a fake daily server that share one game
// service. Tests start work through daily(), move the fake clock with frame, runUntil or pass,
// then compare send times and call arguments with what the servers and the client recorded.
class DailyTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        // The base may skip the test. googletest still calls TearDown then, which is why TearDown
        // has the same guard: without it the null previousClock_ would be installed and server_
        // used before it was made.
        if (IsSkipped())
            return;
        // install returns the clock that was there before; TearDown puts it back, since the
        // replacement would otherwise point into a destroyed fixture.
        previousClock_ = kestrel::platform::WallClock::install(&wall_);
        // The retry state is reset before the fake monitor goes in and again after the old one is
        // back, so no test starts with waits left by another.
        RetryWithNetwork::ResetForTesting();
        previousMonitor_ = kestrel::platform::NetworkMonitor::install(&monitor_);
        auth_ = std::make_unique<FakeAuthServer>();
        // The host's clock need not be at zero here, so its elapsed time is added; the division by
        // 1000.0 keeps the fraction of a second.
        auth_->setNow(kEpoch + host.clock().nowMs() / 1000.0);
        model_.auth.configure(AuthService::Settings::Fixed(auth_->url(), {}));
        // The account has to exist before issueToken makes a token for it below.
        auth_->addAccount(kUid, kKey);
        // Built on auth_ and its game service, so auth_ must exist first and must outlive it.
        server_ = std::make_unique<FakeDailyServer>(auth_->game, *auth_);
        model_.daily = DailyService(DailyService::Settings{server_->url(), kSuffix});
        user_ = UserState::FromSharedObject(
            model_, Record{{"uid", kUid}, {"pkey", kKey}, {"token", auth_->issueToken(kUid)}});
        // A failed assertion leaves SetUp early with user_ null, a state TearDown has to cope
        // with.
        ASSERT_TRUE(user_);
        // A plain pointer that owns nothing; TearDown clears it before user_ is destroyed.
        model_.current = user_.get();
    }
    void TearDown() override {
        if (IsSkipped())
            return;
        // Transfers still running could call back into objects that are about to go, so they are
        // run to their end first.
        runUntil([&] { return client.active() == 0; });
        model_.current = nullptr;
        if (user_)
            user_->dispose();
        // dispose rejects the waiting promises, and their handlers run on a frame. This one
        // delivers them while the account still exists.
        frame(0);
        user_.reset();
        server_.reset();
        kestrel::platform::NetworkMonitor::install(previousMonitor_);
        RetryWithNetwork::ResetForTesting();
        kestrel::platform::WallClock::install(previousClock_);
    }

    Daily& daily() { return user_->daily(); }
    // Varies the score and, if wanted, the replay; challenge, profile text and the notify flag are
    // fixed, so equal scores give equal attempt ids. The promise is watched from the start, so a
    // rejection is seen even when it comes at once.
    std::shared_ptr<promise_testing::Outcome> submit(int32_t score, const char* replay = kReplay) {
        return watch(daily().startSubmit("{\"n\":1}", "daily-1", score, true, replay));
    }
    // Fake times of the batches sent to the daily service, from `origin`.
    std::vector<int64_t> dailyStarts(int64_t origin) const {
        std::vector<int64_t> out;
        // urls and starts are parallel: index i is the same request in both. Other addresses, such
        // as the auth server's, are left out. Requests sent before `origin` come out negative,
        // which is why tests with a later origin look at back().
        for (size_t i = 0; i < client.urls.size(); ++i)
            if (client.urls[i] == server_->url())
                out.push_back(client.starts[i] - origin);
        return out;
    }
    // The arguments of every batch's calls to the daily service, failed batches included.
    std::vector<Record> sentArgs() const {
        std::vector<Record> out;
        // Read from the shared game service and filtered by path, since that log holds every
        // batch. Each request must have an "args" record; a missing one would be a null
        // dereference.
        for (const auto& batch : auth_->game.batches())
            if (batch.path == FakeDailyServer::Path)
                for (const Record& request : batch.requests)
                    out.push_back(*request.find("args")->asRecord());
        return out;
    }
    // Runs the fake clock on by the seconds.
    void pass(double seconds) {
        const int64_t until = host.clock().nowMs() + static_cast<int64_t>(seconds * 1000);
        // Waiting for idle transfers as well means the clock may stop somewhat later than `until`,
        // but no call is left half done when the test goes on.
        runUntil([&] { return host.clock().nowMs() >= until && client.active() == 0; }, 1000,
                 30000);
    }
    // In logged order and from the sender "daily" alone, so warnings of the network or auth code
    // do not disturb the counts.
    std::vector<std::string> warnings() const {
        std::vector<std::string> out;
        for (const auto& line : log.at("warning"))
            if (line.sender == "daily")
                out.push_back(line.text);
        return out;
    }

    DailyWallClock wall_{host.clock()};
    kestrel::platform::IWallClock* previousClock_ = nullptr;
    kestrel::platform::FakeNetworkMonitor monitor_;
    kestrel::platform::INetworkMonitor* previousMonitor_ = nullptr;
    // Members are destroyed in reverse order. The account refers to the model and the daily server
    // to the auth server, so model_ stays above user_ and auth_ above server_.
    testing::FakeUserModel model_;
    std::unique_ptr<FakeAuthServer> auth_;
    std::unique_ptr<FakeDailyServer> server_;
    std::shared_ptr<UserState> user_;
};

TEST_F(DailyTest, ASubmitCarriesEveryMemberAndItsAttemptId) {
    if (IsSkipped())
        return;
    const auto done = submit(1234);
    ASSERT_TRUE(runUntil([&] { return done->settled; }));
    EXPECT_TRUE(done->success);
    EXPECT_EQ(done->value, Value(true));
    EXPECT_EQ(auth_->game.batches().back().api, "Daily:0.0.1");
    const std::vector<ScriptedService::Call> calls = server_->calls();
    ASSERT_EQ(calls.size(), 1u);
    const Record& args = calls[0].args;
    // The token's text is made at run time, so it is mapped back to its account and not compared
    // with a constant.
    EXPECT_EQ(auth_->uidOfToken(args.find("token")->asString()), std::optional<std::string>(kUid));
    EXPECT_EQ(args.find("profile")->asString(), "{\"n\":1}");
    EXPECT_EQ(args.find("challenge_id")->asString(), "daily-1");
    EXPECT_EQ(args.find("score")->asNumber(), 1234);
    EXPECT_EQ(args.find("attempt_id")->asString(), kPlainAttempt);
    EXPECT_EQ(args.find("should_notify")->asBool(), true);
    EXPECT_EQ(args.find("replay")->asString(), kReplay);
    // Seven is the number of members checked above; an extra one sent by mistake fails here.
    EXPECT_EQ(args.size(), 7u);
    EXPECT_EQ(dailyStarts(0), std::vector<int64_t>{1000}) << "after the ladder's first second";
}

TEST_F(DailyTest, TwoSubmitsBeforeTheSlotOpensSendOnlyTheSecond) {
    if (IsSkipped())
        return;
    const auto first = submit(10);
    const auto second = submit(20);
    // Delivers settled promises without moving the clock, so the first second's wait is still
    // running and nothing has been sent.
    frame(0);
    ASSERT_TRUE(first->settled);
    EXPECT_FALSE(first->success);
    // The spelling is part of what callers receive, so the comparison is exact.
    EXPECT_EQ(first->value, Value("overriden"));
    EXPECT_FALSE(second->settled);
    ASSERT_TRUE(runUntil([&] { return second->settled; }));
    EXPECT_EQ(second->value, Value(true));
    ASSERT_EQ(server_->submits().size(), 1u);
    EXPECT_EQ(server_->submits()[0].find("score")->asNumber(), 20);
    // Sending the second record must not settle the first promise again.
    EXPECT_EQ(first->calls, 1);
}

// The older record's promise settles at once; its call still completes (the server keeps it)
// but resolves nothing, and the newer one goes out a second after it.
TEST_F(DailyTest, ASubmitReplacedInFlightGoesOutASecondAfterTheCall) {
    if (IsSkipped())
        return;
    // Holds the server's answer back, so the first record is still in flight when the second
    // replaces it.
    server_->stall("submit");
    const auto first = submit(10);
    ASSERT_TRUE(runUntil([&] { return server_->count("submit") == 1; }));
    const auto second = submit(20);
    frame(0);
    EXPECT_EQ(first->value, Value("overriden"));
    server_->release("submit");
    ASSERT_TRUE(runUntil([&] { return second->settled; }));
    EXPECT_EQ(second->value, Value(true));
    EXPECT_EQ(first->calls, 1);
    ASSERT_EQ(server_->submits().size(), 2u);
    EXPECT_EQ(server_->submits()[1].find("score")->asNumber(), 20);
    EXPECT_EQ(dailyStarts(0), (std::vector<int64_t>{1000, 2000}));
}

TEST_F(DailyTest, AFinishWhileAnEarlierWaitsGoesOutAtOnceWithTheNewer) {
    if (IsSkipped())
        return;
    const auto first = watch(daily().finish("daily-1", ValueArray{"a"}, 3, std::nullopt));
    // Less than the first second's wait, so the earlier finish has not been sent when the newer
    // one replaces it.
    frame(400);
    const auto second = watch(daily().finish("daily-1", ValueArray{"b"}, 5, std::nullopt));
    ASSERT_TRUE(runUntil([&] { return second->settled; }));
    EXPECT_EQ(first->value, Value("overriden"));
    EXPECT_TRUE(second->success);
    EXPECT_EQ(Json(second->value), R"({"top":[]})");
    const std::vector<ScriptedService::Call> calls = server_->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args.find("max_players")->asNumber(), 5);
    EXPECT_EQ(calls[0].args.find("list")->asArray()->front(), Value("b"));
    // The replacement goes out at 400 ms, without the rest of the first wait and without a wait of
    // its own.
    EXPECT_EQ(dailyStarts(0), std::vector<int64_t>{400});
}

// Nine failed batches: each wait is counted from the failure before it, the last delay
// repeats, and every attempt carries the same id; the success resets the ladder.
TEST_F(DailyTest, AFailingSubmitClimbsTheLadderWithTheSameAttemptId) {
    if (IsSkipped())
        return;
    server_->failBatches(9);
    const auto done = submit(1234);
    ASSERT_TRUE(runUntil([&] { return done->settled; }, 1000, 30000));
    EXPECT_EQ(done->value, Value(true));
    // The waits between these times are 1, 1, 3, 10, 30, 60, 120, 300, 300 and 300 seconds. For
    // example, the third failure at 5000 is followed by 10 seconds and a send at 15000. Nine
    // failures and one success make ten sends.
    EXPECT_EQ(dailyStarts(0), (std::vector<int64_t>{1000, 2000, 5000, 15000, 45000, 105000, 225000,
                                                    525000, 825000, 1125000}));
    for (const Record& args : sentArgs())
        EXPECT_EQ(args.find("attempt_id")->asString(), kPlainAttempt);
    EXPECT_EQ(warnings().size(), 9u);
    // rfind with position 0 tests the start of the text; the error that follows the prefix is left
    // open.
    EXPECT_EQ(warnings()[0].rfind("Update failed: ", 0), 0u) << warnings()[0];
    const int64_t before = host.clock().nowMs();
    const auto again = submit(1300);
    ASSERT_TRUE(runUntil([&] { return again->settled; }));
    // Back to the first step: without the reset the new record would wait five minutes.
    EXPECT_EQ(dailyStarts(before).back(), 1000);
}

// A change of the device's network ends the ten seconds' wait after three failures at once.
TEST_F(DailyTest, ANetworkChangeSendsAWaitingRecordAtOnce) {
    if (IsSkipped())
        return;
    server_->failBatches(3);
    const auto done = submit(1);
    // The third failure must have arrived, not just the third send, because the ten seconds count
    // from it. The clock then stands at 5000.
    ASSERT_TRUE(runUntil([&] { return dailyStarts(0).size() == 3 && client.active() == 0; }));
    frame(2000);
    monitor_.change();
    ASSERT_TRUE(runUntil([&] { return done->settled; }));
    EXPECT_EQ(done->value, Value(true));
    // 5000 plus the 2000 run above gives 7000; without the network change the last send would be
    // at 15000.
    EXPECT_EQ(dailyStarts(0), (std::vector<int64_t>{1000, 2000, 5000, 7000}));
}

// Each update waits by the failures before it and hands its own failure to the caller.
TEST_F(DailyTest, UpdatesWaitLongerAfterEachFailure) {
    if (IsSkipped())
        return;
    server_->failBatches(3);
    const struct {
        int64_t delay;
        bool success;
    } rows[] = {{1000, false}, {1000, false}, {3000, false}, {10000, true}, {1000, true}};
    // The failure count outlives a single request: the third row waits 3 seconds because two
    // earlier requests failed, and the fifth is back at 1 second because the fourth succeeded.
    for (const auto& row : rows) {
        const int64_t before = host.clock().nowMs();
        const size_t sent = dailyStarts(0).size();
        const auto done =
            watch(daily().requestUpdate("daily-1", ValueArray{}, 3, false, std::nullopt));
        ASSERT_TRUE(runUntil([&] { return done->settled; }, 1000, 30000));
        EXPECT_EQ(done->success, row.success);
        EXPECT_EQ(Json(done->value), row.success
                                         ? R"({"top":[]})"
                                         : R"({"code":"session_error","data":"got_no_response"})");
        // One batch per request: a lost batch is not sent again by the update itself, unlike a
        // submit. The caller gets the error and has to ask anew.
        ASSERT_EQ(dailyStarts(0).size(), sent + 1);
        EXPECT_EQ(dailyStarts(before).back(), row.delay);
    }
}

TEST_F(DailyTest, PreferredFriendsKeepOnlyTheirUidsAndNoneSendsNull) {
    if (IsSkipped())
        return;
    // One entry of the four qualifies. A record without "uid", a bare text and an empty uid are
    // all dropped, without failing the request.
    const ValueArray friends{Record{{"uid", "u2"}, {"name", "B"}}, Record{{"name", "C"}},
                             Value("u3"), Record{{"uid", ""}}};
    for (const auto& given : {std::optional<ValueArray>(friends), std::optional<ValueArray>()}) {
        const auto done = watch(daily().requestUpdate("daily-1", ValueArray{}, 3, true, given));
        ASSERT_TRUE(runUntil([&] { return done->settled; }));
    }
    const std::vector<ScriptedService::Call> calls = server_->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(Json(*calls[0].args.find("prefered_friends")), R"(["u2"])");
    // The member is still sent, holding null; it is neither left out nor turned into an empty
    // list.
    EXPECT_EQ(Json(*calls[1].args.find("prefered_friends")), "null");
}

// A verdict the server gives on the record itself is final; lost batches and tokens are not.
TEST_F(DailyTest, ARecordTheServerRefusesForGoodRejectsAndIsCleared) {
    if (IsSkipped())
        return;
    // Both queues must follow the same rule, so each goes through the same steps.
    for (const char* method : {"submit", "finish"}) {
        SCOPED_TRACE(method);
        server_->refuse(method, ScriptedService::Code("challenge_closed"));
        const auto done = watch(std::string(method) == "submit"
                                    ? daily().startSubmit("{}", "daily-1", 5, false, kReplay)
                                    : daily().finish("daily-1", ValueArray{}, 3, std::nullopt));
        ASSERT_TRUE(runUntil([&] { return done->settled; }));
        EXPECT_FALSE(done->success);
        EXPECT_EQ(Json(done->value), R"({"code":"challenge_closed"})");
        // Ten minutes, twice the ladder's longest wait of five, so a record still queued would
        // have been sent again by now.
        pass(600);
        EXPECT_EQ(server_->count(method), 1u) << "never resent";
    }
    // Pending and in flight are separate states, and the refused record must have left both.
    // Otherwise it would block or follow a later one.
    EXPECT_FALSE(daily().submits().hasPending() || daily().submits().inFlight());
    EXPECT_FALSE(daily().finishes().hasPending() || daily().finishes().inFlight());
    EXPECT_EQ(warnings(),
              (std::vector<std::string>{"Update failed: {\"code\":\"challenge_closed\"}",
                                        "Finish failed: {\"code\":\"challenge_closed\"}"}));
}

// A server that refuses every token gets three calls per request, then the ladder's wait.
TEST_F(DailyTest, ARefusedTokenIsTriedThreeTimesPerRequest) {
    if (IsSkipped())
        return;
    // Six refusals use up two requests of three calls each; the seventh call, in the third
    // request, succeeds. That gives seven calls but two warnings, one per failed request.
    server_->refuseToken("submit", 6);
    const auto done = submit(1);
    ASSERT_TRUE(runUntil([&] { return done->settled; }, 1000, 30000));
    EXPECT_EQ(done->value, Value(true));
    EXPECT_EQ(server_->count("submit"), 7u);
    EXPECT_EQ(warnings(),
              (std::vector<std::string>(2, "Update failed: {\"code\":\"invalid_token\"}")));

    // Three refusals exhaust a single request. An update is not queued again, so the token error
    // reaches the caller and the count stays at three.
    server_->refuseToken("update", 3);
    const auto update =
        watch(daily().requestUpdate("daily-1", ValueArray{}, 3, true, std::nullopt));
    ASSERT_TRUE(runUntil([&] { return update->settled; }, 1000, 30000));
    EXPECT_FALSE(update->success);
    EXPECT_TRUE(kestrel::ServerCall::IsInvalidToken(update->value));
    EXPECT_EQ(server_->count("update"), 3u);
}

TEST_F(DailyTest, TheAccountsEndRejectsItsRecordsAndSendsNothingMore) {
    if (IsSkipped())
        return;
    const auto record = submit(1);
    const auto finish = watch(daily().finish("daily-1", ValueArray{}, 3, std::nullopt));
    const auto update =
        watch(daily().requestUpdate("daily-1", ValueArray{}, 3, false, std::nullopt));
    frame(0);
    // Runs while the three calls are still waiting for their first second. TearDown calls dispose
    // again on the same account, so a second call has to do no harm.
    user_->dispose();
    frame(0);
    EXPECT_EQ(record->value, Value("daily disposed"));
    EXPECT_EQ(finish->value, Value("daily disposed"));
    // The update's text differs from that of the two queues, which say "daily disposed".
    EXPECT_EQ(update->value, Value("disposed"));
    // user_ still holds the disposed account, so daily() can be called; new work is refused the
    // same way and not queued.
    const auto later = watch(daily().startSubmit("{}", "daily-1", 2, false, kReplay));
    const auto laterUpdate =
        watch(daily().requestUpdate("daily-1", ValueArray{}, 3, true, std::nullopt));
    frame(0);
    EXPECT_EQ(later->value, Value("daily disposed"));
    EXPECT_EQ(laterUpdate->value, Value("disposed"));
    // Well beyond the first wait of one second, so a timer that survived dispose would have sent
    // something by now.
    pass(10);
    EXPECT_TRUE(dailyStarts(0).empty());
}

// A client the build did not give what it needs refuses the record with the setting's name.
TEST_F(DailyTest, AClientWithoutAddressOrSuffixRefusesTheRecord) {
    if (IsSkipped())
        return;
    const struct {
        DailyService::Settings settings;
        const char* error;
    } cases[] = {
        {{"", kSuffix}, "the daily challenge service has no server address (call \"submit\")"},
        {{server_->url(), ""},
         "the daily record cannot be submitted: the build sets no attempt id suffix (setting "
         "'daily_attempt_suffix')"},
    };
    for (const auto& c : cases) {
        // Swapped in after the account was made, and it still takes effect: the account's Daily
        // uses the model's service as it is at the time of the call.
        model_.daily = DailyService(c.settings);
        const auto done = submit(1);
        ASSERT_TRUE(runUntil([&] { return done->settled; }));
        EXPECT_FALSE(done->success);
        EXPECT_EQ(promise_testing::PromiseTest::messageOf(done->value), c.error);
    }
    // A missing setting is found before anything goes out, and it ends the record instead of
    // sending it up the ladder.
    EXPECT_TRUE(dailyStarts(0).empty());
}

TEST_F(DailyTest, AReplayIsReadFromItsAnswer) {
    if (IsSkipped())
        return;
    GameReplay stored;
    stored.seed = 77;
    const struct {
        const char* name;
        Value answer;
        int32_t seed;  // -1: none; 0: refused
        const char* error;
    } cases[] = {
        {"none", Value(nullptr), -1, ""},
        {"no member", Record{{"other", 1}}, -1, ""},
        {"a replay", Record{{"replay", stored.toBase64()}}, 77, ""},
        {"another tag", Record{{"replay", kWrongTagReplay}}, 0,
         "not_valid_replay: Not a valid replay (missing REPL magic tag)"},
        {"not a text", Record{{"replay", 5}}, 0,
         "the daily replay answer's \"replay\" is a Number, not a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_->answer("get_replay", c.answer);
        const auto done = watch(daily().loadReplay("u2", "daily-1"));
        ASSERT_TRUE(runUntil([&] { return done->settled; }));
        // 0 marks the refused rows, so a replay whose seed is 0 cannot stand in this table as a
        // success.
        if (c.seed == 0) {
            ASSERT_FALSE(done->success);
            const auto* error = done->value.errorAs<kestrel::Error>();
            ASSERT_TRUE(error);
            // A KestrelError also carries a code, and toString puts it before the message, as in
            // "not_valid_replay: ...". Other errors have their message alone.
            const auto* framework = done->value.errorAs<kestrel::KestrelError>();
            EXPECT_EQ(framework ? framework->toString() : std::string(error->what()), c.error);
        } else if (c.seed < 0) {
            // An answer of null and an answer without the member both mean that there is no
            // replay, which is not an error.
            EXPECT_EQ(done->value, Value(nullptr));
        } else {
            const auto object = done->value.objectAs<GameReplayObject>();
            ASSERT_TRUE(object);
            EXPECT_EQ(object->value->seed, c.seed);
        }
    }
    const ScriptedService::Call call = server_->calls().back();
    EXPECT_EQ(call.args.find("uid")->asString(), "u2");
    EXPECT_EQ(call.args.find("challenge_id")->asString(), "daily-1");
    // Unlike a submit, reading a replay sends no token, even though an account is logged in.
    EXPECT_EQ(call.args.find("token"), nullptr);
}

}  // namespace
}  // namespace match3
