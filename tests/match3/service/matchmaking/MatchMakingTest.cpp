/*
 * Runs the MatchMaking client over HTTP against a fake match-making service hosted on a fake game
 * server. Each test starts a request, lets settle() run the loop until the promise is done, and
 * compares the result and the arguments the server received as compact JSON text. Answers come
 * from what the test stored or scripted on the server; a search or level without one yields null.
 * The last test needs no server, since a client without an address refuses by itself.
 */
#include "match3/service/matchmaking/MatchMaking.h"

#include <gtest/gtest.h>

#include <memory>

#include "data/JsonText.h"
#include "net/HttpTestSupport.h"
#include "support/FakeGameServer.h"
#include "support/FakeMatchMakingServer.h"
#include "text/Locale.h"
#include "text/TextManager.h"

namespace match3 {
namespace {

using kestrel::Record;
using kestrel::Value;
using testing_support::FakeGameServer;
using testing_support::FakeMatchMakingServer;

class MatchMakingTest : public http_testing::HttpTest {
protected:
    // The fake server starts only where there is an HTTP transport (not in the web build).
    void SetUp() override {
        HttpTest::SetUp();
        // After a skip the three pointers stay null, which is why each test that uses them checks
        // IsSkipped() first.
        if (IsSkipped())
            return;
        game_ = std::make_unique<FakeGameServer>();
        server_ = std::make_unique<FakeMatchMakingServer>(*game_);
        client_ = std::make_unique<MatchMaking>(MatchMaking::Settings{server_->url()});
    }
    // One test selects ru-RU in the process-wide TextManager, and the selection would change the
    // tag that later searches send.
    void TearDown() override { kestrel::TextManager::Instance().reset(); }

    // The arguments of the last call the server received, as JSON text.
    std::string lastArgs() const {
        // At least one call must have arrived, because back() on an empty list is undefined.
        return kestrel::JsonText::compact(Value(server_->calls().back().args));
    }
    // Gives the outcome as one string, with "rejected " in front of a failure, so a single
    // comparison covers both the state and the value.
    std::string settle(const kestrel::PromisePtr& promise) {
        auto outcome = watch(promise);
        runUntil([&] { return outcome->settled; });
        return (outcome->success ? "" : "rejected ") + kestrel::JsonText::compact(outcome->value);
    }

    // The declaration order is needed: server_ is built on *game_, so it must be destroyed before
    // it.
    std::unique_ptr<FakeGameServer> game_;
    std::unique_ptr<FakeMatchMakingServer> server_;
    std::unique_ptr<MatchMaking> client_;
};

TEST_F(MatchMakingTest, ASearchSendsTheCandidatesAndASessionOnlyInARematch) {
    if (IsSkipped())
        return;
    EXPECT_EQ(settle(client_->requestOpponent({"h1", "h2"}, false, {Value(7), Value(9)}, "1.0.11",
                                              1200, "q")),
              "null");
    // The whole text is compared, so a session_id sent outside a rematch would fail here. With no
    // locale selected the tag is "other".
    EXPECT_EQ(lastArgs(),
              "{\"player\":\"*\",\"levels\":[\"h1\",\"h2\"],\"seed\":[7,9],\"engine\":\"1.0.11\","
              "\"pq\":\"q\",\"rating\":1200,\"tag\":\"other\"}");
    EXPECT_EQ(game_->batches().back().api, "MatchMaking:0.0.1");

    kestrel::TextManager& texts = kestrel::TextManager::Instance();
    texts.addLocalization("ru-RU", kestrel::Locale::Get("ru-RU"));
    texts.select("ru-RU");
    const Value found(Record{{"level_hash", "h2"}, {"seed", 9}, {"stat", "s"}});
    server_->answer("searchMatch", found);
    EXPECT_EQ(settle(client_->requestOpponent({"h2"}, true, {Value(9)}, "1.0.11", 0, "")),
              kestrel::JsonText::compact(found));
    // The arguments are copied into a local, so the pointers that find() returns stay valid
    // through the checks below.
    const Record args = server_->calls().back().args;
    EXPECT_EQ(args.find("tag")->asString(), "ru");
    ASSERT_TRUE(args.find("session_id") && args.find("session_id")->isString());
    const std::string session = args.find("session_id")->asString();
    // The id's value is not fixed, so its form is checked instead: 16 lowercase hexadecimal
    // digits.
    EXPECT_EQ(session.size(), 16u);
    EXPECT_EQ(session.find_first_not_of("0123456789abcdef"), std::string::npos) << session;
}

TEST_F(MatchMakingTest, ADistributionIsAskedByTheLevelsHash) {
    if (IsSkipped())
        return;
    const Value distribution(Record{{"min", 0}, {"max", 1}, {"data", "ff80"}});
    server_->putDistribution("abc", distribution);
    EXPECT_EQ(settle(client_->requestMMData("abc", "1.0.11")),
              kestrel::JsonText::compact(distribution));
    EXPECT_EQ(lastArgs(), "{\"level\":\"abc\",\"engine\":\"1.0.11\"}");
    // An unknown level fulfils with null; it is not an error.
    EXPECT_EQ(settle(client_->requestMMData("other", "1.0.11")), "null");
    // The refusal wins although "abc" still has a stored distribution, and its record reaches the
    // caller unchanged.
    server_->refuse("fetchMM", FakeMatchMakingServer::Code("busy"));
    EXPECT_EQ(settle(client_->requestMMData("abc", "1.0.11")), "rejected {\"code\":\"busy\"}");
}

// The served replay answers on the search's first candidate; a scripted answer still wins.
TEST_F(MatchMakingTest, AServedReplayAnswersTheFirstCandidate) {
    if (IsSkipped())
        return;
    server_->serveReplay("UkVQTEFZ");
    // Candidates pair by position, so h1 goes with seed 7.
    EXPECT_EQ(settle(client_->requestOpponent({"h1", "h2"}, false, {Value(7), Value(9)}, "1.0.11",
                                              0, "")),
              "{\"level_hash\":\"h1\",\"seed\":7,\"data\":\"UkVQTEFZ\",\"stat\":\"replay\"}");
    server_->answerNull("searchMatch");
    EXPECT_EQ(settle(client_->requestOpponent({"h1"}, false, {Value(7)}, "1.0.11", 0, "")), "null");
}

TEST_F(MatchMakingTest, AClientWithoutAnAddressRefusesNamingTheCall) {
    MatchMaking unset{MatchMaking::Settings{}};
    auto outcome = watch(unset.requestMMData("abc", "1.0.11"));
    // A single frame is enough to deliver the refusal, since no answer is awaited.
    frame(0);
    ASSERT_TRUE(outcome->settled);
    EXPECT_FALSE(outcome->success);
    // The message names the service's method, fetchMM, and not the C++ method requestMMData.
    EXPECT_NE(messageOf(outcome->value)
                  .find("the match-making service has no server address "
                        "(call \"fetchMM\")"),
              std::string::npos);
}

}  // namespace
}  // namespace match3
