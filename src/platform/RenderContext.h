#pragma once
// The host's GPU context as the render device uses it. The device asks the installed render
// host for a context once; the host announces each context it creates (also a new one after
// a loss) and may report a loss. Announcements come between frames, never inside the request.
//
// The context speaks the device's codes (blend factors, comparisons, stencil actions, wrap,
// filter and mip filter, vertex formats, clear mask: the device's tables give the values).
// Handles are the context's own; 0 is none. Bitmaps cross it as premultiplied BGRA, rows top
// first. Once lost, the driver description reads "Disposed" and every call but a release
// raises GpuError.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrel::platform {

using GpuHandle = uint32_t;

// A failure of the GPU context; for a shader, the compile or link log.
class GpuError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IGpuContext {
public:
    static constexpr const char* DisposedDriver = "Disposed";

    virtual ~IGpuContext() = default;

    virtual std::string driverInfo() const = 0;
    virtual int32_t maxTextureSize() const = 0;
    virtual void configureBackBuffer(int32_t width, int32_t height, int32_t antialias,
                                     bool depthAndStencil) = 0;
    virtual int32_t backBufferWidth() const = 0;
    virtual int32_t backBufferHeight() const = 0;

    // A texture with mip levels when mipmapped, else one level only.
    virtual GpuHandle createTexture(int32_t width, int32_t height, bool mipmapped,
                                    bool renderTarget) = 0;
    virtual void uploadTexture(GpuHandle texture, int32_t level, int32_t width, int32_t height,
                               const uint8_t* bgra) = 0;
    virtual void deleteTexture(GpuHandle texture) = 0;
    // GLSL ES 3.00 sources; a compile or link failure raises GpuError with the log.
    virtual GpuHandle createProgram(const std::string& vertex, const std::string& fragment) = 0;
    virtual void deleteProgram(GpuHandle program) = 0;
    // Buffers for frequent updates, filled from `zeros` (count × 2 or vertices × 4 × words
    // bytes); a vertex buffer keeps its words per vertex as its stride.
    virtual GpuHandle createIndexBuffer(int32_t count, const uint8_t* zeros) = 0;
    virtual GpuHandle createVertexBuffer(int32_t vertices, int32_t wordsPerVertex,
                                         const uint8_t* zeros) = 0;
    virtual void uploadIndices(GpuHandle buffer, const uint8_t* data, int32_t count) = 0;
    virtual void uploadVertices(GpuHandle buffer, const uint8_t* data, int32_t bytes) = 0;

    // Replay of a frame's commands.
    virtual void clear(double red, double green, double blue, double alpha, double depth,
                       uint32_t stencil, uint32_t mask) = 0;
    virtual void setProgram(GpuHandle program) = 0;
    virtual void setTexture(int32_t slot, GpuHandle texture) = 0;
    virtual void setSampler(int32_t slot, int32_t wrap, int32_t filter, int32_t mipFilter) = 0;
    virtual void setStream(int32_t slot, GpuHandle buffer, int32_t offsetWords, int32_t format) = 0;
    virtual void setVertexConstant(int32_t index, const double (&value)[4]) = 0;
    virtual void setFragmentConstant(int32_t index, const double (&value)[4]) = 0;
    virtual void setBlend(int32_t source, int32_t destination) = 0;
    virtual void setDepth(bool write, int32_t compare) = 0;
    virtual void setStencilReference(int32_t value, int32_t readMask, int32_t writeMask) = 0;
    virtual void setStencilActions(int32_t compare, int32_t bothPass, int32_t depthFail,
                                   int32_t stencilFail) = 0;
    virtual void beginRenderTarget(GpuHandle texture, bool depthAndStencil) = 0;
    virtual void endRenderTarget() = 0;
    // Pixels of the current target, y down from its top.
    virtual void setScissor(double left, double top, double right, double bottom) = 0;
    virtual void unsetScissor() = 0;
    virtual void drawTriangles(GpuHandle indices, int32_t firstIndex, int32_t triangles) = 0;

    virtual void present() = 0;
    // The back buffer, rows top first, premultiplied BGRA.
    virtual std::vector<uint8_t> readBackBuffer() = 0;
    // Destroys the context; the host announces a new one at its next frame.
    virtual void debugReset() = 0;
};

class IRenderContextEvents {
public:
    virtual ~IRenderContextEvents() = default;
    // The context stays valid until the host announces another one or the receiver withdraws.
    virtual void onRenderContextAcquired(IGpuContext& context) = 0;
    virtual void onRenderContextLost() = 0;
    // The request failed (no GPU, no context of the profile asked for).
    virtual void onRenderContextError(const std::string& error) = 0;
};

class IRenderHost {
public:
    virtual ~IRenderHost() = default;
    virtual void requestRenderContext(IRenderContextEvents& events) = 0;
    // The requester is going: the host forgets it if it is the one it reports to, so that no
    // report reaches it afterwards.
    virtual void withdrawRenderContext(IRenderContextEvents& events) = 0;

    // The installed host; none until a host runtime installs one.
    static IRenderHost* current();
    // Installs a host (null removes it); returns the previous one.
    static IRenderHost* install(IRenderHost* host);
};

// A host that makes its own contexts: it announces one at the frame after the request
// (deliverDue, called between frames), and a new one at the frame after the current one was
// lost (also by its debugReset). A context that cannot be made is reported as an error.
class AnnouncingRenderHost : public IRenderHost {
public:
    AnnouncingRenderHost();
    ~AnnouncingRenderHost() override;

    // A request (also from a new receiver, after an earlier one was served) is delivered anew.
    void requestRenderContext(IRenderContextEvents& events) override;
    void withdrawRenderContext(IRenderContextEvents& events) override;
    // While held, a requested context is not delivered.
    void hold(bool held) { held_ = held; }
    bool requested() const { return receiver_ != nullptr; }
    void deliverDue();
    // The context is lost and the receiver told; the next deliverDue announces a new one.
    void lose();

protected:
    // A new context, current on this thread; raises GpuError when none can be made.
    virtual std::unique_ptr<IGpuContext> make() = 0;
    virtual void markLost(IGpuContext& context) = 0;
    IGpuContext* announced() const { return context_.get(); }

private:
    IRenderContextEvents* receiver_ = nullptr;
    bool held_ = false;
    bool delivered_ = false;
    std::unique_ptr<IGpuContext> context_;
};

}  // namespace kestrel::platform
