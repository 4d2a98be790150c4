#pragma once
// OpenGL ES 3 in an SDL2 window: the back buffer is the window's framebuffer.

#include <SDL.h>

#include <memory>

#include "platform/gles/GlesGpuContext.h"

namespace kestrel::platform {

class SdlGpuContext : public GlesGpuContext {
public:
    // Raises GpuError with SDL's message when the window gets no ES 3 context.
    static std::unique_ptr<SdlGpuContext> Create(SDL_Window* window);
    ~SdlGpuContext() override;

protected:
    bool backendLost() const override { return context_ == nullptr; }
    void swapBuffers() override { SDL_GL_SwapWindow(window_); }
    void destroyContext() override;

private:
    explicit SdlGpuContext(SDL_Window* window) : GlesGpuContext(false), window_(window) {}

    SDL_Window* window_;
    SDL_GLContext context_ = nullptr;
};

// Announces the window's contexts.
class SdlRenderHost : public AnnouncingRenderHost {
public:
    explicit SdlRenderHost(SDL_Window* window) : window_(window) {}

protected:
    std::unique_ptr<IGpuContext> make() override { return SdlGpuContext::Create(window_); }
    void markLost(IGpuContext& context) override { context.debugReset(); }

private:
    SDL_Window* window_;
};

}  // namespace kestrel::platform
