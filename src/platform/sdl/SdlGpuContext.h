#pragma once
// OpenGL ES 3 in an SDL2 window: the back buffer is the window's framebuffer.

#include <SDL.h>

#include <functional>
#include <memory>

#include "platform/gles/GlesGpuContext.h"

namespace kestrel::platform {

class SdlGpuContext : public GlesGpuContext {
public:
    // Raises GpuError with SDL's message when the window gets no ES 3 context.
    // beforeSwap draws what goes above the picture (the text-entry overlay).
    static std::unique_ptr<SdlGpuContext> Create(SDL_Window* window,
                                                 std::function<void()> beforeSwap = nullptr);
    ~SdlGpuContext() override;

protected:
    bool backendLost() const override { return context_ == nullptr; }
    void swapBuffers() override {
        if (beforeSwap_)
            beforeSwap_();
        SDL_GL_SwapWindow(window_);
    }
    void destroyContext() override;

private:
    SdlGpuContext(SDL_Window* window, std::function<void()> beforeSwap)
        : GlesGpuContext(false), window_(window), beforeSwap_(std::move(beforeSwap)) {}

    SDL_Window* window_;
    std::function<void()> beforeSwap_;
    SDL_GLContext context_ = nullptr;
};

// Announces the window's contexts.
class SdlRenderHost : public AnnouncingRenderHost {
public:
    explicit SdlRenderHost(SDL_Window* window) : window_(window) {}
    // Given to every context made afterwards.
    void setBeforeSwap(std::function<void()> draw) { beforeSwap_ = std::move(draw); }

protected:
    std::unique_ptr<IGpuContext> make() override {
        return SdlGpuContext::Create(window_, beforeSwap_);
    }
    void markLost(IGpuContext& context) override { context.debugReset(); }

private:
    SDL_Window* window_;
    std::function<void()> beforeSwap_;
};

}  // namespace kestrel::platform
