/*
 * Drives the sender that links a device's push token to the current account, against a scripted
 * native half and a fake auth server over fake time. A token arrives by announcement or as the
 * answer to a query, waits until there is an account, and goes out as an "update_firebase_key"
 * call that the server records for the tests to read. Failed attempts are repeated at growing
 * intervals, measured from the start times of the HTTP requests. The last group of tests checks
 * the underlying Firebase object alone: sharing of queries, rejection without a context, and which
 * handler hears an announcement.
 */
#include "match3/service/push/FirebaseTokenSender.h"

#include <gtest/gtest.h>

#include "../user/FakeUserModel.h"
#include "PushFakes.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/push/Firebase.h"
#include "match3/service/user/UserState.h"
#include "match3/service/utils/RetryWithNetwork.h"
#include "net/HttpTestSupport.h"
#include "platform/WallClock.h"
#include "support/CredentialLogGuard.h"
#include "support/FakeAuthServer.h"

namespace match3 {
namespace {

using kestrel::Record;
using kestrel::Value;
using testing_support::FakeAuthServer;

constexpr double kEpoch = 1800000000;
constexpr const char* kUid = "0123456789abcdef0123456789abcdef01234567";
constexpr const char* kKey = "fixture-private-key";
constexpr const char* kPushA = "push-token-fixture-A";
constexpr const char* kPushB = "push-token-fixture-B";

class FollowingWallClock : public kestrel::platform::IWallClock {
public:
    explicit FollowingWallClock(kestrel::platform::IClock& clock) : clock_(clock) {}
    // Keeps wall time in step with the fake clock: at 5000 ms of fake time it reads 1800000005000.
    // The fake server is set from the same epoch, so both sides agree on the time.
    int64_t epochMs() override { return static_cast<int64_t>(kEpoch * 1000) + clock_.nowMs(); }

private:
    kestrel::platform::IClock& clock_;
};

class FirebaseTokenSenderTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        if (auto* guard = testing_support::CredentialLogGuard::Current()) {
            guard->registerSecret(kPushA);
            guard->registerSecret(kPushB);
        }
        RetryWithNetwork::ResetForTesting();
        // The test keeps a bare pointer to the fake while the Firebase instance holds it, so
        // firebase is valid until TearDown clears that instance.
        auto context = std::make_shared<testing::FakeFirebase>();
        firebase = context.get();
        Firebase::SetInstanceForTesting(std::make_unique<Firebase>(context));
        previousClock_ = kestrel::platform::WallClock::install(&wall_);
        fake = std::make_unique<FakeAuthServer>();
        fake->setNow(kEpoch + now() / 1000.0);
        model.auth.configure(AuthService::Settings::Fixed(fake->url(), {}));
        fake->addAccount(kUid, kKey);
        // The account starts with a token the server issued, so a test's first request is the
        // update itself and not a token refresh.
        user = UserState::FromSharedObject(
            model, Record{{"uid", kUid}, {"pkey", kKey}, {"token", fake->issueToken(kUid)}});
        // The account is read through the callback at the time of use, so a test can switch it
        // without rebuilding the sender.
        sender = std::make_unique<FirebaseTokenSender>(model, [this] { return current; });
    }
    void TearDown() override {
        // The sender goes first because it works with the account and the Firebase instance let go
        // below. After a skipped SetUp user is null, hence the check.
        sender.reset();
        if (user)
            user->dispose();
        Firebase::SetInstanceForTesting(nullptr);
        kestrel::platform::WallClock::install(previousClock_);
    }
    int64_t now() { return host.clock().nowMs(); }
    // Sets current before notifying, since the sender looks the account up through the callback
    // and could otherwise find the previous one.
    void makeCurrent() {
        current = user;
        sender->onUserUpdated(user);
    }
    // The keys of the update calls so far.
    std::vector<std::string> sentKeys() const {
        std::vector<std::string> keys;
        for (const auto& call : fake->calls())
            if (call.method == "update_firebase_key")
                keys.push_back(call.args.find("key")->asString());
        return keys;
    }
    size_t updates() const { return fake->count("update_firebase_key"); }
    void settle() {
        runUntil([&] { return !sender->submitting(); });
    }

    testing::FakeFirebase* firebase = nullptr;
    std::unique_ptr<FakeAuthServer> fake;
    testing::FakeUserModel model;
    std::shared_ptr<UserState> user;
    std::shared_ptr<UserState> current;
    std::unique_ptr<FirebaseTokenSender> sender;

private:
    FollowingWallClock wall_{host.clock()};
    kestrel::platform::IWallClock* previousClock_ = nullptr;
};

TEST_F(FirebaseTokenSenderTest, EqualTokensAnnouncedInARowAreSubmittedOnce) {
    current = user;
    firebase->announce(kPushA);
    firebase->announce(kPushA);
    settle();
    // Fake time moves on 5 s so that a second submission waiting on a delay would show up in the
    // keys.
    frame(5000);
    settle();
    EXPECT_EQ(sentKeys(), std::vector<std::string>{kPushA});
    const Record args = fake->calls().back().args;
    EXPECT_EQ(args.find("token")->asString().empty(), false);
    EXPECT_TRUE(args.find("locale")->isString());
    EXPECT_EQ(log.at("trace").back().text, "Firebase token successfully submitted");
}

TEST_F(FirebaseTokenSenderTest, ATokenAnnouncedDuringASubmissionIsSentAfterIt) {
    current = user;
    // The first answer waits until the second token was announced, so the submission is
    // still under way then however fast the server answers.
    fake->hold("update_firebase_key");
    firebase->announce(kPushA);
    // The update has reached the server but its answer is held, so the second token is announced
    // in the middle of the submission.
    runUntil([&] { return updates() == 1; });
    ASSERT_TRUE(sender->submitting());
    firebase->announce(kPushB);
    fake->release();
    runUntil([&] { return updates() == 2; });
    settle();
    EXPECT_EQ(sentKeys(), (std::vector<std::string>{kPushA, kPushB}));
}

TEST_F(FirebaseTokenSenderTest, ATokenBeforeAnyAccountIsSentWhenTheFirstBecomesCurrent) {
    firebase->announce(kPushA);
    // The token is kept while there is no account: ten seconds of fake time bring no update and no
    // native query.
    frame(5000);
    frame(5000);
    EXPECT_EQ(updates(), 0u);
    EXPECT_TRUE(firebase->queries.empty());
    makeCurrent();
    // A known token is not asked for again.
    EXPECT_TRUE(firebase->queries.empty());
    settle();
    EXPECT_EQ(sentKeys(), std::vector<std::string>{kPushA});
    // Every later account change links the account to it again.
    makeCurrent();
    settle();
    EXPECT_EQ(updates(), 2u);
}

TEST_F(FirebaseTokenSenderTest, WithoutATokenTheAccountChangeAsksTheExtensionOnce) {
    makeCurrent();
    // The query starts on a frame; the test then answers it through the stored callback, and the
    // answer is submitted like an announced token.
    frame(0);
    ASSERT_EQ(firebase->queries.size(), 1u);
    firebase->queries[0](true, kPushA);
    frame(0);
    settle();
    EXPECT_EQ(sentKeys(), std::vector<std::string>{kPushA});
}

TEST_F(FirebaseTokenSenderTest, FailedUpdatesClimbTheLadderAndAreLoggedWithoutTheToken) {
    fake->refuse("update_firebase_key", Record{{"code", "internal"}}, 3);
    current = user;
    const int64_t start = now();
    firebase->announce(kPushA);
    runUntil([&] { return updates() == 4 && !sender->submitting(); });
    std::vector<int64_t> gaps;
    int64_t last = start;
    // Each gap is taken from the previous request, the first from the announcement: starts at
    // 1000, 2000, 5000 and 15000 ms after it give 1000, 1000, 3000 and 10000. The account's ready
    // token matters here, as a refresh request would add a gap of its own.
    for (size_t i = 0; i < client.starts.size(); ++i) {
        gaps.push_back(client.starts[i] - last);
        last = client.starts[i];
    }
    // 1 s before the first attempt, then 1, 3 and 10 s after one, two and three failures.
    EXPECT_EQ(gaps, (std::vector<int64_t>{1000, 1000, 3000, 10000}));
    EXPECT_EQ(sender->ladder().counter(), 0);
    size_t warnings = 0;
    // Lines are picked by template because the text carries the error; the push token must not
    // appear in it.
    for (const auto& line : log.at("warning"))
        if (line.tmpl == "Firebase token submit failed: $(err)") {
            ++warnings;
            EXPECT_EQ(line.text.find(kPushA), std::string::npos);
        }
    EXPECT_EQ(warnings, 3u);
}

TEST_F(FirebaseTokenSenderTest, ARefusedTokenIsRetriedWithoutAWarning) {
    fake->refuseToken("update_firebase_key", 3);
    current = user;
    firebase->announce(kPushA);
    runUntil([&] { return updates() >= 4 && !sender->submitting(); });
    for (const auto& line : log.at("warning"))
        EXPECT_NE(line.tmpl, "Firebase token submit failed: $(err)");
}

// The server token not obtained: the submission is asked for again on the ladder, not lost
// for the session.
TEST_F(FirebaseTokenSenderTest, AServerTokenNotObtainedIsTriedAgainOnTheLadder) {
    // Invalidating leaves the account without a server token, so a refresh must come before the
    // update. The first refresh is refused and the second succeeds: two refresh calls, one update.
    user->auth().getToken()->invalidateToken();
    ASSERT_FALSE(user->auth().getToken());
    fake->refuse("refresh_auth_token", Record{{"code", "internal"}}, 1);
    current = user;
    firebase->announce(kPushA);
    runUntil([&] { return updates() == 1 && !sender->submitting(); });
    EXPECT_EQ(fake->count("refresh_auth_token"), 2u);
    EXPECT_EQ(sentKeys(), std::vector<std::string>{kPushA});
    EXPECT_EQ(sender->ladder().counter(), 0);
}

TEST_F(FirebaseTokenSenderTest, WithoutAContextEveryAccountChangeLogsTheErrorAndSendsNothing) {
    // The old sender is dropped before its instance is replaced, and the new one is built on the
    // instance without a context.
    sender.reset();
    Firebase::SetInstanceForTesting(std::make_unique<Firebase>(nullptr));
    sender = std::make_unique<FirebaseTokenSender>(model, [this] { return current; });
    makeCurrent();
    makeCurrent();
    frame(5000);
    frame(5000);
    size_t errors = 0;
    for (const auto& line : log.at("trace"))
        if (line.sender == "firebase" && line.tmpl == "Firebase token error: $(err)") {
            ++errors;
            EXPECT_NE(line.text.find("firebase is not available on the platform"),
                      std::string::npos);
        }
    // One error for each of the two changes: the failure is not repeated as the frames pass.
    EXPECT_EQ(errors, 2u);
    EXPECT_EQ(updates(), 0u);
    EXPECT_TRUE(uncaught().empty());
}

class FirebaseTest : public promise_testing::PromiseTest {
protected:
    void TearDown() override { Firebase::SetInstanceForTesting(nullptr); }
};

TEST_F(FirebaseTest, QueriesBeforeTheStartShareOneNativeRequest) {
    auto context = std::make_shared<testing::FakeFirebase>();
    Firebase firebase(context);
    EXPECT_EQ(context->appId, "com.zandol.gemvale");
    auto first = firebase.queryToken();
    // Both calls get the same promise, as the native request has not started; the frame below
    // starts it.
    EXPECT_EQ(firebase.queryToken(), first);
    frame(0);
    ASSERT_EQ(context->queries.size(), 1u);
    // Started: a later query asks again.
    auto later = firebase.queryToken();
    EXPECT_NE(later, first);
    auto a = watch(first);
    auto b = watch(later);
    frame(0);
    ASSERT_EQ(context->queries.size(), 2u);
    context->queries[0](true, "t1");
    context->queries[1](false, "no play services");
    frame(0);
    EXPECT_EQ(a->value, Value("t1"));
    EXPECT_FALSE(b->success);
    EXPECT_EQ(b->value, Value("no play services"));
    context->logger("ready");
    EXPECT_EQ(log.at("trace").back().text, "Firebase ANE: ready");
}

TEST_F(FirebaseTest, WithoutAContextEveryQueryIsTheSameRejection) {
    Firebase firebase(nullptr);
    auto first = firebase.queryToken();
    EXPECT_EQ(firebase.queryToken(), first);
    auto o = watch(first);
    frame(0);
    EXPECT_FALSE(o->success);
    EXPECT_EQ(messageOf(o->value), "firebase is not available on the platform");
    EXPECT_TRUE(uncaught().empty());
}

TEST_F(FirebaseTest, AnnouncementsReachTheHandlerSetAtTheTime) {
    auto context = std::make_shared<testing::FakeFirebase>();
    Firebase firebase(context);
    std::vector<std::string> got;
    // Nothing is buffered: "lost" comes before a handler is set and "t3" after it is emptied, so
    // both are dropped and "t2" alone arrives.
    context->announce("lost");
    firebase.setNewTokenHandler([&](const std::string& t) { got.push_back(t); });
    context->announce("t2");
    firebase.setNewTokenHandler({});
    context->announce("t3");
    EXPECT_EQ(got, std::vector<std::string>{"t2"});
}

}  // namespace
}  // namespace match3
