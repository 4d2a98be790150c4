#pragma once
// Test rig of the GPU drawing tests: a render device on OpenGL ES 3 over EGL (llvmpipe on
// machines without a GPU), a 2D renderer, and scenes drawn over an opaque black clear and
// read back. In the web build the same tests run in the browser page of the golden images
// (tests/display/browser/), on WebGL 2 in a canvas of the rig's size made anew for each test,
// so no state of an earlier test's context is left in it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "display/render/Render2D.h"
#include "error/KestrelError.h"
#include "promise/Promise.h"

#if defined(__EMSCRIPTEN__)
#include "platform/gles/BrowserGpuContext.h"
#include "support/BrowserCanvas.h"
#else
#include "platform/egl/EglGpuContext.h"
#endif

namespace kestrel::testsupport {

class GpuRig : public ::testing::Test {
protected:
    explicit GpuRig(int width = 64, int height = 64) : width_(width), height_(height) {}

    void SetUp() override {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        Promise::ResetForTesting();
        ColorStack::Instance().clear();
#if defined(__EMSCRIPTEN__)
        ReplaceCanvas(width_, height_);
#endif
        previous_ = platform::IRenderHost::install(&host);
        device.initialize(width_, height_, 0, true);
        try {
            host.deliverDue();
        } catch (const KestrelError& e) {
            FAIL() << e.toString();
        }
        Promise::ProcessAll();
        ASSERT_TRUE(device.check_context());
        render = std::make_unique<Render2D>(device);
        Promise::ProcessAll();
        ASSERT_NE(render->empty_texture(), 0);
    }
    void TearDown() override {
        render.reset();
        platform::IRenderHost::install(previous_);
        ColorStack::Instance().clear();
        Promise::ResetForTesting();
    }

    void scene(const std::function<void(Render2D&)>& draw) {
        device.begin();
        device.clear(0, 0, 0, 1, 1, 0, RenderDevice::CLEAR_MASK_ALL);
        ASSERT_TRUE(render->begin());
        render->setOrtho2D(0, 0, width_, height_);
        draw(*render);
        render->end();
        shot = device.present_for_screenshot();
    }

#if defined(__EMSCRIPTEN__)
    platform::BrowserRenderHost host{"#canvas"};
#else
    platform::EglRenderHost host;
#endif
    platform::IRenderHost* previous_ = nullptr;
    RenderDevice device;
    std::unique_ptr<Render2D> render;
    Bitmap shot;

private:
    int width_, height_;
};

}  // namespace kestrel::testsupport
