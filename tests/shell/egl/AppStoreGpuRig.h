#pragma once
// The application started on the test content store at a given window size, headless over
// OpenGL ES on llvmpipe, for the GPU tests of the scenes its start script builds. The demo's
// particles draw their births from a golden sequence of the platform's random source.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "match3/app/GameLauncher.h"
#include "platform/headless/HeadlessHost.h"
#include "shell/ShellTestSupport.h"
#include "support/LogCapture.h"
#include "support/SequenceRandom.h"
#include "support/StoreLaunch.h"
#include "text/TextManager.h"

#if defined(__EMSCRIPTEN__)
#include "platform/gles/BrowserGpuContext.h"
#include "support/BrowserCanvas.h"
#else
#include "platform/egl/EglGpuContext.h"
#endif

namespace match3 {

// The GPU of the store's tests: EGL (llvmpipe) natively, the page's canvas "#canvas" in the
// web build's pages.
#if defined(__EMSCRIPTEN__)
class StoreRenderHost : public kestrel::platform::BrowserRenderHost {
public:
    StoreRenderHost() : BrowserRenderHost("#canvas") {}
};
#else
using StoreRenderHost = kestrel::platform::EglRenderHost;
#endif

// The last frame the launcher's scene drew: an empty frame reads the back buffer it left (the
// EGL back buffer is offscreen, and presenting keeps it).
inline kestrel::Bitmap LastFrame(GameLauncher& launcher) {
    kestrel::RenderDevice& device = launcher.game().context().render_device();
    device.begin();
    return device.present_for_screenshot();
}

class AppStoreGpuRig : public ::testing::Test {
protected:
    AppStoreGpuRig(int width, int height) : width_(width), height_(height) {}

    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        previous_ = kestrel::platform::IRenderHost::install(&gpu);
        launcher = testsupport::LaunchStore(host, GEMVALE_TEST_DATA "/app-store", width_, height_);
    }
    void TearDown() override {
        launcher.reset();
        kestrel::platform::IRenderHost::install(previous_);
        kestrel::TextManager::Instance().reset();
        kestrel::shelltest::ResetProcessWide();
    }
    bool has(const std::string& text) const {
        for (const auto& line : log.lines)
            if (line.text == text)
                return true;
        return false;
    }
    kestrel::Bitmap frame() { return LastFrame(*launcher); }

    kestrel::platform::HeadlessHost host;
    kestrel::testing::SequenceRandom random{kestrel::testing::SequenceRandom::Golden(4096)};
    StoreRenderHost gpu;
    kestrel::platform::IRenderHost* previous_ = nullptr;
    testing_support::LogCapture log;
    std::unique_ptr<GameLauncher> launcher;

private:
    int width_;
    int height_;
};

}  // namespace match3
