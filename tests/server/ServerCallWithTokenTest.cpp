/*
 * Drives ServerCall::WithToken through a real client batch against a fake game server and checks
 * how the call's outcome reacts to the token. The fixture's run() registers a service, queues one
 * call, submits the batch and pumps the loop until the call settles, so a test just picks the
 * server's answer and inspects the returned outcome, the token's counter and the captured log. Two
 * plain tests need no server: one checks how the invalid-token value is recognised, the other the
 * refusal of bad arguments.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/JsonText.h"
#include "net/HttpTestSupport.h"
#include "server/ClientAPI.h"
#include "server/ClientAPIBatch.h"
#include "server/ServerCall.h"
#include "support/FakeGameServer.h"

using kestrel::Record;
using kestrel::ServerCall;
using kestrel::Value;
using testing_support::FakeGameServer;

namespace {

// Counts invalidations but keeps its text, so a test can tell that the call reported a bad token
// without the token changing under it.
class CountingToken : public kestrel::IServerToken {
public:
    const std::string& getToken() const override { return text; }
    void invalidateToken() override { ++invalidations; }
    std::string text = "tok.sig";
    int invalidations = 0;
};

class ServerCallWithTokenTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        // A skip in the base SetUp returns just from that function, so it has to be checked again
        // before the server is replaced.
        if (IsSkipped())
            return;
        server.reset();
        game = std::make_unique<FakeGameServer>();
    }

    // One call through WithToken against a service whose only call gets `error` (or the
    // echo when error is null); returns the call's outcome.
    promise_testing::Outcome run(const Value& error) {
        // The handler runs during runUntil, hence the copy of error in the capture. The refusal
        // has to carry the id of the request it answers, which is read from the batch.
        game->service("/auth", [error](const FakeGameServer::Batch& batch) {
            const Value id = *batch.requests.at(0).find("id");
            if (error.isNull())
                return FakeGameServer::Echo(batch);
            return FakeGameServer::Answer(batch, {FakeGameServer::Refusal(id, error)});
        });
        kestrel::ClientAPI client(game->url("/auth"), "Auth:0.0.1");
        auto batch = client.startBatch();
        // The call is queued and watched before submit(), so it travels in this batch and its
        // outcome can't be missed.
        auto call = watch(ServerCall::WithToken(*batch, token, "get_user_info", args));
        batch->submit();
        runUntil([&] { return call->settled; });
        return *call;
    }

    std::unique_ptr<FakeGameServer> game;
    std::shared_ptr<CountingToken> token = std::make_shared<CountingToken>();
    Value args = Record{{"uid", "u1"}};
};

TEST_F(ServerCallWithTokenTest, SendsTheTokenTextWithACopyOfTheArguments) {
    const auto o = run(nullptr);
    ASSERT_TRUE(o.success);
    EXPECT_EQ(kestrel::JsonText::compact(o.value),
              R"({"method":"get_user_info","args":{"uid":"u1","token":"tok.sig"}})");
    // The token was added to a copy: the fixture's own record must stay without it, or a later
    // call would send a stale one.
    EXPECT_FALSE(args.asRecord()->has("token"));
    EXPECT_EQ(token->invalidations, 0);
}

TEST_F(ServerCallWithTokenTest, BadTokenInvalidatesAndRejectsWithTheOneSharedValue) {
    const auto o = run(Record{{"code", "bad_token"}, {"message", "expired"}});
    ASSERT_TRUE(o.settled);
    EXPECT_FALSE(o.success);
    EXPECT_TRUE(o.value == ServerCall::InvalidToken());
    EXPECT_TRUE(ServerCall::IsInvalidToken(o.value));
    EXPECT_EQ(token->invalidations, 1);
    ASSERT_EQ(log.at("trace").size(), 1u);
    EXPECT_EQ(log.at("trace")[0].sender, "auth");
    EXPECT_EQ(log.at("trace")[0].text, "Token invalidated by remote service");
}

TEST_F(ServerCallWithTokenTest, OtherErrorsPassThroughAndLeaveTheTokenValid) {
    const Value error = Record{{"code", "internal"}, {"message", "boom"}};
    const auto o = run(error);
    ASSERT_TRUE(o.settled);
    EXPECT_FALSE(o.success);
    // The error has crossed the wire as JSON and arrives as a new record, so the texts are
    // compared.
    EXPECT_EQ(kestrel::JsonText::compact(o.value), kestrel::JsonText::compact(error));
    EXPECT_FALSE(ServerCall::IsInvalidToken(o.value));
    EXPECT_EQ(token->invalidations, 0);
}

TEST(ServerCallInvalidTokenTest, IsRecognisedByIdentityNotByContents) {
    EXPECT_TRUE(ServerCall::InvalidToken() == ServerCall::InvalidToken());
    EXPECT_EQ(kestrel::JsonText::compact(ServerCall::InvalidToken()),
              R"({"code":"invalid_token"})");
    // A record with the same contents, as a server could send, must not pass for the shared value.
    EXPECT_FALSE(ServerCall::IsInvalidToken(Value(Record{{"code", "invalid_token"}})));
}

TEST(ServerCallInvalidTokenTest, WithTokenRefusesArgumentsThatAreNoRecord) {
    kestrel::ClientAPIBatch batch("http://127.0.0.1:1/", "Auth:0.0.1");
    auto token = std::make_shared<CountingToken>();
    try {
        // The refusal is thrown at once instead of rejecting a promise, and the batch is not
        // submitted, so nothing has to listen at its address.
        ServerCall::WithToken(batch, token, "get_user_info", Value("uid"));
        ADD_FAILURE() << "accepted";
    } catch (const kestrel::Error& e) {
        EXPECT_EQ(e.message(),
                  "the arguments of server call get_user_info are a String, not a record");
    }
}

}  // namespace
