/*
 * Builds an OpenGL ES 3 context on Mesa's surfaceless display. Create goes from display to config
 * to context, makes the context current, and only then calls start(); a failed step throws a
 * GpuError with the EGL error code. The object owns the context until destroyContext, which the
 * destructor also calls.
 */
#include "platform/egl/EglGpuContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <string>

namespace kestrel::platform {

namespace {

// eglGetError reports the thread's latest EGL call and resets it, so call this straight after the
// failing one.
[[noreturn]] void fail(const std::string& step) {
    throw GpuError("EGL: " + step + " failed (error 0x" + [] {
        char text[16];
        std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(eglGetError()));
        return std::string(text);
    }() + ")");
}

}  // namespace

std::unique_ptr<EglGpuContext> EglGpuContext::Create() {
    // An extension entry point has to be looked up at run time.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        fail("eglGetPlatformDisplayEXT lookup");
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        fail("surfaceless display");
    if (!eglInitialize(display, nullptr, nullptr))
        fail("eglInitialize");
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        fail("eglBindAPI");
    // The default surface type asks for windows, which a surfaceless display has none of.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                       EGL_NONE};
    // eglChooseConfig can succeed with no match, so the count is checked too.
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        fail("ES 3 config");
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        fail("eglCreateContext");
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        eglDestroyContext(display, context);
        fail("eglMakeCurrent");
    }
    // From here the object owns the context: if start() throws, its destructor releases it.
    std::unique_ptr<EglGpuContext> gpu(new EglGpuContext());
    gpu->display_ = display;
    gpu->context_ = context;
    gpu->start();
    return gpu;
}

EglGpuContext::~EglGpuContext() {
    destroyContext();
}

bool EglGpuContext::backendLost() const {
    return !context_ || eglGetError() == EGL_CONTEXT_LOST;
}

void EglGpuContext::swapBuffers() {
    // The back buffer is offscreen: presenting finishes the frame's work.
    glFinish();
}

void EglGpuContext::destroyContext() {
    // Makes a repeated call harmless, such as an explicit one followed by the destructor's.
    if (!context_)
        return;
    // A newer context may be current by now; only this one's binding is dropped.
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    context_ = nullptr;
}

}  // namespace kestrel::platform
