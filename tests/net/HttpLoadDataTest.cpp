/*
 * Runs HttpLoadData against a loopback server and compares what its listener hears: the data or
 * one error, and then a completion. Start sets a load going with a transcript of its own, and the
 * transcript fills only while runUntil turns the frames. Tests therefore start all their loads
 * first, wait until Done holds for each, and then compare the transcripts. Clients and limits are
 * process-wide settings that some tests change.
 */
#include <gtest/gtest.h>

#include "net/HttpTestSupport.h"
#include "platform/http/CurlHttpClient.h"

using namespace kestrel;
using http_testing::HttpTest;
using http_testing::LoadTranscript;

namespace {

// Keeps the loader next to the transcript that listens to it, so a test can cancel the load and
// still read what was reported.
struct Load {
    std::shared_ptr<LoadTranscript> t = std::make_shared<LoadTranscript>();
    std::shared_ptr<HttpLoadData> loader;
};

// The load is already under way when this returns, but its transcript is still empty, so a test
// can start several before it waits.
Load Start(HttpRequest request, HttpLoadData::Format format = HttpLoadData::Format::Text) {
    Load l;
    l.loader = HttpLoadData::Make(std::move(request), l.t, format);
    l.loader->load();
    return l;
}

// rfind at position 0 tests for a prefix, so an ok, an error and a cancelled completion all end
// the wait, and the test then checks which one came. The test for no lines has to come first,
// because back() on an empty vector is undefined.
bool Done(const Load& l) {
    return !l.t->lines.empty() && l.t->lines.back().rfind("completed", 0) == 0;
}

}  // namespace

TEST_F(HttpTest, TextAndBinaryBodiesArriveWithProgress) {
    server->serve("/a.txt", "hello there");
    Load text = Start(HttpRequest::URL(server->base() + "/a.txt"));
    Load bin = Start(HttpRequest::URL(server->base() + "/a.txt"), HttpLoadData::Format::Binary);
    EXPECT_TRUE(text.t->lines.empty()) << "nothing is reported inside load()";
    runUntil([&] { return Done(text) && Done(bin); });
    EXPECT_EQ(text.t->joined(), "text 'hello there' | completed ok");
    EXPECT_EQ(bin.t->joined(), "bytes 'hello there' | completed ok");
    ASSERT_FALSE(text.t->progress.empty());
    // "hello there" has 11 bytes, so the last report covers the whole body.
    EXPECT_EQ(text.t->progress.back().first, 11);
}

TEST_F(HttpTest, QueryValuesReachTheServerAsTheyWereGiven) {
    // The served path is the exact text the request must carry. The plus, the space and the
    // ampersand are escaped so that they stay part of the value, é goes out as %E9 and € as %u20AC
    // instead of as UTF-8 bytes, and / and @ stay plain. Any other spelling would ask for an
    // address that is not served.
    server->serve("/q?v=1%2B2%20%26&k=%E9&e=%u20AC/@", "ok");
    Load l = Start(HttpRequest::URL(server->base() + "/q")
                       .withParam("v", "1+2 &")
                       .withParam("k", "é")
                       .withParam("e", "€/@"));
    runUntil([&] { return Done(l); });
    EXPECT_EQ(l.t->joined(), "text 'ok' | completed ok");
}

TEST_F(HttpTest, NonSuccessStatusFailsWithTheStatusAndNoData) {
    struct Case {
        int status;
        std::string expected;
    };
    // The 302 comes without a Location header, so there is nothing to follow and it fails like the
    // other two. The HTML body never shows up as a text line.
    const Case cases[] = {
        {404, "error io_error io_error: HTTP status 404 from URL/missing | completed error"},
        {500, "error io_error io_error: HTTP status 500 from URL/missing | completed error"},
        {302, "error io_error io_error: HTTP status 302 from URL/missing | completed error"},
    };
    for (const Case& c : cases) {
        server->serve("/missing", {c.status, "<html>error page</html>", {}});
        Load l = Start(HttpRequest::URL(server->base() + "/missing"));
        runUntil([&] { return Done(l); });
        std::string expected = c.expected;
        // The server's address is known only at run time, so the table holds the three letters URL
        // in its place.
        expected.replace(expected.find("URL"), 3, server->base());
        EXPECT_EQ(l.t->joined(), expected) << c.status;
        const auto* e = l.t->error.errorAs<KestrelError>();
        ASSERT_NE(e, nullptr);
        // The status can be read back from the error itself, so callers need not take it out of
        // the message.
        EXPECT_EQ(HttpLoadData::StatusOf(*e), c.status);
    }
}

TEST_F(HttpTest, RedirectsAreFollowedOverHttpOnly) {
    server->serve("/final", "arrived");
    server->serve("/hop", {302, "", {{"Location", "/final"}}});
    // The load of /to-file is sent on to a local file, and the third load below asks for that file
    // directly. Both must end with the kind "protocol" and without any of the file's content.
    server->serve("/to-file", {302, "", {{"Location", "file:///etc/hostname"}}});
    Load hop = Start(HttpRequest::URL(server->base() + "/hop"));
    Load toFile = Start(HttpRequest::URL(server->base() + "/to-file"));
    Load file = Start(HttpRequest::URL("file:///etc/hostname"));
    runUntil([&] { return Done(hop) && Done(toFile) && Done(file); });
    EXPECT_EQ(hop.t->joined(), "text 'arrived' | completed ok");
    for (const Load* l : {&toFile, &file}) {
        const auto* e = l->t->error.errorAs<KestrelError>();
        ASSERT_NE(e, nullptr) << l->t->joined();
        EXPECT_EQ(e->code(), "io_error");
        EXPECT_EQ(e->getParam("kind").asString(), "protocol") << e->toString();
    }
    // Only /hop leads here, and following it takes a single request.
    EXPECT_EQ(server->requestCount("/final"), 1u);
}

// A transfer that starts on https may be redirected to https only; one on http to either.
TEST(CurlRedirects, AnHttpsStartKeepsItsRedirectsOnHttps) {
    const std::pair<const char*, const char*> rows[] = {
        {"https://h.example/a", "https"},
        {"HTTPS://h.example/a", "https"},
        {"http://h.example/a", "http,https"},
        {"httpsx://h.example", "http,https"},
        {"https:", "http,https"},
    };
    for (const auto& [url, protocols] : rows)
        EXPECT_STREQ(platform::RedirectProtocols(url), protocols) << url;
}

// A text answer is held to the services' limit and bytes to the content limit, whether the
// server announces the length (refused before the body) or not (stopped as it arrives).
TEST_F(HttpTest, AnswersPastTheirKindsLimitFailNamingTheAddressAndTheLimit) {
    // The body of 2000 bytes lies between the two limits, so the same address fails as text and
    // arrives as bytes. The body of 200000 is past both.
    platform::Http::settings().maxApiAnswerBytes = 1000;
    platform::Http::settings().maxContentBytes = 3000;
    // Exactly 1000 bytes still pass, as only a larger answer is refused.
    server->serve("/at-limit", std::string(1000, 'a'));
    server->serve("/announced", std::string(2000, 'b'));
    server->serveUnannounced("/open", std::string(200000, 'c'));
    Load atLimit = Start(HttpRequest::URL(server->base() + "/at-limit"));
    Load announced = Start(HttpRequest::URL(server->base() + "/announced"));
    Load open = Start(HttpRequest::URL(server->base() + "/open"));
    Load content =
        Start(HttpRequest::URL(server->base() + "/announced"), HttpLoadData::Format::Binary);
    Load openContent =
        Start(HttpRequest::URL(server->base() + "/open"), HttpLoadData::Format::Binary);
    runUntil([&] {
        return Done(atLimit) && Done(announced) && Done(open) && Done(content) && Done(openContent);
    });
    EXPECT_EQ(atLimit.t->joined(), "text '" + std::string(1000, 'a') + "' | completed ok");
    EXPECT_EQ(content.t->joined(), "bytes '" + std::string(2000, 'b') + "' | completed ok");
    const std::pair<const Load*, std::string> failed[] = {
        {&announced, "/announced is larger than the limit of 1000 bytes"},
        {&open, "/open is larger than the limit of 1000 bytes"},
        {&openContent, "/open is larger than the limit of 3000 bytes"},
    };
    for (const auto& [load, tail] : failed) {
        const auto* e = load->t->error.errorAs<KestrelError>();
        // The transcript may hold a very long body, so only its start goes into the failure
        // message.
        ASSERT_NE(e, nullptr) << load->t->joined().substr(0, 80);
        EXPECT_EQ(e->code(), "io_error");
        EXPECT_EQ(e->getParam("kind").asString(), "too_large");
        EXPECT_EQ(e->getParam("reason").asString(), "the answer from " + server->base() + tail);
        EXPECT_EQ(load->t->lines.back(), "completed error");
    }
}

TEST_F(HttpTest, StalledAndRefusedTransfersFail) {
    // A short limit makes the stalled transfer give up while the test is still waiting.
    platform::Http::settings().transferTimeoutMs = 300;
    server->stall("/slow");
    // A port that was listening a moment ago and is closed now refuses connections.
    std::string closed;
    {
        // Destroying this server at the end of the block closes its port, so only the copied
        // address outlives it.
        testing_support::LoopbackHttpServer gone;
        closed = gone.base();
    }
    Load slow = Start(HttpRequest::URL(server->base() + "/slow"));
    Load refused = Start(HttpRequest::URL(closed + "/x"));
    runUntil([&] { return Done(slow) && Done(refused); });
    const auto* s = slow.t->error.errorAs<KestrelError>();
    const auto* r = refused.t->error.errorAs<KestrelError>();
    // Both pointers are used below, so the test has to stop here if either load ended without a
    // KestrelError.
    ASSERT_TRUE(s && r);
    EXPECT_EQ(s->getParam("kind").asString(), "timeout");
    EXPECT_EQ(r->getParam("kind").asString(), "network");
    EXPECT_EQ(slow.t->lines.back(), "completed error");
}

TEST_F(HttpTest, CancelReportsOnceAndSilencesTheTransfer) {
    server->serve("/a", "body");
    Load l = Start(HttpRequest::URL(server->base() + "/a"));
    // The cancellation is reported inside the call, before another frame runs, and the second call
    // adds nothing.
    l.loader->cancel();
    l.loader->cancel();
    EXPECT_EQ(l.t->joined(), "error cancelled | completed cancelled");
    // The transfer is given up at once and not at the next frame.
    EXPECT_EQ(client.active(), 0u);
    // These frames give an answer that is already on its way the chance to arrive, and it must not
    // reach the listener.
    for (int i = 0; i < 20; ++i)
        frame(0);
    EXPECT_EQ(l.t->joined(), "error cancelled | completed cancelled");

    Load done = Start(HttpRequest::URL(server->base() + "/a"));
    runUntil([&] { return Done(done); });
    // The load has completed by now, so cancelling it changes nothing and adds no second
    // completion.
    done.loader->cancel();
    EXPECT_EQ(done.t->joined(), "text 'body' | completed ok");
}

TEST_F(HttpTest, DroppedLoaderStillCompletes) {
    server->serve("/a", "kept");
    auto t = std::make_shared<LoadTranscript>();
    // The test's only reference to the loader ends with this statement. Whatever runs the transfer
    // has to keep the loader alive until the completion is reported.
    HttpLoadData::Make(HttpRequest::URL(server->base() + "/a"), t)->load();
    runUntil([&] { return !t->lines.empty() && t->lines.back() == "completed ok"; });
    EXPECT_EQ(t->joined(), "text 'kept' | completed ok");
}

namespace {

// Stands in for a client that fails before any transfer exists: start throws, so there is never
// anything active.
class RefusingClient : public platform::IHttpClient {
public:
    std::unique_ptr<platform::IHttpTransfer> start(const platform::HttpRequestData& r,
                                                   platform::IHttpEvents&) override {
        throw std::runtime_error("no transport for " + r.url);
    }
    size_t active() const override { return 0; }
};

}  // namespace

TEST_F(HttpTest, ClientThatCannotStartFailsInsideLoad) {
    RefusingClient refusing;
    // The client is a local object, so the previous one is put back straight after load() and
    // ahead of the ASSERT checks, which could leave the test early.
    auto* previous = platform::Http::install(&refusing);
    auto listener = std::make_shared<HttpLoadDataPromiseListener>();
    // The exception from start does not leave load(). It reaches the listener as an error with the
    // code "exception" and the thrown text in its reason.
    HttpLoadData::Make(HttpRequest::URL("http://h/x"), listener)->load();
    platform::Http::install(previous);
    // The load has failed before the promise is watched, so a late watcher must still be told the
    // outcome, here within one frame.
    auto o = watch(listener->getPromise());
    frame(0);
    ASSERT_TRUE(o->settled);
    const auto* e = o->value.errorAs<KestrelError>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code(), "exception");
    EXPECT_NE(e->why().find("no transport for http://h/x"), std::string::npos) << e->why();
}

TEST_F(HttpTest, PromiseListenerKeepsTheStatusOfTheFailure) {
    auto listener = std::make_shared<HttpLoadDataPromiseListener>();
    std::vector<double> seen;
    listener->setProgressListener([&](double amount, double) { seen.push_back(amount); });
    // Nothing is served at this address, so the server answers 404, and that status must survive
    // the way through the promise.
    HttpLoadData::Make(HttpRequest::URL(server->base() + "/nothing"), listener)->load();
    auto o = watch(listener->getPromise());
    runUntil([&] { return o->settled; });
    const auto* e = o->value.errorAs<KestrelError>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code(), "io_error");
    EXPECT_EQ(HttpLoadData::StatusOf(*e), 404);
}
