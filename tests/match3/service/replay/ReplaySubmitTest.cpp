/*
 * Follows a finished match from submit() to a fake replay host. The submitter takes a replay, the
 * engine's final state and the current account, keeps a record pending, and sends it in a batch
 * with the account's token. The record leaves the queue when it is stored, when it is rejected a
 * third time, or when its account is gone. Failed or unanswered batches are repeated on a ladder
 * of growing delays. Time is fake, with the wall clock tied to it, so the tests can compare exact
 * start times of the requests.
 */
#include "match3/service/replay/ReplaySubmit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../user/FakeUserModel.h"
#include "match3/data/LevelReference.h"
#include "match3/engine/Match3Engine.h"
#include "match3/replay/GameReplay.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/user/UserState.h"
#include "net/HttpTestSupport.h"
#include "platform/WallClock.h"
#include "support/FakeAuthServer.h"
#include "support/FakeGameServer.h"
#include "support/FakeReplayHostServer.h"

namespace match3 {
namespace {

using kestrel::Record;
using kestrel::Value;
using testing_support::FakeAuthServer;
using testing_support::FakeGameServer;
using testing_support::FakeReplayHostServer;

constexpr double kUploadEpoch = 1800000000;
constexpr const char* kUploadUid = "0123456789abcdef0123456789abcdef01234567";
constexpr const char* kUploadKey = "fixture-private-key";

class UploadWallClock : public kestrel::platform::IWallClock {
public:
    explicit UploadWallClock(kestrel::platform::IClock& clock) : clock_(clock) {}
    // Wall time is the fixed epoch plus fake time: at 11000 ms on the fake clock it reads
    // 1800000011000.
    int64_t epochMs() override {
        return static_cast<int64_t>(kUploadEpoch * 1000) + clock_.nowMs();
    }

private:
    kestrel::platform::IClock& clock_;
};

class ReplaySubmitTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        previousClock_ = kestrel::platform::WallClock::install(&wall_);
        auth_ = std::make_unique<FakeAuthServer>();
        auth_->setNow(kUploadEpoch + host.clock().nowMs() / 1000.0);
        model_.auth.configure(AuthService::Settings::Fixed(auth_->url(), {}));
        auth_->addAccount(kUploadUid, kUploadKey);
        user_ =
            UserState::FromSharedObject(model_, Record{{"uid", kUploadUid},
                                                       {"pkey", kUploadKey},
                                                       {"token", auth_->issueToken(kUploadUid)}});
        ASSERT_TRUE(user_);
        // The model gets a bare pointer, which is why TearDown clears it before the account is
        // disposed.
        model_.current = user_.get();
        game_ = std::make_unique<FakeGameServer>();
        // The replay host is built on the game server, so game_ must exist first; being declared
        // first, it is also destroyed after host_.
        host_ = std::make_unique<FakeReplayHostServer>(*game_);
        submit_ = std::make_unique<ReplaySubmit>(model_, ReplaySubmit::Settings{host_->url()});
    }
    void TearDown() override {
        if (IsSkipped())
            return;
        // A test may end on the host's storing a record: its answer is still on the way.
        runUntil([&] { return client.active() == 0; });
        submit_.reset();
        model_.current = nullptr;
        if (user_)
            user_->dispose();
        user_.reset();
        kestrel::platform::WallClock::install(previousClock_);
    }

    static std::shared_ptr<GameReplay> Replay(std::optional<std::string> id,
                                              std::optional<std::string> hash) {
        auto replay = std::make_shared<GameReplay>();
        replay->levelReference = std::make_shared<LevelReference>(id, hash);
        replay->seed = 7;
        return replay;
    }
    void submitOne() {
        Match3Engine engine;
        engine.movesLeft = 4;
        submit_->submit(1799999990, Replay("1", "h1"), engine);
        // The engine is disposed as soon as submit() returns, so a waiting record must not depend
        // on it.
        engine.dispose();
    }
    // Fake times, from the first, of the batches sent to the replay host.
    std::vector<int64_t> hostStarts() const {
        std::vector<int64_t> out;
        // The client also carries requests to the auth server, so the batches are picked by
        // address.
        for (size_t i = 0; i < client.urls.size(); ++i)
            if (client.urls[i] == host_->url())
                out.push_back(client.starts[i]);
        // Runs from the back because out[0] is the base for the others and must stay intact until
        // they are done: 500 and 10500 become 0 and 10000. An empty list skips both the loop and
        // the assignment.
        for (size_t i = out.size(); i-- > 1;)
            out[i] -= out[0];
        if (!out.empty())
            out[0] = 0;
        return out;
    }
    size_t hostBatches() const { return hostStarts().size(); }
    // Both conditions are needed: between two attempts no request is open but the timer runs, and
    // during an attempt a request is open whatever the timer does.
    void settleRound() {
        runUntil([&] { return !submit_->retryTimerRunning() && client.active() == 0; });
    }

    UploadWallClock wall_{host.clock()};
    kestrel::platform::IWallClock* previousClock_ = nullptr;
    testing::FakeUserModel model_;
    std::unique_ptr<FakeAuthServer> auth_;
    std::shared_ptr<UserState> user_;
    std::unique_ptr<FakeGameServer> game_;
    std::unique_ptr<FakeReplayHostServer> host_;
    std::unique_ptr<ReplaySubmit> submit_;
};

TEST_F(ReplaySubmitTest, EveryFieldOfTheMatchIsSentWithTheAccountsToken) {
    if (IsSkipped())
        return;
    submitOne();
    ASSERT_TRUE(runUntil([&] { return host_->records().size() == 1; }));
    const Record sent = host_->records()[0];
    EXPECT_EQ(game_->batches().back().api, "ReplayHost:0.0.2");
    const std::string uid = sent.find("uid")->asString();
    // The record has an id of its own, forty lowercase hex digits, apart from the player's uid.
    EXPECT_EQ(uid.size(), 40u);
    EXPECT_EQ(uid.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(sent.find("player")->asString(), kUploadUid);
    EXPECT_EQ(sent.find("time_start")->asNumber(), 1799999990);
    // The start is what the caller passed; the finish comes from the installed wall clock.
    EXPECT_EQ(sent.find("time_finish")->asNumber(), kUploadEpoch);
    EXPECT_EQ(sent.find("level_id")->asString(), "1");
    EXPECT_EQ(sent.find("level_hash")->asString(), "h1");
    EXPECT_EQ(sent.find("seed")->asNumber(), 7);
    EXPECT_EQ(sent.find("score")->asNumber(), 0);
    EXPECT_EQ(sent.find("moves_left")->asNumber(), 4);
    EXPECT_EQ(sent.find("engine")->asString(), Match3Engine::ActualVersion);
    EXPECT_EQ(sent.find("rating")->asNumber(), 0);
    // An environment left at its defaults is not sent; the next test covers a changed one.
    EXPECT_EQ(sent.find("env"), nullptr);
    ASSERT_TRUE(sent.find("token") && sent.find("token")->isString());
    EXPECT_FALSE(sent.find("token")->asString().empty());
    // The replay travels as base64 text and must parse back to the same seed and level.
    const auto parsed = GameReplay::FromBase64(sent.find("replay")->asString());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->seed, 7);
    ASSERT_TRUE(parsed->levelReference);
    EXPECT_EQ(parsed->levelReference->id(), std::optional<std::string>("1"));
}

TEST_F(ReplaySubmitTest, AnEnvironmentOffItsDefaultsIsSent) {
    if (IsSkipped())
        return;
    Match3Engine engine;
    engine.env().scoreGoal = 500;
    submit_->submit(1, Replay("1", "h1"), engine);
    engine.dispose();
    ASSERT_TRUE(runUntil([&] { return host_->records().size() == 1; }));
    const Record sent = host_->records()[0];
    const Value* env = sent.find("env");
    ASSERT_TRUE(env && env->isString());
    EXPECT_NE(env->asString().find("500"), std::string::npos) << env->asString();
}

TEST_F(ReplaySubmitTest, PlaysWithoutReferenceOrAccountOrOfACheatedEngineAreNeverSent) {
    if (IsSkipped())
        return;
    // Each case breaks one condition and leaves the others met, so a missing check cannot hide
    // behind another.
    struct Case {
        const char* name;
        std::optional<std::string> id;
        std::optional<std::string> hash;
        bool cheated;
        bool account;
    } const cases[] = {
        {"no hash", "1", std::nullopt, false, true},
        {"no id", std::nullopt, "h1", false, true},
        {"cheated", "1", "h1", true, true},
        {"no account", "1", "h1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model_.current = c.account ? user_.get() : nullptr;
        Match3Engine engine;
        engine.cheated = c.cheated;
        submit_->submit(1, Replay(c.id, c.hash), engine);
        engine.dispose();
        // Checked right after submit(): such a play is turned away there, not queued and dropped
        // later.
        EXPECT_TRUE(submit_->pending().empty());
        EXPECT_FALSE(submit_->retryTimerRunning());
    }
    EXPECT_EQ(hostBatches(), 0u);
}

TEST_F(ReplaySubmitTest, ARecordWhoseAccountWasDisposedIsDropped) {
    if (IsSkipped())
        return;
    submitOne();
    // The record was accepted while the account existed. Disposing the account before the round
    // makes the submitter drop the record without a batch, since there is no longer an account
    // whose token it could carry.
    ASSERT_EQ(submit_->pending().size(), 1u);
    model_.current = nullptr;
    user_->dispose();
    user_.reset();
    settleRound();
    EXPECT_TRUE(submit_->pending().empty());
    EXPECT_EQ(hostBatches(), 0u);
}

// Failed batches walk the ladder and stay at its top; the first batch through brings it back.
TEST_F(ReplaySubmitTest, FailedBatchesWalkTheLadderUntilOneGetsThrough) {
    if (IsSkipped())
        return;
    // Seven failures and a success make eight batches. The delays between them are 10, 10, 30, 60,
    // 300, 300 and 300 s, so the last step repeats instead of running off the end.
    host_->failBatches(7);
    submitOne();
    ASSERT_TRUE(runUntil([&] { return host_->records().size() == 1; }, 100, 30000));
    EXPECT_EQ(hostStarts(),
              (std::vector<int64_t>{0, 10000, 20000, 50000, 110000, 410000, 710000, 1010000}));
    settleRound();
    EXPECT_EQ(submit_->retryDelay(), 0);
    // With the delay back at zero, the next record leaves at the moment of its submission.
    const int64_t before = host.clock().nowMs();
    submitOne();
    ASSERT_TRUE(runUntil([&] { return host_->records().size() == 2; }));
    EXPECT_EQ(client.starts.back(), before);
}

TEST_F(ReplaySubmitTest, RejectionsCountButUnansweredCallsNeverDropARecord) {
    if (IsSkipped())
        return;
    // starts lists the expected batches, so its size is also their number; stored is 0 where the
    // record is given up.
    struct Case {
        const char* name;
        int rejections;
        int unanswered;
        int badTokens;
        size_t stored;
        std::vector<int64_t> starts;
    } const cases[] = {
        // Rejected records go again at once; the third rejection drops the record.
        {"two rejections", 2, 0, 0, 1, {0, 0, 0}},
        {"three rejections", 3, 0, 0, 0, {0, 0, 0}},
        // An unanswered call is resent, uncounted, after the ladder's next step.
        {"unanswered", 0, 4, 0, 1, {0, 10000, 20000, 50000, 110000}},
        // A refused token is not the host's verdict either: a fresh one carries the record
        // after the ladder's step and the token request's own first second.
        {"bad token", 0, 0, 1, 1, {0, 11000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs fresh servers and a ladder at its foot, so the fixture is rebuilt by
        // hand; the framework's own TearDown closes the last one.
        TearDown();
        SetUp();
        if (c.rejections)
            host_->refuse("replay", testing_support::ScriptedService::Code("host_refused"),
                          c.rejections);
        if (c.unanswered)
            host_->unanswer(c.unanswered);
        if (c.badTokens)
            host_->refuseToken("replay", c.badTokens);
        submitOne();
        // The wait ends on the expected number of batches with no request open; settleRound then
        // lets a running timer finish, so a surplus batch would show in the checks below.
        ASSERT_TRUE(runUntil(
            [&] { return hostBatches() == c.starts.size() && client.active() == 0; }, 100, 30000));
        settleRound();
        EXPECT_EQ(host_->records().size(), c.stored);
        EXPECT_EQ(hostStarts(), c.starts);
        EXPECT_TRUE(submit_->pending().empty());
        const std::vector<testing_support::ScriptedService::Call> calls = host_->calls();
        ASSERT_EQ(calls.size(), c.starts.size());
        if (c.badTokens) {
            // The resent call must carry a newly obtained token, not the refused one.
            EXPECT_NE(calls.front().args.find("token")->asString(),
                      calls.back().args.find("token")->asString());
        }
    }
}

}  // namespace
}  // namespace match3
