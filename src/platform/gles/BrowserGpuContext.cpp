/*
 * Creates a WebGL 2 context on the page's canvas and ties its lifetime to an object. Create makes
 * the context current before start(), and a context_ of 0 means destroyed, which backendLost
 * reports as lost.
 */
#include "platform/gles/BrowserGpuContext.h"

#if defined(__EMSCRIPTEN__)

#include <emscripten/html5.h>

namespace kestrel::platform {

std::unique_ptr<BrowserGpuContext> BrowserGpuContext::Create(const std::string& canvas,
                                                             int32_t antialias,
                                                             bool depthAndStencil) {
    EmscriptenWebGLContextAttributes attributes;
    // Fills in the defaults first, so that the fields not set below hold defined values.
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // WebGL asks only whether to antialias; the sample count is the browser's.
    attributes.antialias = antialias > 0;
    attributes.depth = depthAndStencil;
    attributes.stencil = depthAndStencil;
    attributes.premultipliedAlpha = true;
    attributes.alpha = true;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(canvas.c_str(), &attributes);
    // Valid handles are positive; zero or a negative result code is a failure, and its number goes
    // into the message.
    if (context <= 0)
        throw GpuError("WebGL 2: no context on " + canvas + " (" + std::to_string(context) + ")");
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        emscripten_webgl_destroy_context(context);
        throw GpuError("WebGL 2: cannot make the context on " + canvas + " current");
    }
    std::unique_ptr<BrowserGpuContext> gpu(new BrowserGpuContext());
    // Stored before start(), so that the destructor frees the context if start() throws.
    gpu->context_ = static_cast<int>(context);
    gpu->start();
    return gpu;
}

BrowserGpuContext::~BrowserGpuContext() {
    destroyContext();
}

bool BrowserGpuContext::backendLost() const {
    return !context_ || emscripten_is_webgl_context_lost(context_);
}

void BrowserGpuContext::destroyContext() {
    if (!context_)
        return;
    emscripten_webgl_destroy_context(context_);
    // The zero turns a second call, such as the destructor's, into a no-op.
    context_ = 0;
}

}  // namespace kestrel::platform

#endif
