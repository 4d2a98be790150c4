/*
 * Runs batches of calls against a FakeGameServer and checks what is sent and how each promise
 * settles. The usual path is runBatch: it starts a batch, adds calls, submits, pumps the loop
 * until everything has settled and renders the outcomes as text. A batch and its calls settle
 * separately, so a batch can succeed while a call without an answer fails with "got_no_response",
 * and after a failed batch its calls carry that same error. The other tests drive ClientAPI
 * directly, for refused addresses, overlapping batches, misuse and unhandled rejections.
 */
#include "server/ClientAPIBatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/DeveloperData.h"
#include "data/JsonText.h"
#include "error/Error.h"
#include "net/HttpTestSupport.h"
#include "server/ClientAPI.h"
#include "server/ServerCall.h"
#include "support/FakeGameServer.h"

using kestrel::ClientAPI;
using kestrel::Record;
using kestrel::Value;
using kestrel::ValueArray;
using testing_support::FakeGameServer;
using testing_support::LoopbackHttpServer;

namespace {

// Accepts exactly 40 lowercase hex digits. The length has to be checked as well, since the
// character search alone would accept a shorter id.
bool isSessionId(const std::string& id) {
    return id.size() == 40 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// An outcome as "ok <json>" or "error <json>".
std::string render(const promise_testing::Outcome& o) {
    // An unsettled promise has no value to render yet, and "pending" makes it show up as such in a
    // failed comparison.
    if (!o.settled)
        return "pending";
    return (o.success ? "ok " : "error ") + kestrel::JsonText::compact(o.value);
}

class ClientAPIBatchTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it starts a server. Otherwise the inherited server is dropped first and
        // the fake one takes its place.
        if (IsSkipped())
            return;
        server.reset();
        game = std::make_unique<FakeGameServer>();
    }

    // Both fields hold text made by render, and calls keeps the order in which the calls were
    // added, so calls[0] belongs to "m1".
    struct Run {
        std::string batch;
        std::vector<std::string> calls;
    };

    // A batch of `calls` calls ("m1", "m2", ...) to the path, submitted and run to its end.
    Run runBatch(const std::string& path, size_t calls = 2, const std::string& api = "Auth:0.0.1") {
        ClientAPI client(game->url(path), api);
        auto batch = client.startBatch();
        std::vector<std::shared_ptr<promise_testing::Outcome>> outcomes;
        // Counting from 1 keeps the method name, the argument n and the id sent in the envelope
        // equal for each call. The calls have to be added before submit, because a submitted batch
        // refuses further ones.
        for (size_t i = 1; i <= calls; ++i)
            outcomes.push_back(
                watch(batch->call("m" + std::to_string(i), Record{{"n", Value(int(i))}})));
        auto whole = watch(batch->submit());
        // Waiting for the batch alone would not be enough, since its promise and those of the
        // calls settle separately and a call could still be rendered as "pending". With no calls,
        // the loop has nothing to check and only the batch counts.
        runUntil([&] {
            for (const auto& o : outcomes)
                if (!o->settled)
                    return false;
            return whole->settled;
        });
        Run run{render(*whole), {}};
        for (const auto& o : outcomes)
            run.calls.push_back(render(*o));
        return run;
    }

    std::unique_ptr<FakeGameServer> game;
};

TEST_F(ClientAPIBatchTest, SendsTheEnvelopeWithAFreshSessionIdPerBatch) {
    game->service("/api/auth");
    const Run first = runBatch("/api/auth");
    const Run second = runBatch("/api/auth");
    EXPECT_EQ(first.batch, "ok true");
    EXPECT_EQ(first.calls, (std::vector<std::string>{R"(ok {"method":"m1","args":{"n":1}})",
                                                     R"(ok {"method":"m2","args":{"n":2}})"}));
    const auto batches = game->batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_TRUE(isSessionId(batches[0].sessionId)) << batches[0].sessionId;
    EXPECT_TRUE(isSessionId(batches[1].sessionId)) << batches[1].sessionId;
    EXPECT_NE(batches[0].sessionId, batches[1].sessionId);
    // The body is compared as one string, so the order of the keys is fixed too. The ids are
    // strings, not numbers, and count from "1" in the order the calls were added.
    EXPECT_EQ(batches[0].body, R"({"session_id":")" + batches[0].sessionId +
                                   R"(","api":"Auth:0.0.1","requests":[)"
                                   R"({"id":"1","method":"m1","args":{"n":1}},)"
                                   R"({"id":"2","method":"m2","args":{"n":2}}]})");
    EXPECT_EQ(batches[0].contentType, "text/plain;charset=UTF-8");
}

TEST_F(ClientAPIBatchTest, AnEmptyBatchSendsNoRequestsAndResolves) {
    game->service("/api/save");
    // No call is waiting for an answer here, yet the batch is still posted, and its promise
    // settles from the server's reply.
    EXPECT_EQ(runBatch("/api/save", 0).batch, "ok true");
    ASSERT_EQ(game->batches().size(), 1u);
    EXPECT_NE(game->batches()[0].body.find(R"("requests":[])"), std::string::npos);
}

// Answers to a batch of two calls, each built from the batch received.
TEST_F(ClientAPIBatchTest, AnswersSettleTheBatchAndEveryCall) {
    using Batch = FakeGameServer::Batch;
    const std::string noResponse = R"(error {"code":"session_error","data":"got_no_response"})";
    const std::string badSession =
        R"(error {"code":"transport_error","data":"invalid session id"})";
    // Starts from the batch's own session id, so the outcome of a case depends only on the fields
    // it adds. Without that id every such answer would be rejected as "invalid session id" before
    // its other fields counted.
    const auto with = [](const Batch& b, Record fields) {
        Record answer{{"session_id", b.sessionId}};
        for (auto& [key, value] : fields)
            answer.set(key, value);
        return FakeGameServer::Json(std::move(answer));
    };
    struct Case {
        const char* name;
        FakeGameServer::Reply reply;
        std::string batch;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"only the first answered",
         [](const Batch& b) {
             // The batch counts as successful once its answer is valid. The call left out gets its
             // own error and does not turn the whole batch into a failure.
             return FakeGameServer::Answer(b, {FakeGameServer::Result("1", 10)});
         },
         "ok true",
         {"ok 10", noResponse}},
        {"no responses key",
         [&](const Batch& b) { return with(b, {}); },
         "ok true",
         {noResponse, noResponse}},
        {"responses null",
         [&](const Batch& b) {
             return with(b, {{"responses", nullptr}});
         },
         "ok true",
         {noResponse, noResponse}},
        {"batch error",
         [&](const Batch& b) {
             // The answer also holds a result for call 1, but an error for the batch outranks it:
             // the result is not delivered and both calls report no response.
             return with(b, {{"error", "maintenance"},
                             {"responses", ValueArray{FakeGameServer::Result("1", 1)}}});
         },
         R"(error {"code":"server_error","data":"maintenance"})",
         {noResponse, noResponse}},
        {"batch error of a bare number",
         [&](const Batch& b) {
             return with(b, {{"error", 3}});
         },
         R"(error {"code":"server_error","data":3})",
         {noResponse, noResponse}},
        {"calls refused without a code",
         [](const Batch& b) {
             // A refusal that is plain text, or whose code is a number such as 4, is wrapped as
             // "server_error" with the original under data. The case "call refused" below has a
             // string code, and there the error reaches the caller unchanged.
             return FakeGameServer::Answer(
                 b, {FakeGameServer::Refusal("1", "x"),
                     FakeGameServer::Refusal("2", Record{{"code", 4}, {"message", "m"}})});
         },
         "ok true",
         {R"(error {"code":"server_error","data":"x"})",
          R"(error {"code":"server_error","data":{"code":4,"message":"m"}})"}},
        {"empty batch errors are none",
         [&](const Batch& b) {
             return with(
                 b, {{"error", ""}, {"responses", ValueArray{FakeGameServer::Result("2", 2)}}});
         },
         "ok true",
         {noResponse, "ok 2"}},
        {"another session id",
         [](const Batch&) {
             // The result for call 1 would fit, but a foreign session id makes the whole answer
             // invalid, so it must not reach the call.
             return FakeGameServer::Json(
                 Record{{"session_id", std::string(40, '0')},
                        {"responses", ValueArray{FakeGameServer::Result("1", 1)}}});
         },
         badSession,
         {noResponse, noResponse}},
        {"session id of another type",
         [](const Batch&) {
             return FakeGameServer::Json(Record{{"session_id", 7}});
         },
         badSession,
         {noResponse, noResponse}},
        {"no session id",
         [](const Batch&) { return FakeGameServer::Json(Record{}); },
         badSession,
         {noResponse, noResponse}},
        {"call refused",
         [](const Batch& b) {
             return FakeGameServer::Answer(
                 b, {FakeGameServer::Refusal("1", Record{{"code", "bad_token"}}),
                     FakeGameServer::Result("2", "fine")});
         },
         "ok true",
         {R"(error {"code":"bad_token"})", R"(ok "fine")"}},
        {"ids naming no call, numbers, duplicates and non-objects",
         [](const Batch& b) {
             // Only calls "1" and "2" exist, so 7, 0 and -1 match nothing, and "1.0" does not
             // either because ids are not compared as numbers. The numeric id 2 does match call
             // "2". The later answer with the same id is ignored, so the first one wins.
             return FakeGameServer::Answer(
                 b, {FakeGameServer::Result("7", 7), FakeGameServer::Result("0", 0),
                     FakeGameServer::Result("-1", -1), FakeGameServer::Result("1.0", 1),
                     FakeGameServer::Result(Value(), 9), "text", ValueArray{},
                     FakeGameServer::Result(2, "number id"), FakeGameServer::Result("2", "again")});
         },
         "ok true",
         {noResponse, R"(ok "number id")"}},
        {"no result",
         [](const Batch& b) {
             // An answer with the right id but neither result nor error counts as success with
             // null, unlike an answer that is missing altogether.
             return FakeGameServer::Answer(b, {Record{{"id", "1"}}});
         },
         "ok true",
         {"ok null", noResponse}},
        {"not JSON",
         [](const Batch&) {
             return LoopbackHttpServer::Response{200, "<html>", {}};
         },
         R"(error {"code":"transport_error","data":"invalid JSON at byte 0: expected a value"})",
         {noResponse, noResponse}},
        {"not an object",
         [](const Batch&) { return FakeGameServer::Json(ValueArray{1}); },
         R"(error {"code":"transport_error","data":"the answer is Array, not an object"})",
         {noResponse, noResponse}},
        {"responses not an array",
         [&](const Batch& b) {
             return with(b, {{"responses", "all"}});
         },
         R"(error {"code":"transport_error","data":"\"responses\" is String, not an array"})",
         {noResponse, noResponse}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case installs its reply under the same path before the batch runs, so the cases
        // depend on their order in no other way.
        game->service("/api/auth", c.reply);
        const Run run = runBatch("/api/auth");
        EXPECT_EQ(run.batch, c.batch);
        EXPECT_EQ(run.calls, c.calls);
    }
    EXPECT_TRUE(uncaught().empty());
}

// The transport failures: each rejects the batch with {code: "transport_error", data:
// {internal_code, error_data}}, leaves every call "got_no_response" and logs one warning.
TEST_F(ClientAPIBatchTest, TransportFailuresRejectTheBatchAndLog) {
    game->serveText("/api/error", "<html>down</html>", 500);
    game->http.serve("/api/moved",
                     LoopbackHttpServer::Response{307, "", {{"Location", "/api/elsewhere"}}});
    // The redirect target would answer properly, so a client that followed the redirect would end
    // in success and the check for status 307 would fail.
    game->service("/api/elsewhere");
    // 16 << 20 is 16777216 bytes, so this body is 16 MiB and one byte, just enough to be refused
    // as too large.
    game->serveText("/api/huge", std::string((size_t{16} << 20) + 1, ' '));
    const std::vector<std::pair<std::string, std::string>> failures = {
        {"/api/error", "HTTP status 500"},
        {"/api/moved", "HTTP status 307"},
        {"/api/huge", "(too_large)"},
    };
    for (const auto& [path, detail] : failures) {
        SCOPED_TRACE(path);
        // Cleared for every path, so that the warning found below cannot come from an earlier
        // round.
        log.lines.clear();
        const Run run = runBatch(path);
        EXPECT_NE(run.batch.find(detail), std::string::npos) << run.batch;
        // With 0 as its start position rfind can match only at the very beginning, which makes
        // this a prefix test; the text after error_data varies with the failure.
        EXPECT_EQ(
            run.batch.rfind(
                R"(error {"code":"transport_error","data":{"internal_code":"io_error","error_data":)",
                0),
            0u)
            << run.batch;
        EXPECT_EQ(run.calls[1], R"(error {"code":"session_error","data":"got_no_response"})");
        const auto warnings = log.at("warning");
        ASSERT_FALSE(warnings.empty());
        EXPECT_EQ(warnings.back().sender, "clientapi");
        EXPECT_EQ(warnings.back().text.rfind("Request to Auth:0.0.1 rejected with io_error: ", 0),
                  0u)
            << warnings.back().text;
    }
    // The redirect was not followed: its target never saw the body.
    EXPECT_EQ(game->http.requestCount("/api/elsewhere"), 0u);
}

TEST_F(ClientAPIBatchTest, NoServerSaveSilencesTheTransportWarning) {
    if (!kestrel::DeveloperData::DeveloperBuild)
        GTEST_SKIP() << "developer flags exist only in developer builds";
    game->serveText("/api/error", "", 500);
    kestrel::DeveloperData::Instance().write("no-server-save", true);
    log.lines.clear();
    const Run run = runBatch("/api/error");
    // The instance is shared by the whole process, so the flag has to be taken back or later tests
    // would miss their warnings. It may go only after the run has ended, since the warning is due
    // while the batch fails.
    kestrel::DeveloperData::Instance().write("no-server-save", nullptr);
    EXPECT_EQ(run.batch.rfind(R"(error {"code":"transport_error")", 0), 0u) << run.batch;
    for (const auto& line : log.lines)
        EXPECT_NE(line.sender, "clientapi") << line.text;
}

TEST_F(ClientAPIBatchTest, ReleaseBuildsPostOnlyOverHttpsOrToLoopback) {
    struct Address {
        const char* url;
        bool allowedInRelease;
    };
    const std::vector<Address> addresses = {
        {"https://game.example/api/auth", true},
        {"HTTPS://game.example/api/auth", true},
        {"http://127.0.0.1/api/auth", true},
        {"http://127.0.0.1:8080/api/auth", true},
        {"http://[::1]:8080/api/auth", true},
        {"http://127.0.0.1", true},
        {"http://game.example/api/auth", false},
        {"http://127.0.0.1.game.example/api/auth", false},
        {"http://127.0.0.1@game.example/api/auth", false},
        {"http://127.0.0.1:80x/api/auth", false},
        {"ftp://127.0.0.1/api/auth", false},
        {"//game.example/api/auth", false},
    };
    for (const auto& a : addresses) {
        SCOPED_TRACE(a.url);
        const bool allowed = !kestrel::ServerCall::Refusal(a.url).has_value();
        // A developer build allows every address in the table, so the expectation there is true
        // throughout, and the column decides only in other builds.
        EXPECT_EQ(allowed, a.allowedInRelease || kestrel::DeveloperData::DeveloperBuild);
    }
    if (kestrel::DeveloperData::DeveloperBuild)
        return;
    ClientAPI service("http://game.example/api/auth", "Auth:0.0.1");
    auto batch = service.startBatch();
    auto call = watch(batch->call("login", Record{}));
    auto whole = watch(batch->submit());
    runUntil([&] { return call->settled && whole->settled; });
    EXPECT_EQ(render(*whole),
              R"(error {"code":"transport_error","data":{"internal_code":"security_error",)"
              R"("error_data":"the game server is reached over https only, not at )"
              R"(http://game.example/api/auth"}})");
    // Here client is an inherited member of the fixture, which is why the local ClientAPI is
    // called service. Its list of urls stays empty because the refusal comes before a request is
    // made, and yet it arrives through the promises and not as an exception.
    EXPECT_TRUE(client.urls.empty());
}

TEST_F(ClientAPIBatchTest, BatchesInFlightTogetherAreIndependent) {
    game->service("/api/auth");
    ClientAPI client(game->url("/api/auth"), "Auth:0.0.1");
    auto a = client.startBatch();
    auto b = client.startBatch();
    auto callA = watch(a->call("first", Record{}));
    auto callB = watch(b->call("second", Record{}));
    // The second batch is submitted before the first has an answer. Each answer must find its own
    // batch, and the echoed method names would reveal a mix-up.
    a->submit();
    b->submit();
    runUntil([&] { return callA->settled && callB->settled; });
    EXPECT_EQ(render(*callA), R"(ok {"method":"first","args":{}})");
    EXPECT_EQ(render(*callB), R"(ok {"method":"second","args":{}})");
    EXPECT_NE(a->sessionId(), b->sessionId());
}

TEST_F(ClientAPIBatchTest, MisuseRaisesNamingTheServiceAndMethod) {
    ClientAPI client(game->url("/api/auth"), "Save:0.0.1");
    auto batch = client.startBatch();
    try {
        // Misuse throws at the call itself and not through a promise. The refused call leaves the
        // batch usable, so the submit below still goes through.
        batch->call("write", Value(3));
        ADD_FAILURE() << "took a number as arguments";
    } catch (const kestrel::TypeError& e) {
        EXPECT_STREQ(e.what(),
                     "batch of Save:0.0.1: the arguments of \"write\" are Number, not an object");
    }
    // From here on the batch is closed, whether or not an answer has come. The loop is not run in
    // between, so both errors below depend on the submit alone.
    batch->submit();
    try {
        batch->call("late", Record{});
        ADD_FAILURE() << "took a call after submit";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "batch of Save:0.0.1: call \"late\" added after submit");
    }
    try {
        batch->submit();
        ADD_FAILURE() << "submitted twice";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "batch of Save:0.0.1 submitted twice");
    }
}

// Nobody looks at the batch's own promise: its rejection is handled all the same.
TEST_F(ClientAPIBatchTest, ARejectedBatchLeavesNoUncaughtError) {
    game->serveText("/api/auth", "not json");
    ClientAPI client(game->url("/api/auth"), "Auth:0.0.1");
    auto batch = client.startBatch();
    auto call = watch(batch->call("m", Record{}));
    // The returned promise is dropped on purpose, and the reply is not JSON, so it will be
    // rejected with nobody watching it.
    batch->submit();
    runUntil([&] { return call->settled; });
    // A few more frames give a late report of an uncaught error the time to arrive before the list
    // is checked.
    for (int i = 0; i < 3; ++i)
        frame(0);
    EXPECT_EQ(render(*call), R"(error {"code":"session_error","data":"got_no_response"})");
    EXPECT_TRUE(uncaught().empty());
}

}  // namespace
