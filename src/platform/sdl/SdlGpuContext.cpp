#include "platform/sdl/SdlGpuContext.h"

#include <string>

namespace kestrel::platform {

std::unique_ptr<SdlGpuContext> SdlGpuContext::Create(SDL_Window* window,
                                                     std::function<void()> beforeSwap) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    std::unique_ptr<SdlGpuContext> gpu(new SdlGpuContext(window, std::move(beforeSwap)));
    gpu->context_ = SDL_GL_CreateContext(window);
    if (!gpu->context_)
        throw GpuError(std::string("SDL: no OpenGL ES 3 context: ") + SDL_GetError());
    if (SDL_GL_MakeCurrent(window, gpu->context_) != 0)
        throw GpuError(std::string("SDL: cannot make the context current: ") + SDL_GetError());
    // Presenting waits for the display's refresh where the driver offers it; the host then
    // paces its frames on that wait (SdlHost). Refused, the host paces on its own clock.
    SDL_GL_SetSwapInterval(1);
    gpu->start();
    return gpu;
}

SdlGpuContext::~SdlGpuContext() {
    destroyContext();
}

void SdlGpuContext::destroyContext() {
    if (!context_)
        return;
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
}

}  // namespace kestrel::platform
