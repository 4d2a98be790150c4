#pragma once
// The batch renderer every visual draws through. Draw calls become vertices and 16-bit
// indices written straight into the frame's scratch memory through the device's vertex
// streaming (positions transformed on the CPU by the matrix latched per polygon, colours
// packed premultiplied), and state changes go through the device's caching setters, so
// consecutive draws without a change between them merge into one. Clipping is done with the
// stencil: the convex clip polygon is computed on the CPU and written with a reference value
// not used before in the frame.
//
// Two mends of the frame's protocol:
// - A stack left above its base by a frame that failed (an error ends the frame wherever it
//   is) would put every later frame under its pushes: begin logs and resets the matrix,
//   colour, projection and clip stacks. Popping below a base raises "render_stack".
// - The device applies the low 8 bits of a reference value, so the 256th value of a frame
//   would meet the cleared 0 and earlier polygons: instead the stencil alone is cleared and
//   the values start again at 1.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/render/Clipping.h"
#include "display/render/ColorStack.h"
#include "display/texture/TextureProvider.h"
#include "math/Matrix2D.h"
#include "render/RenderDevice.h"
#include "render/RenderProgram.h"
#include "render/VertexDescriptor.h"
#include "render/scene/Matrix3D.h"

namespace kestrel {

class DisplayObject;

class Render2D {
public:
    static constexpr int MATRIX_SLOTS = 1024;
    static constexpr int32_t MAX_REFERENCE = 255;
    // The quads drawQuads writes as one batch at most; longer runs take several.
    static constexpr size_t MAX_RUN_QUADS = 1024;

    // An axis-aligned quad in the current matrix's space with its texture rectangle.
    struct Quad {
        double x1, y1, x2, y2, u1, v1, u2, v2;
    };

    explicit Render2D(RenderDevice& device);
    ~Render2D();
    Render2D(const Render2D&) = delete;
    Render2D& operator=(const Render2D&) = delete;

    // False, doing nothing, without a GPU context.
    bool begin();
    void end();
    bool set_enabled(bool flag);
    bool enabled() const { return enabled_; }
    // How many frames begin has started; what is read once per frame is keyed on it.
    int64_t frameNumber() const { return frameNumber_; }

    RenderDevice& device() { return device_; }
    // The white 1×1 texture; 0 while it is not loaded.
    int32_t empty_texture() const { return emptyTexture_->texture_id(); }

    // The tree's entry points; both do nothing for null. prerender prepares the visible
    // descendants of object (not object itself); render draws object without pushing its own
    // transform or colour.
    void prerender(DisplayObject* object);
    void render(DisplayObject* object);

    // Projection.
    void setOrtho2D(double left, double top, double right, double bottom);
    void push_projection();
    void pop_projection();
    const Matrix3D& getProjectionMatrix() const { return mvp_; }
    double getRenderWidth() const { return renderWidth_; }
    double getRenderHeight() const { return renderHeight_; }

    // Matrices: a push stores current × given (the given matrix maps first).
    void pushMatrix(const Matrix2D& matrix);
    void loadMatrix(const Matrix2D& matrix);
    void popMatrix();
    const Matrix2D& getCurrentMatrix() const { return matrices_[matrixIdx_]; }
    int matrixDepth() const { return matrixIdx_; }
    void pushTransform(const Matrix2D& matrix, double red, double green, double blue, double alpha,
                       double blend);
    void popTransform();

    // Colour.
    void pushColor(double red, double green, double blue, double alpha, double blend);
    void popColor();
    void updateCurrentColor(double red, double green, double blue, double alpha, double blend);
    uint32_t getCurrentColor() const { return colorStack_.concatenatedColor(); }

    // Geometry: the caller writes exactly the vertices and triangles it reserved.
    int32_t beginPolygon(int32_t vertex_count, int32_t triangle_count);
    void addVertex(double x, double y, double u, double v);
    void addVertexWithColor(double x, double y, double u, double v, double red, double green,
                            double blue, double alpha);
    void addPosition(double x, double y);
    void add_ff(double x, double y);
    void add_fff(double x, double y, double z);
    void add_ffff(double x, double y, double z, double w);
    void addTriangle(int32_t i1, int32_t i2, int32_t i3);
    void drawQuad(double x1, double y1, double x2, double y2, double u1, double v1, double u2,
                  double v2);
    // Draws a run of quads with the current texture, colour and matrix: the same vertices,
    // triangles and draw calls as a drawQuad per quad, written straight into the batch (a
    // batch of up to MAX_RUN_QUADS that does not fit the vertex chunk's rest starts the next
    // chunk where single quads would still have filled it).
    void drawQuads(const Quad* quads, size_t count);

    // Device state.
    void setTexture(int32_t slot, int32_t texture_id);
    void setTextureSizeUniform(int32_t index) { textureSizeUniform_ = index; }
    void setBlendMode(int32_t src, int32_t dst);

    // Clipping.
    void pushClip(double x1, double y1, double x2, double y2);
    void popClip();
    void pushClipRect(double left, double top, double right, double bottom);
    void popClipRect();
    void validate_clipping();
    void on_stencil_invalidated() { clippingValid_ = false; }
    void set_custom_stencil(bool flag);
    int32_t takeNextUnusedReferenceValue();
    int32_t stencil_reference() const { return stencilReference_; }
    bool clipping_valid() const { return clippingValid_; }

    RenderProgram main_program;
    RenderProgram stencil_program;
    const VertexDescriptor main_vertex_descriptor;
    const VertexDescriptor stencil_vertex_descriptr;

private:
    struct Projection {
        double left, top, width, height;
    };
    void enable();
    void disable();
    void loadProjection();
    void resetStacks();
    void writeVertex(double x, double y, double u, double v, uint32_t color);

    RenderDevice& device_;
    TextureProviderPtr emptyTexture_;
    Clipping clipping_;
    ColorStack& colorStack_;
    std::vector<Matrix2D> matrices_;
    int matrixIdx_ = 0;
    std::vector<Projection> projections_;
    size_t currentProjection_ = 0;
    Matrix3D mvp_;
    double renderWidth_ = 0, renderHeight_ = 0;
    bool clippingValid_ = false;
    bool customStencil_ = false;
    bool enabled_ = false;
    bool savedStreaming_ = false;
    const VertexDescriptor* savedDescriptor_ = nullptr;
    int32_t textureSizeUniform_ = -1;
    int32_t stencilReference_ = 0;
    int64_t frameNumber_ = 0;
    uint32_t color_ = 0;
    double a_ = 1, b_ = 0, tx_ = 0, c_ = 0, d_ = 1, ty_ = 0;
    int32_t vertexPtr_ = 0, indexPtr_ = 0;
};

}  // namespace kestrel
