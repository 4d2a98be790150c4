#pragma once
// OpenGL ES 3 through EGL without a window: Mesa's surfaceless platform, the back buffer a
// framebuffer object. On a machine without a GPU this is llvmpipe.

#include <memory>

#include "platform/gles/GlesGpuContext.h"

namespace kestrel::platform {

class EglGpuContext : public GlesGpuContext {
public:
    // Raises GpuError naming the step that failed (no surfaceless platform, no ES 3 config).
    static std::unique_ptr<EglGpuContext> Create();
    ~EglGpuContext() override;

protected:
    bool backendLost() const override;
    void swapBuffers() override;
    void destroyContext() override;

private:
    EglGpuContext() : GlesGpuContext(true) {}

    void* display_ = nullptr;
    void* context_ = nullptr;
};

// Announces EGL contexts.
class EglRenderHost : public AnnouncingRenderHost {
public:
    EglGpuContext* context() const { return static_cast<EglGpuContext*>(announced()); }

protected:
    std::unique_ptr<IGpuContext> make() override { return EglGpuContext::Create(); }
    void markLost(IGpuContext& context) override { context.debugReset(); }
};

}  // namespace kestrel::platform
