#pragma once
// The GPU context over OpenGL ES 3.0, shared by the EGL, SDL and WebGL 2 backends; a backend
// supplies making the context, presenting and telling a loss.
//
// Bitmaps are premultiplied BGRA, swizzled to RGBA at upload and back at read-back. A texture
// without mips has GL_TEXTURE_MAX_LEVEL 0; sampler slots are sampler objects. Constants live
// in a shadow register file (vc[128], fc[64]) uploaded into the current program before a draw.
// Under a render target clip-space y is negated, so row 0 of a rendered texture is its top,
// like an uploaded bitmap; scissors flip on the back buffer only; read-back rows come out top
// first.

#include <GLES3/gl3.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/RenderContext.h"

namespace kestrel::platform {

class GlesGpuContext : public IGpuContext {
public:
    static constexpr int VertexRegisters = 128;
    static constexpr int FragmentRegisters = 64;
    static constexpr int Slots = 8;

    ~GlesGpuContext() override;

    std::string driverInfo() const override;
    int32_t maxTextureSize() const override { return maxTextureSize_; }
    void configureBackBuffer(int32_t width, int32_t height, int32_t antialias,
                             bool depthAndStencil) override;
    int32_t backBufferWidth() const override { return width_; }
    int32_t backBufferHeight() const override { return height_; }

    GpuHandle createTexture(int32_t width, int32_t height, bool mipmapped,
                            bool renderTarget) override;
    void uploadTexture(GpuHandle texture, int32_t level, int32_t width, int32_t height,
                       const uint8_t* bgra) override;
    void deleteTexture(GpuHandle texture) override;
    GpuHandle createProgram(const std::string& vertex, const std::string& fragment) override;
    void deleteProgram(GpuHandle program) override;
    GpuHandle createIndexBuffer(int32_t count, const uint8_t* zeros) override;
    GpuHandle createVertexBuffer(int32_t vertices, int32_t wordsPerVertex,
                                 const uint8_t* zeros) override;
    void uploadIndices(GpuHandle buffer, const uint8_t* data, int32_t count) override;
    void uploadVertices(GpuHandle buffer, const uint8_t* data, int32_t bytes) override;

    void clear(double red, double green, double blue, double alpha, double depth, uint32_t stencil,
               uint32_t mask) override;
    void setProgram(GpuHandle program) override;
    void setTexture(int32_t slot, GpuHandle texture) override;
    void setSampler(int32_t slot, int32_t wrap, int32_t filter, int32_t mipFilter) override;
    void setStream(int32_t slot, GpuHandle buffer, int32_t offsetWords, int32_t format) override;
    void setVertexConstant(int32_t index, const double (&value)[4]) override;
    void setFragmentConstant(int32_t index, const double (&value)[4]) override;
    void setBlend(int32_t source, int32_t destination) override;
    void setDepth(bool write, int32_t compare) override;
    void setStencilReference(int32_t value, int32_t readMask, int32_t writeMask) override;
    void setStencilActions(int32_t compare, int32_t bothPass, int32_t depthFail,
                           int32_t stencilFail) override;
    void beginRenderTarget(GpuHandle texture, bool depthAndStencil) override;
    void endRenderTarget() override;
    void setScissor(double left, double top, double right, double bottom) override;
    void unsetScissor() override;
    void drawTriangles(GpuHandle indices, int32_t firstIndex, int32_t triangles) override;
    void present() override;
    std::vector<uint8_t> readBackBuffer() override;
    void debugReset() override;

protected:
    // `offscreen`: the back buffer is a framebuffer object of the context's own (surfaceless
    // contexts); otherwise it is the window's framebuffer 0.
    explicit GlesGpuContext(bool offscreen);
    // Called by the backend once its context is current.
    void start();
    // Whether the backend's context reports itself lost.
    virtual bool backendLost() const = 0;
    virtual void swapBuffers() = 0;
    virtual void destroyContext() = 0;
    bool disposed() const { return disposed_; }

private:
    struct Program {
        GLint vc = -1, fc = -1, flip = -1;
        uint64_t uploaded = 0;  // the register version last uploaded
        float flipped = 0;
    };
    struct Texture {
        int32_t width = 0, height = 0;
        GLuint framebuffer = 0, depthStencil = 0;
    };
    struct Stream {
        GLuint buffer = 0;
        int32_t offset = 0, format = 0;
    };

    void live(const char* call) const;
    void check(const char* call) const;
    void releaseBackBuffer();
    void bindTarget();
    void restoreUnit();
    void applyStreams();
    void applyStencil();
    void applyDepth();
    int32_t targetHeight() const;

    bool offscreen_;
    bool disposed_ = false;
    int32_t maxTextureSize_ = 0;
    int32_t width_ = 0, height_ = 0;
    int32_t samples_ = 0;
    GLuint backFramebuffer_ = 0, backColor_ = 0, backDepth_ = 0;
    GLuint resolveFramebuffer_ = 0, resolveColor_ = 0;
    std::array<GLuint, Slots> samplers_{};
    std::map<GLuint, Texture> textures_;
    std::map<GLuint, Program> programs_;
    std::map<GLuint, int32_t> vertexStrides_;  // words per vertex
    GLuint program_ = 0;
    GLuint target_ = 0;  // the render-target texture, 0 for the back buffer
    std::array<Stream, Slots> streams_{};
    // What the replay bound to each texture unit, restored after uploads bind their own.
    std::array<GLuint, Slots> boundTextures_{};
    int32_t activeUnit_ = 0;
    bool streamsDirty_ = true;
    std::array<float, VertexRegisters * 4> vc_{};
    std::array<float, FragmentRegisters * 4> fc_{};
    uint64_t registers_ = 1;
    int32_t stencilRef_ = 0, stencilRead_ = 255, stencilWrite_ = 255;
    int32_t stencilCompare_ = 1, stencilPass_ = 1, stencilDepthFail_ = 1, stencilFail_ = 1;
    bool depthWrite_ = true;
    int32_t depthCompare_ = 5;
    bool scissor_ = false;
    bool anisotropy_ = false;
};

}  // namespace kestrel::platform
