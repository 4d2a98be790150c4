#pragma once
// A bitmap drawn over the window's framebuffer as one textured quad, blended as premultiplied
// "over", leaving the GL state as it was: what the desktop draws above the GPU picture just
// before the buffers are swapped (the text-entry field, the stage's painted layers). Its GL
// objects belong to the context current when it first draws; a new context makes them anew.

#include <SDL.h>

#include <GLES3/gl3.h>

#include <cstdint>

namespace kestrel::platform {

class SdlOverlayQuad {
public:
    SdlOverlayQuad() = default;
    ~SdlOverlayQuad();
    SdlOverlayQuad(const SdlOverlayQuad&) = delete;
    SdlOverlayQuad& operator=(const SdlOverlayQuad&) = delete;

    // Draws the quad's texture with its top-left pixel at (x, y) of a framebuffer of
    // framebufferWidth × framebufferHeight pixels. When rgba is given (width × height pixels,
    // premultiplied RGBA) the texture takes it first; otherwise the last bitmap given in this
    // context is drawn again, and nothing is drawn when there is none. False when nothing
    // was drawn (no context, shaders that do not build).
    bool draw(const uint8_t* rgba, int32_t width, int32_t height, double x, double y,
              int32_t framebufferWidth, int32_t framebufferHeight);
    // Forgets the texture's bitmap, so that the next draw needs one.
    void forget() { loaded_ = false; }

private:
    bool prepare();

    SDL_GLContext context_ = nullptr;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
    bool loaded_ = false;
    int32_t width_ = 0, height_ = 0;
};

}  // namespace kestrel::platform
