// The preloader on the desktop's stage: its picture is one of the stage's painted layers,
// blended over the finished frame in a real SDL window with an OpenGL ES context (under a
// display when there is one, else on SDL's offscreen driver; skipped where neither gives a
// context), and gone from the frame after the finished routine.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "async/Async.h"
#include "match3/app/GameLauncher.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/posix/PosixServices.h"
#include "platform/sdl/SdlStage.h"
#include "promise/Promise.h"
#include "shell/loading/Preloader.h"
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
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        started_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("preloader", 0, 0, WindowWidth, WindowHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window_)
            GTEST_SKIP() << "no SDL window: " << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0)
            GTEST_SKIP() << "no OpenGL ES 3 context: " << SDL_GetError();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        if (w != WindowWidth || h != WindowHeight)
            GTEST_SKIP() << "the drawable is " << w << " x " << h;
        stage_ = std::make_unique<platform::SdlStage>(window_, clock_);
    }
    void TearDown() override {
        stage_.reset();
        if (context_)
            SDL_GL_DeleteContext(context_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (started_)
            SDL_Quit();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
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
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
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
