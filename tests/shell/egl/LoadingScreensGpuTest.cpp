// The loading screens of the test content store's start-up, headless over OpenGL ES on
// llvmpipe: the preloader over the first frames (held there while the GPU context waits), and
// the loading overlay over the white frame of a restore after a simulated context loss. The
// headless stage keeps its native objects without drawing them, so each golden image is the
// scene's last frame with the painted object blended over it, as the desktop stage's layers
// draw it (premultiplied "over").
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "display/support/GoldenImage.h"
#include "shell/egl/AppStoreGpuRig.h"
#include "shell/loading/LoaderOverlay.h"
#include "support/FakePage.h"

namespace match3 {
namespace {

constexpr int ShotWidth = 640, ShotHeight = 400;

// The frame with the painted object over it.
kestrel::Bitmap WithLayer(kestrel::Bitmap frame, kestrel::platform::IPaintedStageObject& object) {
    int32_t width = 0, height = 0;
    const std::vector<uint8_t> px = object.paint(width, height);
    EXPECT_EQ(width, frame.width);
    EXPECT_EQ(height, frame.height);
    if (width != frame.width || height != frame.height)
        return frame;
    for (size_t i = 0; i < px.size(); i += 4) {
        const int alpha = px[i + 3];
        for (size_t ch = 0; ch < 4; ++ch)
            frame.pixels[i + ch] = static_cast<uint8_t>(
                px[i + ch] + (frame.pixels[i + ch] * (255 - alpha) + 127) / 255);
    }
    return frame;
}

class LoadingScreensGpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        previous_ = kestrel::platform::IRenderHost::install(&gpu);
        for (const char* notice :
             {"preload_ready", "swf_ready", "on_preload_progress", "on_preload_finished"})
            page.answer(notice, "null");
    }
    void TearDown() override {
        launcher.reset();
        kestrel::platform::IRenderHost::install(previous_);
        kestrel::TextManager::Instance().reset();
        kestrel::shelltest::ResetProcessWide();
    }
    void tick(int64_t ms = 16) {
        gpu.deliverDue();
        host.tick(ms);
    }
    bool has(const std::string& text) const {
        return std::any_of(log.lines.begin(), log.lines.end(),
                           [&](const auto& line) { return line.text == text; });
    }
    void tickUntil(const std::string& text) {
        for (int i = 0; i < 300 && !has(text); ++i)
            tick();
        ASSERT_TRUE(has(text)) << text;
    }

    kestrel::platform::HeadlessHost host;
    StoreRenderHost gpu;
    kestrel::platform::IRenderHost* previous_ = nullptr;
    testing_support::FakePage page;
    testing_support::LogCapture log;
    std::unique_ptr<GameLauncher> launcher;
};

TEST_F(LoadingScreensGpuTest, ThePreloaderCoversTheFirstFramesWithItsBarAndDots) {
    // On a page, where the bar shows; the context waits, so the start script does not run.
    gpu.hold(true);
    launcher = testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/app-store", ShotWidth, ShotHeight,
                                        {}, {}, &page);
    kestrel::Preloader& preloader = launcher->preloader();
    for (int i = 0; i < 20 && !preloader.picture(); ++i)
        tick();
    ASSERT_NE(preloader.picture(), nullptr);
    // Two dot steps, half the content.
    tick(350);
    tick(350);
    launcher->game().context().onProgress(9073754);
    EXPECT_EQ(preloader.dotCounter(), 2);

    gpu.hold(false);
    tickUntil("Startup script done!");
    // The start script has reported the end of preloading: the picture goes at the next frame.
    ASSERT_FALSE(preloader.removed());
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(WithLayer(LastFrame(*launcher), preloader),
                                                    "rendered/loading-preloader"));
    tick();
    EXPECT_TRUE(preloader.removed());
}

TEST_F(LoadingScreensGpuTest, TheOverlayShowsOverTheWhiteRestoreFrameAfterAContextLoss) {
    launcher =
        testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/app-store", ShotWidth, ShotHeight);
    tickUntil("Startup script done!");
    for (int i = 0; i < 5; ++i)
        tick();
    ASSERT_TRUE(host.stage().natives().empty());

    gpu.hold(true);
    gpu.lose();
    tick();
    gpu.hold(false);
    tickUntil("GPU context restoring");
    ASSERT_EQ(host.stage().natives().size(), 1u);
    auto* overlay = dynamic_cast<kestrel::LoaderOverlay*>(host.stage().natives()[0]);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(kestrel::testsupport::MatchesGolden(WithLayer(LastFrame(*launcher), *overlay),
                                                    "rendered/loading-overlay"));
    tickUntil("GPU context restored");
    EXPECT_TRUE(host.stage().natives().empty());
}

}  // namespace
}  // namespace match3
