/*
 * Checks image loads over HTTP by writing each listener call down as a text line and comparing the
 * whole list. The fixture's load() starts a request against the loopback server, then runs frames
 * until a line has arrived and no transfer is active. A cancel reports before cancel() returns,
 * and a client that throws on start reports before load() returns, so those two tests read the
 * transcript without running a frame in between.
 */
#include "net/http/HttpLoadImage.h"

#include <gtest/gtest.h>

#include "net/HttpTestSupport.h"
#include "support/PngWriter.h"

namespace {

using http_testing::HttpTest;
using kestrel::HttpLoadImage;
using kestrel::HttpRequest;

struct ImageTranscript : kestrel::IHttpLoadImageListener {
    std::vector<std::string> lines;
    void onImageReady(kestrel::platform::DecodedImage image) override {
        lines.push_back("image " + std::to_string(image.width) + "x" +
                        std::to_string(image.height) + " " + std::to_string(image.pixels.size()) +
                        " bytes");
    }
    void onImageError(const std::string& reason) override { lines.push_back("error " + reason); }
};

// The picture is opaque white, four bytes a pixel. Building the string from iterators keeps zero
// bytes inside the PNG from cutting it short.
std::string PngText(uint32_t width, uint32_t height) {
    const std::vector<uint8_t> png =
        testing_support::WritePng(width, height, std::vector<uint8_t>(width * height * 4, 255));
    return std::string(png.begin(), png.end());
}

class HttpLoadImageTest : public HttpTest {
protected:
    // The caller keeps no pointer to the loader, so the load must stay alive by itself until it
    // reports. Waiting for an idle client as well keeps one case's transfer from running into the
    // next.
    std::shared_ptr<ImageTranscript> load(HttpRequest request, HttpLoadImage::Limits limits = {}) {
        auto transcript = std::make_shared<ImageTranscript>();
        HttpLoadImage::Make(std::move(request), transcript, limits)->load();
        EXPECT_TRUE(transcript->lines.empty()) << "nothing is reported inside load()";
        runUntil([&] { return !transcript->lines.empty() && client.active() == 0; });
        return transcript;
    }
};

TEST_F(HttpLoadImageTest, APictureArrivesDecodedAndEveryFailureOnce) {
    if (IsSkipped())
        return;
    server->serve("/p.png", PngText(3, 2));
    server->serve("/text", "not a picture");
    server->serve("/big.png", PngText(64, 64));
    server->serve("/wide.png", PngText(20, 1));
    server->serve("/moved", {302, "", {{"Location", "/p.png"}}});
    HttpLoadImage::Limits small;
    small.maxBytes = 100;
    HttpLoadImage::Limits narrow;
    narrow.image.maxSide = 16;
    // A 3x2 picture at four bytes a pixel gives the 24 bytes expected. With redirects off the 302
    // itself becomes the error instead of leading to /p.png. The 20x1 picture fails on its longer
    // side, 20 against a limit of 16.
    const struct {
        HttpRequest request;
        HttpLoadImage::Limits limits;
        std::string expected;
    } cases[] = {
        {HttpRequest::URL(server->base() + "/p.png"), {}, "image 3x2 24 bytes"},
        {HttpRequest::URL(server->base() + "/moved"), {}, "image 3x2 24 bytes"},
        {std::move(HttpRequest::URL(server->base() + "/moved").withRedirects(false)),
         {},
         "error io_error: HTTP status 302 from " + server->base() + "/moved"},
        {HttpRequest::URL(server->base() + "/text"),
         {},
         "error Image decoding failed: the bytes are not a PNG, JPEG or WebP image"},
        {HttpRequest::URL(server->base() + "/big.png"), small, "error too large"},
        {HttpRequest::URL(server->base() + "/wide.png"), narrow,
         "error PNG image of 20x1 has a side above 16"},
    };
    for (const auto& c : cases) {
        const auto transcript = load(c.request, c.limits);
        // Comparing the whole list also catches a second report after the first.
        EXPECT_EQ(transcript->lines, std::vector<std::string>{c.expected});
    }
}

TEST_F(HttpLoadImageTest, ACancelReportsOnceAndStopsTheTransfer) {
    if (IsSkipped())
        return;
    server->stall("/slow.png");
    auto transcript = std::make_shared<ImageTranscript>();
    auto image =
        HttpLoadImage::Make(HttpRequest::URL(server->base() + "/slow.png"), transcript, {});
    image->load();
    // The cancel must meet a running transfer, otherwise the drop to zero below would prove
    // nothing.
    runUntil([&] { return client.active() == 1; });
    image->cancel();
    image->cancel();
    EXPECT_EQ(transcript->lines, std::vector<std::string>{"error cancelled"});
    EXPECT_EQ(client.active(), 0u);
}

TEST(HttpLoadImageStartTest, AClientThatCannotStartFailsInsideLoad) {
    class Refusing : public kestrel::platform::IHttpClient {
    public:
        std::unique_ptr<kestrel::platform::IHttpTransfer> start(
            const kestrel::platform::HttpRequestData&, kestrel::platform::IHttpEvents&) override {
            throw std::runtime_error("no transfers here");
        }
        size_t active() const override { return 0; }
    } refusing;
    kestrel::platform::IHttpClient* previous = kestrel::platform::Http::install(&refusing);
    auto transcript = std::make_shared<ImageTranscript>();
    // Nobody else holds the loader: it must outlive its own report.
    HttpLoadImage::Make(HttpRequest::URL("https://pics.example/p.png"), transcript, {})->load();
    // Restored before the assertions: a failing ASSERT returns at once and would leave a pointer
    // to the local client installed.
    kestrel::platform::Http::install(previous);
    ASSERT_EQ(transcript->lines.size(), 1u);
    EXPECT_EQ(transcript->lines[0].rfind("error ", 0), 0u) << transcript->lines[0];
}

}  // namespace
