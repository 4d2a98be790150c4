#pragma once
// A GPU context that records every call as one text line, for tests and headless runs.
// Handles count up from 1 per kind. Its maximum texture size can be set; it can be made lost
// (driver "Disposed", every later call but a release raises GpuError) and made to refuse the
// next program with a given log. Uploaded bytes are recorded by their FNV-1a hash.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/RenderContext.h"

namespace kestrel::platform {

class RecordingGpuContext : public IGpuContext {
public:
    static constexpr const char* DriverName = "Headless recording renderer";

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

    const std::vector<std::string>& lines() const { return lines_; }
    // The lines so far, emptied.
    std::vector<std::string> take();
    void setMaxTextureSize(int32_t size) { maxTextureSize_ = size; }
    void lose() { lost_ = true; }
    bool lost() const { return lost_; }
    // The next createProgram raises GpuError with this log.
    void failNextProgram(std::string log) { compileFailure_ = std::move(log); }

private:
    void record(std::string line);
    void live(const char* call) const;

    std::vector<std::string> lines_;
    int32_t maxTextureSize_ = 4096;
    int32_t width_ = 0, height_ = 0;
    bool lost_ = false;
    std::string compileFailure_;
    GpuHandle nextTexture_ = 1, nextProgram_ = 1, nextBuffer_ = 1;
};

}  // namespace kestrel::platform
