/*
 * Runs an account's token handling against a fake auth server, HTTP client and clock, so that
 * waits between attempts can be checked to the millisecond. A test makes a user from a stored
 * record or as a new account, starts promises under watch and advances frames until they settle,
 * then compares the methods the server saw, the transfer times and the token held. The calls build
 * on one another: withToken gets its token as queryToken does, and queryToken registers a new
 * account before it refreshes. Server, user model and wall clock are shared through the fixture,
 * so a replaced server must be configured into the model before the next request.
 */
#include "match3/service/auth/Authorization.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../user/FakeUserModel.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/user/UserState.h"
#include "match3/service/utils/RetryWithNetwork.h"
#include "net/HttpTestSupport.h"
#include "platform/WallClock.h"
#include "promise/OperationCancelled.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"
#include "server/ServerCall.h"
#include "support/FakeAuthServer.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Record;
using kestrel::Value;
using testing_support::FakeAuthServer;

// In seconds, as the fake server counts; the wall clock multiplies it to milliseconds.
constexpr double kEpoch = 1800000000;
constexpr const char* kUid = "0123456789abcdef0123456789abcdef01234567";
constexpr const char* kKey = "fixture-private-key";

// The device's calendar clock: the fake auth server's "now" when the fake clock starts, then
// moving with it.
class FollowingWallClock : public kestrel::platform::IWallClock {
public:
    explicit FollowingWallClock(kestrel::platform::IClock& clock) : clock_(clock) {}
    // With 2500 ms on the fake clock this reads 1800000002500.
    int64_t epochMs() override { return static_cast<int64_t>(kEpoch * 1000) + clock_.nowMs(); }

private:
    kestrel::platform::IClock& clock_;
};

// Leaves user empty until a test picks its kind of account, because stored and new accounts take
// different paths to a token.
class AuthorizationTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        // A skip in the base SetUp does not end this function, so it has to return by itself.
        if (IsSkipped())
            return;
        server.reset();
        RetryWithNetwork::ResetForTesting();
        freshServer();
        previousClock_ = kestrel::platform::WallClock::install(&wall_);
    }
    void TearDown() override {
        // A test may have released the user already, or made none. Disposal comes before the
        // release and while the device's clock is still installed.
        if (user)
            user->dispose();
        user.reset();
        // The installed clock is a member of the fixture, so the process-wide pointer must go back
        // before the fixture is destroyed.
        kestrel::platform::WallClock::install(previousClock_);
    }

    // A new fake auth service, whose clock reads the device's, serving the model's client.
    void freshServer() {
        fake = std::make_unique<FakeAuthServer>();
        // Milliseconds become seconds here, and the division by 1000.0 keeps the fraction, so
        // server and device agree on the time at which a token expires.
        fake->setNow(kEpoch + now() / 1000.0);
        // Has to follow each new server, since the model's auth service would otherwise keep the
        // url of the one before.
        model.auth.configure(AuthService::Settings::Fixed(fake->url(), {}));
    }
    // A registered account from a local record holding a token the server issued.
    void storedAccount() {
        fake->addAccount(kUid, kKey);
        // Loading from a record sends no request, which lets the tests compare the server's whole
        // method list without subtracting the setup.
        user = UserState::FromSharedObject(
            model, Record{{"uid", kUid}, {"pkey", kKey}, {"token", fake->issueToken(kUid)}});
        ASSERT_TRUE(user);
        ASSERT_TRUE(auth().getToken());
    }
    // The same, with its token refused since, so the holder has none.
    void registeredWithoutToken() {
        storedAccount();
        // Invalidating empties the holder but leaves the account registered, so the next query is
        // a plain refresh with no login before it.
        auth().getToken()->invalidateToken();
        ASSERT_FALSE(auth().getToken());
        ASSERT_TRUE(auth().isRegistered());
    }
    Authorization& auth() { return user->auth(); }
    int64_t now() { return host.clock().nowMs(); }
    // Fake times of the calls' transfers, counted from `since`.
    std::vector<int64_t> startsSince(int64_t since, size_t first = 0) {
        std::vector<int64_t> out;
        // `first` leaves out transfers from before the phase under test, such as those made by
        // climbLadder.
        for (size_t i = first; i < client.starts.size(); ++i)
            out.push_back(client.starts[i] - since);
        return out;
    }
    static std::string tokenField(const Record& record) {
        // A missing token, a null one and one that is not text all read as "null", so records
        // written before a login compare alike.
        const Value* token = record.find("token");
        return token && token->isString() ? token->asString() : "null";
    }
    // Fails the ladder n times with refused token requests.
    void climbLadder(int n) {
        // The n refusals are used up by the n queries below, so the next refresh gets a real
        // answer.
        fake->refuse("refresh_auth_token", Record{{"code", "internal"}}, n);
        for (int i = 0; i < n; ++i) {
            auto o = watch(auth().queryToken());
            // Each query has to settle before the next one starts; overlapping queries would share
            // one request and count as one failure.
            runUntil([&] { return o->settled; });
            ASSERT_FALSE(o->success);
        }
        // Every failed refresh moves the counter by one, and the tests rely on it to know how long
        // the next wait is.
        ASSERT_EQ(auth().retryStrategy().counter(), n);
    }

    std::unique_ptr<FakeAuthServer> fake;
    testing::FakeUserModel model;
    std::shared_ptr<UserState> user;

private:
    FollowingWallClock wall_{host.clock()};
    kestrel::platform::IWallClock* previousClock_ = nullptr;
};

TEST_F(AuthorizationTest, ConcurrentQueriesShareOneRefreshAndTheTokenIsThenHeld) {
    registeredWithoutToken();
    const int64_t start = now();
    auto a = watch(auth().queryToken());
    // Joins the request the first query started: both get the same token object and the server
    // sees one refresh.
    auto b = watch(auth().queryToken());
    runUntil([&] { return a->settled && b->settled; });
    ASSERT_TRUE(a->success);
    ASSERT_TRUE(b->success);
    const auto token = a->value.objectAs<AuthToken>();
    ASSERT_TRUE(token);
    EXPECT_EQ(b->value.objectAs<AuthToken>(), token);
    EXPECT_EQ(auth().getToken(), token);
    EXPECT_EQ(token->getUID(), kUid);
    EXPECT_EQ(token->getPKey(), kKey);
    EXPECT_EQ(fake->methods(), std::vector<std::string>{"refresh_auth_token"});
    // The transfer leaves 1000 ms after the query, so the first ladder step is waited out even
    // when nothing has failed yet.
    EXPECT_EQ(startsSince(start), std::vector<int64_t>{1000});

    // With a valid token in the holder a query is answered within one frame, without a wait and
    // without a second request.
    auto held = watch(auth().queryToken());
    frame(0);
    EXPECT_EQ(held->value.objectAs<AuthToken>(), token);
    EXPECT_EQ(fake->count("refresh_auth_token"), 1u);
}

TEST_F(AuthorizationTest, ANewAccountRegistersThenRefreshesAndOnlyTheCurrentOneWritesItsRecord) {
    for (const bool current : {true, false}) {
        SCOPED_TRACE(current ? "current" : "not current");
        freshServer();
        // The fixture lives through both rounds, so saved records and transfer times of the first
        // must not be counted in the second.
        model.records.saved.clear();
        client.starts.clear();
        user = UserState::CreateNewUser(model);
        if (current)
            user->onRegistered();
        // Whatever was saved up to here belongs to the setup; only records from this index on come
        // from the query.
        const size_t before = model.records.saved.size();
        EXPECT_FALSE(auth().isRegistered());
        EXPECT_FALSE(fake->hasAccount(user->getUID()));

        const int64_t start = now();
        auto o = watch(auth().queryToken());
        runUntil([&] { return o->settled; });
        ASSERT_TRUE(o->success) << kestrel::JsonText::compact(o->value);
        EXPECT_EQ(fake->methods(), (std::vector<std::string>{"login_pkey", "refresh_auth_token"}));
        // The login waits its own first step of 1 s, then the refresh waits another: 1000 and
        // 2000.
        EXPECT_EQ(startsSince(start), (std::vector<int64_t>{1000, 2000}));
        EXPECT_TRUE(fake->hasAccount(user->getUID()));
        EXPECT_TRUE(auth().isRegistered());

        std::vector<std::string> written;
        for (size_t i = before; i < model.records.saved.size(); ++i)
            written.push_back(tokenField(model.records.saved[i]));
        if (!current) {
            EXPECT_TRUE(written.empty());
        } else {
            // The login writes after the identities and after its token; the refresh after its.
            ASSERT_EQ(written.size(), 3u);
            EXPECT_EQ(written[0], "null");
            EXPECT_NE(written[1], "null");
            // The login already brings a token, but the refresh replaces it, and the last record
            // has to hold the one that the account really uses.
            EXPECT_NE(written[1], written[2]);
            EXPECT_EQ(written[2], auth().getToken()->serialize());
        }
        user->dispose();
    }
}

TEST_F(AuthorizationTest, TheWatchdogRenewsATokenInItsLastSixHundredSecondsOnly) {
    struct Case {
        double aheadAtCheck;
        size_t refreshes;
    };
    for (const Case& c : {Case{599, 1}, Case{601, 0}}) {
        SCOPED_TRACE(c.aheadAtCheck);
        freshServer();
        // The next check comes one watchdog period from now.
        fake->setTokenLifetime(Authorization::WatchdogPeriod + c.aheadAtCheck);
        // Issued with the lifetime set above, this token has 599 or 601 s left when the check
        // comes, one second to either side of the 600-second window.
        storedAccount();
        const auto stored = auth().getToken();
        // Applies to tokens issued from here on, so a renewed one starts far outside the window.
        fake->setTokenLifetime(3600);

        // Stops one millisecond short of the check, and the frame after it lands exactly on it.
        frame(static_cast<int64_t>(Authorization::WatchdogPeriod * 1000) - 1);
        EXPECT_EQ(auth().getToken(), stored);
        frame(1);
        // A renewal waits its ladder step, during which the stored token stays in use.
        EXPECT_EQ(auth().getToken(), stored);
        frame(1000);
        frame(0);
        runUntil([&] {
            // When no renewal is due the token will not change, so an idle client is all there is
            // to wait for.
            return client.active() == 0 && (c.refreshes == 0 || auth().getToken() != stored);
        });
        EXPECT_EQ(fake->count("refresh_auth_token"), c.refreshes);
        EXPECT_EQ(auth().getToken() != stored, c.refreshes == 1);
        EXPECT_TRUE(auth().getToken()->isValid());
        // The next round assigns another user, and TearDown disposes only the last one.
        user->dispose();
    }
}

TEST_F(AuthorizationTest, WithTokenRunsThreeTimesOnInvalidTokenAndOnceOnOtherErrors) {
    storedAccount();
    struct Case {
        const char* name;
        Value reason;
        int runs;
    };
    // The second case carries the code "invalid_token" and still runs once: a rerun depends on the
    // value made by ServerCall::InvalidToken, not on a code that reads like it.
    const Case cases[] = {
        {"invalid token", kestrel::ServerCall::InvalidToken(), 3},
        {"other error", Value(Record{{"code", "invalid_token"}}), 1},
        {"transport", Value(Record{{"code", "transport_error"}}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew in each round, so that a warning from one case is not counted in the next.
        testing_support::LogCapture capture;
        int runs = 0;
        auto o = watch(auth().withToken([&](const AuthToken::Ptr& token) -> PromisePtr {
            EXPECT_EQ(token, auth().getToken());
            ++runs;
            return Promise::Reject(c.reason);
        }));
        runUntil([&] { return o->settled; });
        EXPECT_FALSE(o->success);
        // The caller gets the last rejection itself, not an error wrapped around it.
        EXPECT_TRUE(o->value == c.reason);
        EXPECT_EQ(runs, c.runs);
        // Only the call that meets the cap says that it gives up.
        std::vector<std::string> warnings;
        for (const auto& line : capture.at("warning"))
            warnings.push_back(line.text);
        EXPECT_EQ(warnings, c.runs == 3 ? std::vector<std::string>{"The server refused the token "
                                                                   "3 times; the call gives up"}
                                        : std::vector<std::string>{});
    }
    // On success the value of the callback's promise becomes the result of the call, here 7.
    auto ok = watch(auth().withToken([](const AuthToken::Ptr&) { return Promise::Resolve(7); }));
    runUntil([&] { return ok->settled; });
    EXPECT_EQ(ok->value, Value(7));
    // A bare rejection does not drop the held token, so the reruns got the same one again and no
    // round needed a refresh.
    EXPECT_TRUE(fake->methods().empty());
}

// A refusal that arrives once the account is gone ends the call without a word: the server
// refused one token, not three.
TEST_F(AuthorizationTest, ARefusalAfterTheHolderIsGoneEndsTheCallQuietly) {
    storedAccount();
    testing_support::LogCapture capture;
    // Stands for a server answer still under way, which the test can deliver after the account has
    // gone.
    const PromisePtr pending = Promise::Create();
    int runs = 0;
    auto o = watch(auth().withToken([&](const AuthToken::Ptr&) {
        ++runs;
        return pending;
    }));
    // The callback has to be running before the account goes, or there would be no refusal left to
    // arrive late.
    runUntil([&] { return runs == 1; });
    user->dispose();
    // Gives up the fixture's reference as well, so the pending call has to cope with more than a
    // disposed holder.
    user.reset();
    pending->reject(kestrel::ServerCall::InvalidToken());
    runUntil([&] { return o->settled; });
    EXPECT_FALSE(o->success);
    EXPECT_TRUE(kestrel::ServerCall::IsInvalidToken(o->value));
    EXPECT_EQ(runs, 1);
    for (const auto& line : capture.lines)
        EXPECT_EQ(line.text.find("refused the token"), std::string::npos) << line.text;
}

TEST_F(AuthorizationTest, ARefusedTokenIsDroppedAndWithTokenRunsAgainWithAFreshOne) {
    storedAccount();
    const auto stored = auth().getToken();
    // The server now refuses the stored token while the client still takes it for valid, so the
    // first run sends it.
    fake->revokeTokens();
    std::vector<std::string> sent;
    auto o = watch(auth().withToken([&](const AuthToken::Ptr& token) {
        sent.push_back(token->serialize());
        auto batch = kestrel::ClientAPI(fake->url(), AuthService::Api).startBatch();
        // Unlike the bare rejections of the earlier test, a refusal met through this call leaves
        // the token invalid. That is why a refresh comes between the two runs.
        auto answer = kestrel::ServerCall::WithToken(*batch, token, "get_user_info", Record{});
        // The call must be added to the batch before the batch is sent.
        batch->submit();
        return answer;
    }));
    runUntil([&] { return o->settled; });
    ASSERT_TRUE(o->success) << kestrel::JsonText::compact(o->value);
    EXPECT_EQ(fake->methods(),
              (std::vector<std::string>{"get_user_info", "refresh_auth_token", "get_user_info"}));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], stored->serialize());
    EXPECT_FALSE(stored->isValid());
    EXPECT_EQ(sent[1], auth().getToken()->serialize());
    EXPECT_NE(sent[1], sent[0]);
}

TEST_F(AuthorizationTest, WithTokenResetsAClimbedLadderFirst) {
    registeredWithoutToken();
    climbLadder(5);
    const size_t first = client.starts.size();
    const int64_t start = now();
    auto o = watch(auth().withToken([](const AuthToken::Ptr&) { return Promise::Resolve(true); }));
    runUntil([&] { return o->settled; });
    EXPECT_TRUE(o->success);
    // One transfer, 1000 ms after the call, is the ladder's first step. With the counter still at
    // 5 the wait would be far longer.
    EXPECT_EQ(startsSince(start, first), std::vector<int64_t>{1000});
}

TEST_F(AuthorizationTest, WithTokenGivesUpWithTimeoutAfterTenSecondsWithoutAToken) {
    user = UserState::CreateNewUser(model);
    // Unreadable text is neither a login nor a refusal, so the registration keeps trying and no
    // token ever comes.
    fake->game.serveText(FakeAuthServer::Path, "no answer of the server");
    const int64_t start = now();
    int runs = 0;
    auto o = watch(auth().withToken([&](const AuthToken::Ptr&) {
        ++runs;
        return Promise::Resolve(true);
    }));
    runUntil([&] { return o->settled; });
    EXPECT_FALSE(o->success);
    // The rejection is the plain text "timeout", not an Error object, and callers compare it as
    // such.
    EXPECT_EQ(o->value, Value("timeout"));
    // The limit counts from the call and is not prolonged by the attempts made meanwhile.
    EXPECT_EQ(now() - start, 10000);
    EXPECT_EQ(runs, 0);
    // Key logins at 1, 2 and 5 s; the next waits 10 s and the registration goes on.
    EXPECT_EQ(startsSince(start), (std::vector<int64_t>{1000, 2000, 5000}));
}

TEST_F(AuthorizationTest, AForcedQueryReleasesTheLadderWaitOfTheRunningRequest) {
    registeredWithoutToken();
    climbLadder(3);
    const size_t first = client.starts.size();
    const int64_t start = now();
    auto waiting = watch(auth().queryToken());
    // After three failures the next step is longer than these two seconds, so the request is still
    // waiting and nothing has been sent.
    frame(2000);
    EXPECT_FALSE(waiting->settled);
    // The forced query does not start a request of its own. It ends the wait of the running one,
    // whose transfer then leaves at 2000, and both callers get its value.
    auto forced = watch(auth().queryToken(true));
    runUntil([&] { return waiting->settled && forced->settled; });
    EXPECT_TRUE(waiting->success);
    EXPECT_EQ(forced->value, waiting->value);
    EXPECT_EQ(startsSince(start, first), std::vector<int64_t>{2000});
}

TEST_F(AuthorizationTest, ACancelledCallerLeavesTheRequestToTheOthers) {
    registeredWithoutToken();
    auto cancel = kestrel::CancellationToken::Create();
    // The cancellation belongs to this caller's promise, not to the request that both callers
    // share.
    auto cancelled = watch(auth().queryToken(false, cancel));
    auto other = watch(auth().queryToken());
    // Halfway through the first step of 1000 ms, so the cancellation comes before the refresh is
    // sent; it must still go out for the other caller.
    frame(500);
    cancel->cancel();
    runUntil([&] { return cancelled->settled && other->settled; });
    EXPECT_FALSE(cancelled->success);
    EXPECT_TRUE(cancelled->value.errorAs<kestrel::OperationCancelled>());
    EXPECT_TRUE(other->success);
    EXPECT_EQ(fake->count("refresh_auth_token"), 1u);
}

TEST_F(AuthorizationTest, ARefreshedTokenOfAnotherAccountFailsTheRequest) {
    registeredWithoutToken();
    fake->addAccount("other", "other-key");
    // A well-formed token with the wrong uid: parsing accepts it, and only the comparison with the
    // account can turn it away.
    fake->answer("refresh_auth_token", fake->issueToken("other"));
    auto o = watch(auth().queryToken());
    runUntil([&] { return o->settled; });
    EXPECT_FALSE(o->success);
    EXPECT_EQ(messageOf(o->value), "the refreshed token names another account");
    EXPECT_FALSE(auth().getToken());
    // The mismatch counts as a failed attempt, so the next query waits by the ladder as after a
    // refusal.
    EXPECT_EQ(auth().retryStrategy().counter(), 1);
}

TEST_F(AuthorizationTest, DisposeDropsTheTokenAndEndsRegistrationAndRequests) {
    storedAccount();
    const auto stored = auth().getToken();
    auth().dispose();
    EXPECT_FALSE(stored->isValid());
    EXPECT_FALSE(auth().getToken());
    // A query after disposal must settle with the text "disposed" instead of registering or
    // refreshing.
    auto request = watch(auth().queryToken());
    runUntil([&] { return request->settled; });
    EXPECT_EQ(request->value, Value("disposed"));

    user = UserState::CreateNewUser(model);
    fake->game.serveText(FakeAuthServer::Path, "no answer of the server");
    auto registration = watch(auth().registerAccount());
    // Two logins have failed and no transfer is active, so the registration is now waiting for its
    // third try. Disposal has to end that wait too.
    runUntil([&] { return fake->game.batches().size() == 2 && client.active() == 0; });
    auth().dispose();
    runUntil([&] { return registration->settled; });
    EXPECT_FALSE(registration->success);
    // Differs from the "disposed" of a token request, which tells the two endings apart.
    EXPECT_EQ(registration->value, Value("auth disposed"));
    // Disposal rejects promises inside the chains as well, and none may be left without a handler.
    EXPECT_TRUE(uncaught().empty());
}

// A new account's registration asks again on the ladder while the server cannot be reached
// or answers nothing readable; the server's refusal, or an answer that is no login, ends it at
// once with one warning.
TEST_F(AuthorizationTest, RegistrationRetriesOnlyWhatTheServerDidNotAnswer) {
    struct Case {
        const char* name;
        std::function<void()> script;
        const char* warning;
    };
    // Each script prepares 100 answers, so a count of one login shows that the client stopped and
    // not that the script ran out.
    const Case refusals[] = {
        {"refused",
         [&] {
             fake->refuse("login_pkey", Record{{"code", "internal"}}, 100);
         },
         "Registration refused, not tried again: {\"code\":\"internal\"}"},
        {"no login", [&] { fake->answerNull("login_pkey", 100); },
         "Registration refused, not tried again: Error: Malformed login answer: it is null, not "
         "an object"},
    };
    const auto warnings = [&] {
        std::vector<std::string> out;
        for (const auto& line : log.at("warning"))
            out.push_back(line.text);
        return out;
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        freshServer();
        log.lines.clear();
        user = UserState::CreateNewUser(model);
        c.script();
        auto registration = watch(auth().registerAccount());
        const int64_t start = now();
        // Goes on for an hour of fake time after the start. The longest step seen below is 60 s,
        // so a hidden retry would have shown up by then.
        runUntil([&] { return registration->settled && now() - start > 3600 * 1000; });
        EXPECT_FALSE(registration->success);
        EXPECT_EQ(fake->count("login_pkey"), 1u);
        const auto lines = warnings();
        ASSERT_EQ(lines.size(), 1u);
        // Searching backwards from position 0 can match only at the start, which makes this a test
        // for a prefix.
        EXPECT_EQ(lines[0].rfind(c.warning, 0), 0u) << lines[0];
        // The token requests pass the refusal on without asking the server again.
        auto token = watch(auth().queryToken());
        runUntil([&] { return token->settled; });
        EXPECT_FALSE(token->success);
        EXPECT_EQ(fake->count("login_pkey"), 1u);
        user->dispose();
    }

    freshServer();
    log.lines.clear();
    fake->game.serveText(FakeAuthServer::Path, "no answer of the server");
    user = UserState::CreateNewUser(model);
    // The rounds above left their transfers here, and the expected times are counted from the
    // start below.
    client.starts.clear();
    const int64_t start = now();
    auto registration = watch(auth().registerAccount());
    runUntil([&] { return fake->game.batches().size() == 6 && client.active() == 0; });
    // The gaps between attempts are the ladder's steps: 1, 1, 3, 10, 30 and 60 s.
    EXPECT_EQ(startsSince(start), (std::vector<int64_t>{1000, 2000, 5000, 15000, 45000, 105000}));
    EXPECT_FALSE(registration->settled);
    EXPECT_TRUE(warnings().empty());
    // The registration that is still waiting finds this server on its next try, so an outage ends
    // without a new call by the user.
    freshServer();
    runUntil([&] { return registration->settled; });
    EXPECT_TRUE(registration->success);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(AuthorizationTest, UpdatingIdentitiesReadsThemWhenRegisteredAndRegistersOtherwise) {
    storedAccount();
    // Gives the server an identity that the local record lacks, so hasVKProvider can become true
    // only through the answer.
    fake->addAccount(kUid, kKey, {Record{{"type", "vk"}, {"id", "77"}, {"app_id", "5"}}});
    auto read = watch(auth().requestUpdateUserInfo());
    runUntil([&] { return read->settled; });
    ASSERT_TRUE(read->success) << kestrel::JsonText::compact(read->value);
    EXPECT_TRUE(user->info.hasVKProvider());
    EXPECT_EQ(fake->methods(), std::vector<std::string>{"get_user_info"});

    // A new account has nothing to read yet, so the same call registers it instead and resolves to
    // plain true.
    user = UserState::CreateNewUser(model);
    auto registered = watch(auth().requestUpdateUserInfo());
    runUntil([&] { return registered->settled; });
    EXPECT_EQ(registered->value, Value(true));
    EXPECT_EQ(fake->count("login_pkey"), 1u);
    EXPECT_TRUE(auth().isRegistered());
}

}  // namespace
}  // namespace match3
