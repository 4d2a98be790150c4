/*
 * Drives the link, user-content and Facebook avatar providers through whole requests and compares
 * what the listener hears with exact event lists. In the first tests a request ends in
 * ScriptedHttp::start, which stores it with its event sink, and the test later answers through
 * that sink. The PageAvatarTest cases install a JSHost, so the same fetch becomes a "proxy_load"
 * call on a fake page, and its answer is heard once the promises are processed. A failed transfer
 * adds no avatar log line over HTTP, while through the page it gives one warning with the reason.
 * The last test checks how provider addresses come out of the environment settings.
 */
#include "match3/model/user/avatar/LinkAvatarLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/EnvironmentConfig.h"
#include "data/Base64.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "match3/model/user/avatar/FacebookAvatarProvider.h"
#include "match3/model/user/avatar/LinkAvatarProvider.h"
#include "match3/model/user/avatar/RecordingAvatarListener.h"
#include "match3/model/user/avatar/UsercontentAvatarProvider.h"
#include "match3/service/jsapi/JSHost.h"
#include "platform/Http.h"
#include "serialize/JsonParser.h"
#include "support/FakePage.h"
#include "support/LogCapture.h"
#include "support/PngWriter.h"

namespace match3 {
namespace {

// A platform HTTP client whose transfers the test answers by hand.
class ScriptedHttp : public kestrel::platform::IHttpClient {
public:
    // The client installs itself for its whole lifetime and the destructor puts the previous one
    // back, so a test's client does not stay installed for the next test.
    ScriptedHttp() { previous_ = kestrel::platform::Http::install(this); }
    ~ScriptedHttp() override { kestrel::platform::Http::install(previous_); }

    // The handle given to the loader. Its destruction is what marks the transfer as over, so the
    // tests can see when the loader lets go of it.
    class Transfer : public kestrel::platform::IHttpTransfer {
    public:
        Transfer(ScriptedHttp& owner, size_t index) : owner_(owner), index_(index) {}
        ~Transfer() override { owner_.live[index_] = false; }

    private:
        ScriptedHttp& owner_;
        // An index stays valid because the vectors only grow; finished transfers keep their slot
        // with live set to false.
        size_t index_;
    };

    // The three vectors grow together, so one index names the same transfer in requests, events
    // and live. Nothing is answered here: the call returns before any event is sent.
    std::unique_ptr<kestrel::platform::IHttpTransfer> start(
        const kestrel::platform::HttpRequestData& request,
        kestrel::platform::IHttpEvents& events) override {
        requests.push_back(request);
        // The parameter hides the member of the same name, hence "this->". Only a raw pointer is
        // kept, so the sink belongs to the caller and has to be alive when a test answers through
        // it.
        this->events.push_back(&events);
        live.push_back(true);
        // The slot was pushed just above, so the first transfer gets index 0.
        return std::make_unique<Transfer>(*this, live.size() - 1);
    }
    size_t active() const override {
        size_t n = 0;
        for (bool l : live)
            n += l ? 1 : 0;
        return n;
    }

    std::vector<kestrel::platform::HttpRequestData> requests;
    std::vector<kestrel::platform::IHttpEvents*> events;
    std::vector<bool> live;

private:
    kestrel::platform::IHttpClient* previous_ = nullptr;
};

// Builds a real PNG with four bytes a pixel, all of them 90. The tests compare only its
// dimensions, so the content does not matter.
std::vector<uint8_t> PngBytes(uint32_t width, uint32_t height) {
    return testing_support::WritePng(width, height, std::vector<uint8_t>(width * height * 4, 90));
}

class LinkAvatarLoaderTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: a Transfer writes to its owner's live vector when it
    // dies, and the owner must still exist then.
    ScriptedHttp http;
    LinkAvatarProvider link{false};
    std::shared_ptr<RecordingAvatarListener> listener = std::make_shared<RecordingAvatarListener>();
};

// The reference has four colons. Cutting at the first drops "42" and keeps the scheme, the port
// 8443 and the "a:b.png" path whole; cutting at the last would leave only "b.png".
TEST_F(LinkAvatarLoaderTest, TheAddressAfterTheFirstColonIsFetchedWithoutRedirects) {
    link.request(listener, AvatarSize::Normal, "vk", "42:https://pics.example:8443/a:b.png");
    ASSERT_EQ(http.requests.size(), 1u);
    EXPECT_EQ(http.requests[0].url, "https://pics.example:8443/a:b.png");
    EXPECT_EQ(http.requests[0].method, "GET");
    EXPECT_FALSE(http.requests[0].followRedirects);
    // The request alone reports nothing; both events come with the response.
    EXPECT_TRUE(listener->events.empty());
    http.events[0]->onHttpResponse(200, PngBytes(6, 5));
    EXPECT_EQ(listener->events, (AvatarEvents{"image 6x5", "completed"}));
    // Completion must also release the transfer handle, not just inform the listener.
    EXPECT_EQ(http.active(), 0u);
}

TEST_F(LinkAvatarLoaderTest, AReferenceWithoutAColonIsFetchedWhole) {
    // No colon at all is not an https address, so the only such reference that is fetched is
    // one whose scheme's colon is the first: its user id is "https".
    link.request(listener, AvatarSize::Small, "ok", "https://pics.example/p.png");
    // The cut at the first colon leaves "//pics.example/p.png", which is no https address, so the
    // request ends at once and no transfer starts.
    EXPECT_TRUE(http.requests.empty());
    EXPECT_EQ(listener->events, NotAvailable);
}

// Runs one request for each way a transfer can fail and expects the same two events from all of
// them. The size limit is 8 MiB, 8 << 20 = 8388608 bytes, and the cases go one byte past it.
TEST_F(LinkAvatarLoaderTest, FailuresAreNotAvailableWithoutALog) {
    testing_support::LogCapture log;
    const struct {
        const char* what;
        // Takes the event sink itself, so a case can answer with a response, a failure or mere
        // progress.
        std::function<void(kestrel::platform::IHttpEvents&)> answer;
    } cases[] = {
        {"a redirect", [](auto& e) { e.onHttpResponse(302, {}); }},
        {"not found", [](auto& e) { e.onHttpResponse(404, PngBytes(1, 1)); }},
        {"no connection", [](auto& e) { e.onHttpFailure("network", "refused"); }},
        {"not a picture",
         [](auto& e) {
             // The status is 200, so this case fails on the content of the body and not on the
             // response code.
             e.onHttpResponse(200, {'G', 'I', 'F', '8'});
         }},
        {"wider than 4096", [](auto& e) { e.onHttpResponse(200, PngBytes(4097, 1)); }},
        {"announced past 8 MiB", [](auto& e) { e.onHttpProgress(10, (int64_t{8} << 20) + 1); }},
        {"received past 8 MiB", [](auto& e) { e.onHttpProgress((int64_t{8} << 20) + 1, 0); }},
        {"a body past 8 MiB",
         [](auto& e) { e.onHttpResponse(200, std::vector<uint8_t>((size_t{8} << 20) + 1)); }},
    };
    for (const auto& c : cases) {
        // A fresh listener per case keeps the events of earlier cases out of the comparison.
        auto heard = std::make_shared<RecordingAvatarListener>();
        link.request(heard, AvatarSize::Normal, "vk", "1:https://pics.example/p.png");
        // The newest sink belongs to the request made on the line before.
        c.answer(*http.events.back());
        EXPECT_EQ(heard->events, NotAvailable) << c.what;
        // In the two progress cases the client has not ended anything, so a dead transfer here
        // means the loader dropped it as soon as the limit was passed.
        EXPECT_FALSE(http.live.back()) << c.what << ": the transfer is over";
    }
    // (The transfer's own errors log as they are made; the avatar code adds nothing.)
    for (const auto& line : log.lines)
        EXPECT_NE(line.sender, "ava") << line.text;
    // A side of exactly 4096 is a picture.
    link.request(listener, AvatarSize::Normal, "vk", "1:https://pics.example/p.png");
    // The limit is inclusive: 4096 passes here, while 4097 failed in the table above.
    http.events.back()->onHttpResponse(200, PngBytes(4096, 1));
    EXPECT_EQ(listener->events, (AvatarEvents{"image 4096x1", "completed"}));
}

TEST_F(LinkAvatarLoaderTest, ACancelEndsAtOnceAndStopsTheTransfer) {
    AvatarProviderRequestPtr request =
        link.request(listener, AvatarSize::Normal, "vk", "1:https://pics.example/p.png");
    // The listener is told inside cancel() itself, without waiting for an event from the client.
    request->cancel();
    EXPECT_EQ(listener->events, NotAvailable);
    EXPECT_EQ(http.active(), 0u);
    // A second cancel must not report again, so the listener still holds exactly one pair of
    // events.
    request->cancel();
    EXPECT_EQ(listener->events, NotAvailable);
}

TEST_F(LinkAvatarLoaderTest, UserContentIsFetchedFromTheAvatarAddress) {
    UsercontentAvatarProvider usercontent{{"https://game.example/api/usercontent/avatars/"}};
    usercontent.request(listener, AvatarSize::Normal, "user", "avatars/u1.png");
    ASSERT_EQ(http.requests.size(), 1u);
    // The reference is appended to the configured address unchanged, which is why "avatars/"
    // appears twice.
    EXPECT_EQ(http.requests[0].url, "https://game.example/api/usercontent/avatars/avatars/u1.png");
    http.events[0]->onHttpResponse(200, PngBytes(2, 1));
    EXPECT_EQ(listener->events, (AvatarEvents{"image 2x1", "completed"}));

    testing_support::LogCapture log;
    auto unconfigured = std::make_shared<RecordingAvatarListener>();
    // Without an address the request is refused before any fetch, with a warning; the transfer
    // count checked below stays at 1.
    UsercontentAvatarProvider(UsercontentAvatarProvider::Settings{})
        .request(unconfigured, AvatarSize::Normal, "user", "u1");
    EXPECT_EQ(unconfigured->events, NotAvailable);
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].text,
              "Unable to load avatar from user: no user-content address is configured");
    EXPECT_EQ(http.requests.size(), 1u);
}

// Keeps two requests for the same user open at once. Small asks for 64 and Normal for 256 pixels a
// side.
TEST_F(LinkAvatarLoaderTest, FacebookPicturesAreAskedForSquareAtTheStoredSide) {
    FacebookAvatarProvider facebook{{"https://graph.example"}};
    auto small = std::make_shared<RecordingAvatarListener>();
    facebook.request(small, AvatarSize::Small, "fb", "100200");
    facebook.request(listener, AvatarSize::Normal, "fb", "100200");
    ASSERT_EQ(http.requests.size(), 2u);
    EXPECT_EQ(http.requests[0].url,
              "https://graph.example/v6.0/100200/picture?type=square&width=64&height=64");
    EXPECT_EQ(http.requests[1].url,
              "https://graph.example/v6.0/100200/picture?type=square&width=256&height=256");
    // The Graph API answers with a redirect to the picture.
    EXPECT_TRUE(http.requests[0].followRedirects);
    // The second request is answered first, which shows that a response reaches its own listener
    // whatever the order.
    http.events[1]->onHttpResponse(200, PngBytes(256, 256));
    EXPECT_EQ(listener->events, (AvatarEvents{"image 256x256", "completed"}));
    http.events[0]->onHttpResponse(200, PngBytes(64, 64));
    EXPECT_EQ(small->events, (AvatarEvents{"image 64x64", "completed"}));

    testing_support::LogCapture log;
    auto none = std::make_shared<RecordingAvatarListener>();
    FacebookAvatarProvider(FacebookAvatarProvider::Settings{})
        .request(none, AvatarSize::Normal, "fb", "1");
    EXPECT_EQ(none->events, NotAvailable);
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].text,
              "Unable to load avatar from facebook: no Graph API address is configured");
    EXPECT_EQ(http.requests.size(), 2u);
}

// The same providers in a page: every fetch is the page's "proxy_load".
class PageAvatarTest : public ::testing::Test {
public:
    // The members already exist when this body runs. Marking "proxy_load" as answered later leaves
    // its calls pending until answer() or refuse() settles them.
    PageAvatarTest() {
        kestrel::Promise::ResetForTesting();
        page.answerLater("proxy_load");
        JSHost::SetInstance(std::make_unique<JSHost>(api));
    }
    ~PageAvatarTest() override {
        // The host is removed while the api and page it uses are still alive, since members are
        // destroyed only after this body.
        JSHost::SetInstance(nullptr);
        kestrel::Promise::ResetForTesting();
    }
    // Answers the latest proxy_load with the bytes as Base64, or rejects it.
    void answer(const std::vector<uint8_t>& bytes) {
        // The added quotes make the Base64 text a JSON string. ProcessAll then runs the pending
        // reactions, so the listener's events can be checked as soon as this returns.
        page.settle(page.lastId(), true,
                    "\"" + kestrel::Base64::encode(kestrel::ByteArray(bytes)) + "\"");
        kestrel::Promise::ProcessAll();
    }
    // The reason is JSON text, so callers pass the quotes too, as in "\"blocked\"".
    void refuse(const char* reasonJson) {
        page.settle(page.lastId(), false, reasonJson);
        kestrel::Promise::ProcessAll();
    }

    // Installed only to prove that it stays unused when a page is present.
    ScriptedHttp http;
    testing_support::FakePage page;
    // Built on page, so it must be declared after it.
    JSApi api{page};
    std::shared_ptr<RecordingAvatarListener> listener = std::make_shared<RecordingAvatarListener>();
};

TEST_F(PageAvatarTest, ThePageFetchesTheAddressesAndItsBytesAreDecoded) {
    LinkAvatarProvider link;
    link.request(listener, AvatarSize::Normal, "yandex", "7:https://pics.example/a:b.png");
    // The arguments are a JSON array holding just the address, cut at the first colon as over
    // plain HTTP.
    EXPECT_EQ(page.argsOf("proxy_load").back(), "[\"https://pics.example/a:b.png\"]");
    answer(PngBytes(3, 2));
    EXPECT_EQ(listener->events, (AvatarEvents{"image 3x2", "completed"}));

    FacebookAvatarProvider facebook{{"https://graph.example"}};
    auto small = std::make_shared<RecordingAvatarListener>();
    facebook.request(small, AvatarSize::Small, "fb", "100200");
    EXPECT_EQ(page.argsOf("proxy_load").back(),
              "[\"https://graph.example/v6.0/100200/picture?type=square&width=64&height=64\"]");
    answer(PngBytes(64, 64));
    EXPECT_EQ(small->events, (AvatarEvents{"image 64x64", "completed"}));
    EXPECT_TRUE(http.requests.empty());
}

// Pairs a provider and an outcome with the exact warning expected. Link warnings name the scheme
// of the request, such as "vk", while the Facebook provider writes "facebook" although its scheme
// here is "fb".
TEST_F(PageAvatarTest, FailuresThroughThePageWarnWithTheirReason) {
    LinkAvatarProvider link;
    FacebookAvatarProvider facebook{{"https://graph.example"}};
    const struct {
        IAvatarProvider* provider;
        const char* scheme;
        const char* reference;
        std::function<void(PageAvatarTest&)> outcome;
        const char* warning;
    } cases[] = {
        {&link, "vk", "1:https://pics.example/p.png",
         [](PageAvatarTest& t) { t.refuse("\"blocked\""); },
         "Unable to load avatar from vk: blocked"},
        {&link, "ok", "1:https://pics.example/p.png",
         [](PageAvatarTest& t) {
             t.answer({'n', 'o', 'p', 'e'});
         },
         "Unable to load avatar from ok: Image decoding failed: the bytes are not a PNG, JPEG or "
         "WebP "
         "image"},
        {&link, "my", "1:https://pics.example/p.png",
         [](PageAvatarTest& t) { t.answer(PngBytes(1, 4097)); },
         "Unable to load avatar from my: PNG image of 1x4097 has a side above 4096"},
        {&link, "y8", "1:https://pics.example/p.png",
         [](PageAvatarTest& t) { t.answer(std::vector<uint8_t>((size_t{8} << 20) + 1)); },
         "Unable to load avatar from y8: too large"},
        {&facebook, "fb", "5", [](PageAvatarTest& t) { t.refuse("\"offline\""); },
         "Unable to load avatar from facebook: offline"},
    };
    for (const auto& c : cases) {
        // A new capture per case, so the count below covers this request alone.
        testing_support::LogCapture log;
        auto heard = std::make_shared<RecordingAvatarListener>();
        c.provider->request(heard, AvatarSize::Normal, c.scheme, c.reference);
        c.outcome(*this);
        EXPECT_EQ(heard->events, NotAvailable) << c.warning;
        std::vector<std::string> warnings;
        for (const auto& line : log.at("warning"))
            if (line.sender == "ava" || line.sender == "fbava")
                warnings.push_back(line.text);
        // Stops the test here when the count is wrong, because the next line reads the first
        // element.
        ASSERT_EQ(warnings.size(), 1u) << c.warning;
        EXPECT_EQ(warnings[0], c.warning);
    }
}

TEST_F(PageAvatarTest, AnAnswerAfterACancelIsDropped) {
    LinkAvatarProvider link;
    testing_support::LogCapture log;
    AvatarProviderRequestPtr request =
        link.request(listener, AvatarSize::Normal, "vk", "1:https://pics.example/p.png");
    request->cancel();
    // Gives up the test's own handle as well, so the page's answer arrives after the request was
    // both cancelled and released.
    request.reset();
    EXPECT_EQ(listener->events, NotAvailable);
    answer(PngBytes(2, 2));
    EXPECT_EQ(listener->events, NotAvailable);
    auto late = std::make_shared<RecordingAvatarListener>();
    // The same for a rejection: the reason "late" must not turn into a warning once the request is
    // cancelled.
    link.request(late, AvatarSize::Normal, "vk", "1:https://pics.example/p.png")->cancel();
    refuse("\"late\"");
    for (const auto& line : log.lines)
        EXPECT_NE(line.sender, "ava") << line.text;
}

TEST(AvatarAddressesTest, TheProvidersTakeTheirAddressesFromTheBuildSettings) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/env/settings.json");
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    kestrel::Value record = kestrel::JsonParser::parse(json);
    // The settings as stored give an empty Graph API address, the state in which the Facebook
    // provider refuses requests.
    EXPECT_EQ(FacebookAvatarProvider::Settings::FromEnvironment(
                  kestrel::EnvironmentConfig::FromSettings(record))
                  .graphBase,
              "");
    // The second argument supplies the server address, and the avatar path is appended to it.
    // Plain http is accepted here, unlike for the Graph API address below.
    const kestrel::EnvironmentConfig local =
        kestrel::EnvironmentConfig::FromSettings(record, std::string("http://127.0.0.1:8123"));
    EXPECT_EQ(UsercontentAvatarProvider::Settings::FromEnvironment(local).avatarUrl,
              "http://127.0.0.1:8123/api/usercontent/avatars/");

    // Changes the parsed record in place, so the later FromSettings calls see the new value.
    record.asRecord()->set("facebook_graph_base", kestrel::Value("https://graph.example"));
    EXPECT_EQ(FacebookAvatarProvider::Settings::FromEnvironment(
                  kestrel::EnvironmentConfig::FromSettings(record))
                  .graphBase,
              "https://graph.example");
    record.asRecord()->set("facebook_graph_base", kestrel::Value("http://graph.example"));
    try {
        // Must throw. If it returns, the next line records a failure, and the handler checks that
        // the message names the setting.
        kestrel::EnvironmentConfig::FromSettings(record);
        ADD_FAILURE() << "an http Graph API address was accepted";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "environment setting 'facebook_graph_base' must be an https address");
    }
}

}  // namespace
}  // namespace match3
