#pragma once
// WebGL 2 in the page's canvas, through emscripten's OpenGL ES 3 layer (web build only). The
// back buffer is the canvas's drawing buffer, which the browser presents after each frame.

#include <memory>
#include <string>

#include "platform/gles/GlesGpuContext.h"

namespace kestrel::platform {

#if defined(__EMSCRIPTEN__)

class BrowserGpuContext : public GlesGpuContext {
public:
    // A context on the canvas of that CSS selector; raises GpuError when the browser gives
    // no WebGL 2 context.
    static std::unique_ptr<BrowserGpuContext> Create(const std::string& canvas, int32_t antialias,
                                                     bool depthAndStencil);
    ~BrowserGpuContext() override;

protected:
    bool backendLost() const override;
    void swapBuffers() override {}
    void destroyContext() override;

private:
    BrowserGpuContext() : GlesGpuContext(false) {}

    int context_ = 0;
};

// Announces the canvas's contexts; after a loss the browser's restored context is a new one.
class BrowserRenderHost : public AnnouncingRenderHost {
public:
    explicit BrowserRenderHost(std::string canvas) : canvas_(std::move(canvas)) {}

protected:
    std::unique_ptr<IGpuContext> make() override {
        return BrowserGpuContext::Create(canvas_, 0, true);
    }
    void markLost(IGpuContext& context) override { context.debugReset(); }

private:
    std::string canvas_;
};

#endif

}  // namespace kestrel::platform
