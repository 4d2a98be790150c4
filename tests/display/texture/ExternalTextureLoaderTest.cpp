/*
 * Drives the loader that fetches images by address through a fake image service and a fake HTTP
 * client, both installed globally for the length of a test. A failed image load leads to a
 * cache-busting HTTP request, and a good answer to that leads to another load of the same address
 * before the next "?attempt=" address is tried. The tests read the resulting order from the
 * recorded addresses, request lines and log. Giving up is not a rejection: the load resolves with
 * texture id 0 and a warning carries the reason.
 */
#include "display/texture/ExternalTextureLoader.h"

#include "display/texture/ExternalImageService.h"
#include "display/texture/TextureRig.h"
#include "platform/Http.h"

#include <map>
#include <set>

namespace kestrel {
namespace {

using testsupport::TextureRig;

// Image loads by address: each fails with "broken <url>" unless the test lists a bitmap for
// its n-th load of that address.
class FakeImages : public IExternalImageService {
public:
    PromisePtr load(const std::string& url) override {
        urls.push_back(url);
        // The count starts at 0 and is raised first, so keys begin at 1: the second load of
        // "mem:/ext/b.png?attempt=1" looks up "mem:/ext/b.png?attempt=1#2".
        const std::string key = url + "#" + std::to_string(++counts[url]);
        if (succeed.count(key))
            return Promise::Resolve(
                std::make_shared<BitmapValue>(Bitmap{3, 2, std::vector<uint8_t>(24, 255)}));
        return Promise::Reject("broken " + url);
    }
    std::vector<std::string> urls;
    std::map<std::string, int> counts;
    std::set<std::string> succeed;
};

// Transfers answered when the test says so, with the status it gives.
class FakeHttp : public platform::IHttpClient {
public:
    struct Transfer : platform::IHttpTransfer {};
    std::unique_ptr<platform::IHttpTransfer> start(const platform::HttpRequestData& request,
                                                   platform::IHttpEvents& events) override {
        // The request becomes one line, "GET <url> | <header>: <value>", so method, address and
        // headers are compared together.
        std::string line = request.method + " " + request.url;
        for (const auto& [name, value] : request.headers)
            line += " | " + name + ": " + value;
        requests.push_back(line);
        // Only the address of the events object is kept, so it must outlive the wait for answer().
        pending.push_back(&events);
        return std::make_unique<Transfer>();
    }
    size_t active() const override { return pending.size(); }
    void answer(int32_t status) {
        // The list is taken out before the callbacks run, because a response may lead to a new
        // start(), which would grow the vector during the loop. Requests started that way wait for
        // the next answer().
        auto due = std::move(pending);
        pending.clear();
        for (platform::IHttpEvents* events : due)
            events->onHttpResponse(status, {});
    }
    std::vector<std::string> requests;
    std::vector<platform::IHttpEvents*> pending;
};

class ExternalTextureLoaderTest : public TextureRig {
protected:
    void SetUp() override {
        TextureRig::SetUp();
        // The previous service and client are kept so TearDown can put them back; the fakes are
        // members of the fixture and must not stay installed after it is gone.
        previousImages_ = ExternalImageService::install(&images);
        previousHttp_ = platform::Http::install(&http);
    }
    void TearDown() override {
        // Requests a test left waiting, such as the five of the in-flight test, get an answer and
        // a drain while the fakes are still installed and the loaders' promises have not been
        // reset.
        http.answer(500);
        Promise::ProcessAll();
        ExternalImageService::install(previousImages_);
        platform::Http::install(previousHttp_);
        TextureRig::TearDown();
    }
    // Runs the queue, answering every cache-busting request with the status, until the load
    // settles.
    std::string run(const PromisePtr& load, int32_t status) {
        // The bound of 20 rounds turns a load that never settles into the outcome "pending"
        // instead of an endless loop.
        for (int round = 0; round < 20 && load->status() == Promise::StatusPending; ++round) {
            Promise::ProcessAll();
            http.answer(status);
        }
        return outcome(load);
    }
    std::vector<std::string> lines(const std::string& level) const {
        std::vector<std::string> out;
        for (const auto& line : log.at(level))
            if (line.sender == "external-texture")
                out.push_back(line.text);
        return out;
    }

    FakeImages images;
    FakeHttp http;

private:
    IExternalImageService* previousImages_ = nullptr;
    platform::IHttpClient* previousHttp_ = nullptr;
};

TEST_F(ExternalTextureLoaderTest, FailingLoadsClimbTheRetryLadderAndGiveUpWithTheLastReason) {
    // The path has no extension; the loader settles on .webp when it is constructed, and all
    // addresses and messages below use the completed path.
    auto loader = std::make_shared<ExternalTextureLoader>(fs, Path::FromString("/ext/a"), 1, false);
    EXPECT_EQ(loader->path().asNormalizedString(), "/ext/a.webp");
    EXPECT_EQ(run(loader->load(device), 200), "ok 0");
    const std::string base = "mem:/ext/a.webp";
    // Three addresses with two loads each, one before and one after the cache-busting request,
    // make six loads and three requests.
    EXPECT_EQ(images.urls,
              (std::vector<std::string>{base, base, base + "?attempt=1", base + "?attempt=1",
                                        base + "?attempt=2", base + "?attempt=2"}));
    const std::string header = " | Cache-Control: no-cache, max-age=0, must-revalidate";
    EXPECT_EQ(http.requests, (std::vector<std::string>{"GET " + base + header,
                                                       "GET " + base + "?attempt=1" + header,
                                                       "GET " + base + "?attempt=2" + header}));
    EXPECT_EQ(lines("warning"), (std::vector<std::string>{"Failed to load /ext/a.webp: broken " +
                                                          base + "?attempt=2"}));
    // The first two addresses log three lines each and the last only two, 3 + 3 + 2 = 8: its
    // second failure ends the load and is reported by the warning instead.
    EXPECT_EQ(lines("info"), (std::vector<std::string>{
                                 "Performing cache-busting request on " + base,
                                 "Cache-busting request on " + base + " succeeded",
                                 "Failed to load image after cache busting request on " + base +
                                     " with: broken " + base,
                                 "Performing cache-busting request on " + base + "?attempt=1",
                                 "Cache-busting request on " + base + "?attempt=1 succeeded",
                                 "Failed to load image after cache busting request on " + base +
                                     "?attempt=1 with: broken " + base + "?attempt=1",
                                 "Performing cache-busting request on " + base + "?attempt=2",
                                 "Cache-busting request on " + base + "?attempt=2 succeeded"}));
    EXPECT_EQ(ExternalTextureLoader::CacheBustingRequestsInFlight(), 0);
}

TEST_F(ExternalTextureLoaderTest, ASecondLoadAfterCacheBustingMakesTheTexture) {
    // Only the second load of the first "?attempt=" address succeeds, so the loads are base, base,
    // attempt=1, attempt=1: four in all, and attempt=2 is never reached.
    images.succeed.insert("mem:/ext/b.png?attempt=1#2");
    auto loader =
        std::make_shared<ExternalTextureLoader>(fs, Path::FromString("/ext/b.png"), 1, true);
    std::string result = run(loader->load(device), 200);
    ASSERT_NE(result, "ok 0");
    // The result reads "ok <id>"; dropping its first three characters leaves the texture id.
    const int32_t id = std::stoi(result.substr(3));
    EXPECT_EQ(device.get_texture_width(id), 3);
    EXPECT_EQ(images.urls.size(), 4u);
}

TEST_F(ExternalTextureLoaderTest, AFailedOrUnsentCacheBustingRequestEndsTheLoadAtOnce) {
    auto loader =
        std::make_shared<ExternalTextureLoader>(fs, Path::FromString("/ext/c.jpg"), 1, false);
    // A 500 answer stops the ladder at its first step: the image is not loaded again and no
    // "?attempt=" address is tried.
    EXPECT_EQ(run(loader->load(device), 500), "ok 0");
    EXPECT_EQ(images.urls.size(), 1u);
    EXPECT_EQ(lines("warning").back(), "Failed to load /ext/c.jpg: broken mem:/ext/c.jpg");

    // Five requests in flight: the sixth failure sends none.
    std::vector<std::shared_ptr<ExternalTextureLoader>> waiting;
    std::vector<PromisePtr> loads;
    for (int i = 0; i < 5; ++i) {
        waiting.push_back(std::make_shared<ExternalTextureLoader>(
            fs, Path::FromString("/ext/w" + std::to_string(i) + ".png"), 1, false));
        loads.push_back(waiting.back()->load(device));
    }
    // The drain makes all five loads fail and send their requests. Nothing answers them, so they
    // stay in flight and use up the limit.
    Promise::ProcessAll();
    EXPECT_EQ(ExternalTextureLoader::CacheBustingRequestsInFlight(), 5);
    images.urls.clear();
    auto sixth =
        std::make_shared<ExternalTextureLoader>(fs, Path::FromString("/ext/d.png"), 1, false);
    PromisePtr load = sixth->load(device);
    // outcome() only drains the queue, whereas run() would also answer the five held requests and
    // free places.
    EXPECT_EQ(outcome(load), "ok 0");
    EXPECT_EQ(images.urls, (std::vector<std::string>{"mem:/ext/d.png"}));
    // One request from c.jpg and five from the waiting loads; d.png added none.
    EXPECT_EQ(http.requests.size(), 6u);
}

TEST_F(ExternalTextureLoaderTest, APathWithoutAnAddressFailsByName) {
    // Without an address there is nothing to hand to the image service, so the load gives up
    // before it and still resolves with 0.
    fs.namesAddresses = false;
    auto loader =
        std::make_shared<ExternalTextureLoader>(fs, Path::FromString("/ext/a.png"), 1, false);
    EXPECT_EQ(outcome(loader->load(device)), "ok 0");
    EXPECT_EQ(
        lines("warning"),
        (std::vector<std::string>{"Failed to load /ext/a.png: no URL for path '/ext/a.png'"}));
    EXPECT_TRUE(images.urls.empty());
}

}  // namespace
}  // namespace kestrel
