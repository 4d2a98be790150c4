// The preloader on the desktop's stage: its picture is one of the stage's painted layers,
// blended over the finished frame in a real SDL window with an OpenGL ES context (under a
// display when there is one, else on SDL's offscreen driver; skipped where neither gives a
// context), and gone from the frame after the finished routine.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "async/Async.h"
#include "match3/app/GameLauncher.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/posix/PosixServices.h"
#include "platform/sdl/SdlStage.h"
#include "promise/Promise.h"
#include "shell/loading/Preloader.h"
#include "support/SdlTestWindow.h"
#include "utils/FreeList.h"  // GEMVALE_ASAN

namespace kestrel {
namespace {

// 0.1 of the loading picture's design size.
constexpr int WindowWidth = 162, WindowHeight = 96;

class PreloaderSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(GEMVALE_ASAN)
        GTEST_SKIP() << "the GL driver SDL loads and unloads is not leak-checked";
#endif
        if (const std::optional<std::string> why =
                sdl_.open("preloader", WindowWidth, WindowHeight))
            GTEST_SKIP() << *why;
        stage_ = std::make_unique<platform::SdlStage>(sdl_.window(), clock_);
    }
    void TearDown() override {
        stage_.reset();
        sdl_.close();
        Async::Instance().resetForTesting();
        Promise::ResetForTesting();
    }
    // The test store's loading pictures, read over the headless host's file events.
    std::shared_ptr<const LoadingArt> art() {
        std::shared_ptr<LoadingArt> art =
            LoadingArt::Read(match3::GameLauncher::PackageStore(GEMVALE_TEST_DATA "/app-store"));
        for (int i = 0; i < 20 && !art->settled(); ++i) {
            files_.tick(0);
            Async::Instance().process();
            Promise::ProcessAll();
        }
        EXPECT_TRUE(art->settled());
        return art;
    }
    // A finished red frame with the layers drawn over it.
    void frame() {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        stage_->drawLayers();
    }
    std::string pixel(int x, int y) {
        uint8_t rgba[4] = {};
        glReadPixels(x, WindowHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return std::to_string(rgba[0]) + "," + std::to_string(rgba[1]) + "," +
               std::to_string(rgba[2]);
    }

    platform::HeadlessHost files_;
    platform::SteadyClock clock_;
    kestrel::testsupport::SdlTestWindow sdl_;
    std::unique_ptr<platform::SdlStage> stage_;
};

TEST_F(PreloaderSdlTest, ThePictureCoversTheFrameUntilTheFrameAfterTheFinishedRoutine) {
    Preloader preloader(*stage_, art(), {});
    ASSERT_NE(preloader.picture(), nullptr);
    frame();
    // The ground, in the corners and between the gem and the bar.
    EXPECT_EQ(pixel(0, 0), "16,36,66");
    EXPECT_EQ(pixel(WindowWidth - 1, WindowHeight - 1), "16,36,66");
    EXPECT_EQ(pixel(81, 48), "16,36,66");
    // The gem's light core at the picture's (0, -140).
    EXPECT_EQ(pixel(81, 34), "150,240,150");

    preloader.finish();
    stage_->frame();
    frame();
    EXPECT_EQ(pixel(81, 48), "255,0,0");
}

}  // namespace
}  // namespace kestrel
