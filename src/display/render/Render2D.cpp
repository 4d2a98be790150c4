/*
 * Turns drawing calls into batched vertices and indices and keeps the device state they depend on.
 * begin puts the stacks at their base, pushes a white base colour and takes over the device's
 * streaming; end gives streaming back and pops that colour. In between, pushes change the matrix,
 * colour, projection and clip stacks, and beginPolygon brings the stencil up to date, latches the
 * current matrix and colour and reserves room that the add calls then fill. Clip changes only mark
 * the stencil stale, so the work falls on the next polygon.
 */
#include "display/render/Render2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "display/texture/BitmapInmemTextureLoader.h"
#include "display/tree/DisplayObject.h"
#include "error/KestrelError.h"
#include "log/Logger.h"

namespace kestrel {

namespace {

const VertexShader& MainVertex() {
    static const VertexShader shader("m44 op, va0, vc0\nmov v0, va1\nmov v1, va2",
                                     R"(#version 300 es
layout(location = 0) in vec2 va0;
layout(location = 1) in vec2 va1;
layout(location = 2) in vec4 va2;
uniform vec4 vc[128];
out vec2 uv;
out vec4 tint;
void main() {
    vec4 p = vec4(va0, 0.0, 1.0);
    gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
    uv = va1;
    tint = va2;
}
)");
    return shader;
}

const FragmentShader& MainFragment() {
    static const FragmentShader shader("tex ft0, v0, fs0 <2d,linear,nomip>\nmul oc, ft0, v1",
                                       R"(#version 300 es
precision mediump float;
uniform sampler2D fs0;
in vec2 uv;
in vec4 tint;
out vec4 color;
void main() { color = tint * texture(fs0, uv); }
)");
    return shader;
}

const VertexShader& StencilVertex() {
    static const VertexShader shader("m44 op, va0, vc0", R"(#version 300 es
layout(location = 0) in vec2 va0;
uniform vec4 vc[128];
void main() {
    vec4 p = vec4(va0, 0.0, 1.0);
    gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
}
)");
    return shader;
}

const FragmentShader& StencilFragment() {
    static const FragmentShader shader("mov oc, fc0", R"(#version 300 es
precision mediump float;
uniform vec4 fc[64];
out vec4 color;
void main() { color = fc[0]; }
)");
    return shader;
}

Bitmap WhitePixel() {
    return Bitmap{1, 1, {255, 255, 255, 255}};
}

[[noreturn]] void StackError(const char* what) {
    throw KestrelError("render_stack", what);
}

}  // namespace

// Descriptor sizes and offsets count 32-bit words: the main layout is 5 words, or 20 bytes, with
// position at byte 0, texture coordinates at 8 and colour at 16, and must match writeVertex and
// drawQuads. matrices_ gets its full size here and never grows; projections_ starts with one empty
// base entry, so index 0 exists before setOrtho2D fills it.
Render2D::Render2D(RenderDevice& device)
    : main_program(device, MainVertex(), MainFragment()),
      stencil_program(device, StencilVertex(), StencilFragment()),
      main_vertex_descriptor(5, {{0, 0, RenderDevice::VBO_FORMAT_FLOAT2},
                                 {1, 2, RenderDevice::VBO_FORMAT_FLOAT2},
                                 {2, 4, RenderDevice::VBO_FORMAT_BYTES4}}),
      stencil_vertex_descriptr(2, {{0, 0, RenderDevice::VBO_FORMAT_FLOAT2}}),
      device_(device),
      emptyTexture_(std::make_shared<TextureProvider>(
          device, std::make_shared<BitmapInmemTextureLoader>("empty", WhitePixel()))),
      colorStack_(ColorStack::Instance()),
      matrices_(MATRIX_SLOTS),
      projections_(1, Projection{0, 0, 0, 0}) {
    emptyTexture_->load();
}

// Leaving the enabled state first puts back the earlier descriptor, so the device's streaming does
// not keep a pointer to main_vertex_descriptor, which dies with this object.
Render2D::~Render2D() {
    if (enabled_)
        disable();
    emptyTexture_->dispose();
}

void Render2D::resetStacks() {
    const size_t clips = clipping_.lineCount();
    if (matrixIdx_ == 0 && colorStack_.empty() && currentProjection_ == 0 && clips == 0 &&
        !enabled_ && !customStencil_)
        return;
    Log.warning("render",
                "Stacks left above their base at the frame's start (matrices $(matrices), "
                "colours $(colours), projections $(projections), clip lines $(clips)): reset",
                Record{{"matrices", matrixIdx_},
                       {"colours", static_cast<double>(colorStack_.depth())},
                       {"projections", static_cast<double>(currentProjection_)},
                       {"clips", static_cast<double>(clips)}});
    if (enabled_)
        disable();
    matrixIdx_ = 0;
    colorStack_.clear();
    currentProjection_ = 0;
    clipping_.clear();
    customStencil_ = false;
    loadProjection();
}

bool Render2D::begin() {
    if (!device_.is_active())
        return false;
    resetStacks();
    ++frameNumber_;
    stencilReference_ = 0;
    textureSizeUniform_ = -1;
    colorStack_.push(1, 1, 1, 1, 1);
    enable();
    return true;
}

void Render2D::end() {
    disable();
    colorStack_.pop();
}

// Returns the earlier state so that a caller can switch off, draw by other means and restore it.
// An unchanged flag does nothing, which keeps enable from overwriting the saved streaming state
// with the renderer's own.
bool Render2D::set_enabled(bool flag) {
    const bool previous = enabled_;
    if (flag != enabled_) {
        if (flag)
            enable();
        else
            disable();
    }
    return previous;
}

void Render2D::enable() {
    clippingValid_ = false;
    VertexStreaming& streaming = device_.streaming;
    savedStreaming_ = streaming.set_enabled(true);
    savedDescriptor_ = streaming.set_vertex_descriptor(&main_vertex_descriptor);
    device_.set_program(main_program.program_id());
    device_.set_depth(false, RenderDevice::COMPARE_ALWAYS);
    device_.set_stencil_actions(RenderDevice::COMPARE_ALWAYS, RenderDevice::STENCIL_KEEP,
                                RenderDevice::STENCIL_KEEP, RenderDevice::STENCIL_KEEP);
    // Colours are premultiplied, so the source factor is one; multiplying by source alpha here
    // would apply alpha twice.
    device_.set_blend(RenderDevice::BLEND_ONE, RenderDevice::BLEND_ONE_MINUS_SRC_ALPHA);
    device_.set_sampler_state(0, RenderDevice::WRAP_CLAMP, RenderDevice::FILTER_LINEAR,
                              RenderDevice::MIPFILTER_NONE);
    device_.set_vertex_matrix(0, mvp_);
    enabled_ = true;
}

// Restores the streaming switch and descriptor only; program, blend, stencil and sampler settings
// stay as they are, and enable sets them again on return.
void Render2D::disable() {
    device_.streaming.set_enabled(savedStreaming_);
    device_.streaming.set_vertex_descriptor(savedDescriptor_);
    enabled_ = false;
}

// Projection.

void Render2D::loadProjection() {
    const Projection& p = projections_[currentProjection_];
    clipping_.setBounds(p.left, p.top, p.left + p.width, p.top + p.height);
    clippingValid_ = false;
    renderWidth_ = p.width;
    renderHeight_ = p.height;
    mvp_.build_ortho2d(p.left, p.left + p.width, p.top, p.top + p.height, -1, 1);
    if (enabled_)
        device_.set_vertex_matrix(0, mvp_);
}

void Render2D::setOrtho2D(double left, double top, double right, double bottom) {
    projections_[currentProjection_] = {left, top, right - left, bottom - top};
    loadProjection();
}

// The new entry starts as a copy of the current one, ready for setOrtho2D. Popped entries stay in
// the vector and are overwritten, so it grows only at a new greatest depth.
void Render2D::push_projection() {
    const Projection current = projections_[currentProjection_];
    ++currentProjection_;
    if (currentProjection_ == projections_.size())
        projections_.push_back(current);
    else
        projections_[currentProjection_] = current;
    loadProjection();
}

void Render2D::pop_projection() {
    if (currentProjection_ == 0)
        StackError("pop_projection below the base projection");
    --currentProjection_;
    loadProjection();
}

// Matrices.

void Render2D::pushMatrix(const Matrix2D& matrix) {
    // Slot 0 is the base, so 1023 of the 1024 slots can be pushed. The check precedes the write,
    // leaving the stack unchanged when it raises.
    if (matrixIdx_ + 1 >= MATRIX_SLOTS)
        StackError("pushMatrix past the 1023 nested matrices");
    matrices_[matrixIdx_].append(matrix, matrices_[matrixIdx_ + 1]);
    ++matrixIdx_;
}

void Render2D::loadMatrix(const Matrix2D& matrix) {
    if (matrixIdx_ + 1 >= MATRIX_SLOTS)
        StackError("loadMatrix past the 1023 nested matrices");
    matrices_[++matrixIdx_].copyFrom(matrix);
}

void Render2D::popMatrix() {
    if (matrixIdx_ == 0)
        StackError("popMatrix below the base matrix");
    --matrixIdx_;
}

void Render2D::pushTransform(const Matrix2D& matrix, double red, double green, double blue,
                             double alpha, double blend) {
    pushMatrix(matrix);
    pushColor(red, green, blue, alpha, blend);
}

void Render2D::popTransform() {
    popColor();
    popMatrix();
}

// Colour.

void Render2D::pushColor(double red, double green, double blue, double alpha, double blend) {
    colorStack_.append(red, green, blue, alpha, blend);
}

void Render2D::popColor() {
    colorStack_.pop();
}

// Replaces the latched colour for the addVertex calls that follow, so it belongs after
// beginPolygon, which sets color_ afresh. It starts from the stack's top each time; repeated calls
// do not accumulate.
void Render2D::updateCurrentColor(double red, double green, double blue, double alpha,
                                  double blend) {
    color_ = colorStack_.multipliedBy(red, green, blue, alpha, blend);
}

// Geometry.

int32_t Render2D::beginPolygon(int32_t vertex_count, int32_t triangle_count) {
    // Must come before add_batch: a stale clip draws its own polygon through the same streaming,
    // which would otherwise fall between this reservation and its vertices.
    validate_clipping();
    color_ = colorStack_.concatenatedColor();
    const Matrix2D& m = matrices_[matrixIdx_];
    a_ = m.a;
    b_ = m.b;
    tx_ = m.tx;
    c_ = m.c;
    d_ = m.d;
    ty_ = m.ty;
    // base is the index of the batch's first vertex, to be added to the corner numbers given to
    // addTriangle: with base 8, a quad uses 8 to 11.
    const int32_t base = device_.streaming.add_batch(vertex_count, triangle_count * 3);
    vertexPtr_ = device_.streaming.vertex_ptr;
    indexPtr_ = device_.streaming.index_ptr;
    return base;
}

// Example: with a 2, b 0 and tx 10, x 3 is stored as 16. Texture coordinates are stored
// untransformed, and the pointer moves on 20 bytes, one vertex of the main layout.
void Render2D::writeVertex(double x, double y, double u, double v, uint32_t color) {
    RenderDataBuffer& buffer = device_.buffer;
    buffer.storeF32(vertexPtr_, static_cast<float>(a_ * x + b_ * y + tx_));
    buffer.storeF32(vertexPtr_ + 4, static_cast<float>(c_ * x + d_ * y + ty_));
    buffer.storeF32(vertexPtr_ + 8, static_cast<float>(u));
    buffer.storeF32(vertexPtr_ + 12, static_cast<float>(v));
    buffer.storeI32(vertexPtr_ + 16, static_cast<int32_t>(color));
    vertexPtr_ += 20;
}

void Render2D::addVertex(double x, double y, double u, double v) {
    writeVertex(x, y, u, v, color_);
}

// Multiplies with the stack's top, not with color_, so updateCurrentColor has no effect here; the
// blend factor 1 keeps the stack's own blend.
void Render2D::addVertexWithColor(double x, double y, double u, double v, double red, double green,
                                  double blue, double alpha) {
    writeVertex(x, y, u, v, colorStack_.multipliedBy(red, green, blue, alpha, 1));
}

void Render2D::addPosition(double x, double y) {
    add_ff(a_ * x + b_ * y + tx_, c_ * x + d_ * y + ty_);
}

void Render2D::add_ff(double x, double y) {
    device_.buffer.storeF32(vertexPtr_, static_cast<float>(x));
    device_.buffer.storeF32(vertexPtr_ + 4, static_cast<float>(y));
    vertexPtr_ += 8;
}

void Render2D::add_fff(double x, double y, double z) {
    add_ff(x, y);
    device_.buffer.storeF32(vertexPtr_, static_cast<float>(z));
    vertexPtr_ += 4;
}

void Render2D::add_ffff(double x, double y, double z, double w) {
    add_ff(x, y);
    add_ff(z, w);
}

void Render2D::addTriangle(int32_t i1, int32_t i2, int32_t i3) {
    RenderDataBuffer& buffer = device_.buffer;
    buffer.storeU16(indexPtr_, static_cast<uint16_t>(i1));
    buffer.storeU16(indexPtr_ + 2, static_cast<uint16_t>(i2));
    buffer.storeU16(indexPtr_ + 4, static_cast<uint16_t>(i3));
    indexPtr_ += 6;
}

void Render2D::drawQuad(double x1, double y1, double x2, double y2, double u1, double v1, double u2,
                        double v2) {
    // The run's direct writes: the same vertices and triangles as four addVertex and two
    // addTriangle calls.
    const Quad quad{x1, y1, x2, y2, u1, v1, u2, v2};
    drawQuads(&quad, 1);
}

void Render2D::drawQuads(const Quad* quads, size_t count) {
    while (count > 0) {
        // 2500 quads go out as runs of 1024, 1024 and 452; a count of 0 never reaches
        // beginPolygon.
        const size_t run = std::min(count, MAX_RUN_QUADS);
        const auto n = static_cast<int32_t>(run);
        const auto k = static_cast<uint16_t>(beginPolygon(4 * n, 2 * n));
        // Taken after beginPolygon in each run, as every reservation gives new positions. The loop
        // advances these local pointers and leaves vertexPtr_ and indexPtr_ at the run's start.
        uint8_t* vertex = device_.buffer.data() + vertexPtr_;
        uint8_t* index = device_.buffer.data() + indexPtr_;
        // Locals, as the byte stores below could alias the members.
        const double a = a_, b = b_, c = c_, d = d_, tx = tx_, ty = ty_;
        const uint32_t color = color_;
        // The quad's two triangles (k, k+1, k+2) and (k+2, k+1, k+3) as two words of 16-bit
        // lanes, stepped by 4 a quad; the batch's vertex limit keeps every lane below 65536.
        const uint16_t firstLanes[4] = {k, static_cast<uint16_t>(k + 1),
                                        static_cast<uint16_t>(k + 2), static_cast<uint16_t>(k + 2)};
        const uint16_t secondLanes[2] = {static_cast<uint16_t>(k + 1),
                                         static_cast<uint16_t>(k + 3)};
        const uint16_t fours[4] = {4, 4, 4, 4};
        uint64_t first, step;
        uint32_t second;
        // With k 8 the words hold 8, 9, 10, 10 and 9, 11, and for the next quad 12, 13, 14, 14 and
        // 13, 15. memcpy keeps the lanes in memory order on any byte order, and adding 4 per lane
        // carries into no neighbour.
        std::memcpy(&first, firstLanes, sizeof first);
        std::memcpy(&second, secondLanes, sizeof second);
        std::memcpy(&step, fours, sizeof step);
        const auto secondStep = static_cast<uint32_t>(step);
        for (const Quad* q = quads; q != quads + run; ++q) {
            // The products and sums of writeVertex, in its order, shared by the corners.
            const double ax1 = a * q->x1, ax2 = a * q->x2, by1 = b * q->y1, by2 = b * q->y2;
            const double cx1 = c * q->x1, cx2 = c * q->x2, dy1 = d * q->y1, dy2 = d * q->y2;
            const auto u1 = static_cast<float>(q->u1), u2 = static_cast<float>(q->u2);
            const auto v1 = static_cast<float>(q->v1), v2 = static_cast<float>(q->v2);
            const auto corner = [&vertex, color](double x, double y, float u, float v) {
                const float f[4] = {static_cast<float>(x), static_cast<float>(y), u, v};
                std::memcpy(vertex, f, sizeof f);
                std::memcpy(vertex + sizeof f, &color, sizeof color);
                vertex += sizeof f + sizeof color;
            };
            // Corners 0 to 3 go x first, then y, so the two triangles share the edge between
            // corners 1 and 2. Regrouping the sums could round differently from addVertex and open
            // gaps between shapes.
            corner(ax1 + by1 + tx, cx1 + dy1 + ty, u1, v1);
            corner(ax2 + by1 + tx, cx2 + dy1 + ty, u2, v1);
            corner(ax1 + by2 + tx, cx1 + dy2 + ty, u1, v2);
            corner(ax2 + by2 + tx, cx2 + dy2 + ty, u2, v2);
            std::memcpy(index, &first, sizeof first);
            std::memcpy(index + sizeof first, &second, sizeof second);
            index += sizeof first + sizeof second;
            first += step;
            second += secondStep;
        }
        quads += run;
        count -= run;
    }
}

// Device state.

void Render2D::setTexture(int32_t slot, int32_t texture_id) {
    device_.set_texture(slot, texture_id);
    // The size goes to the shader only on slot 0 with a non-zero texture id, so
    // setTextureSizeUniform has to be called before setTexture to take effect for that texture.
    if (slot == 0 && textureSizeUniform_ >= 0 && texture_id != 0)
        device_.set_fragment_constant(textureSizeUniform_, device_.get_texture_width(texture_id),
                                      device_.get_texture_height(texture_id), 0, 0);
}

void Render2D::setBlendMode(int32_t src, int32_t dst) {
    device_.set_blend(src, dst);
}

// Clipping.

void Render2D::pushClip(double x1, double y1, double x2, double y2) {
    // The ends are mapped by the current matrix now, so later matrix changes do not move the clip.
    const Matrix2D& m = matrices_[matrixIdx_];
    clipping_.push(m.a * x1 + m.b * y1 + m.tx, m.c * x1 + m.d * y1 + m.ty,
                   m.a * x2 + m.b * y2 + m.tx, m.c * x2 + m.d * y2 + m.ty);
    clippingValid_ = false;
}

void Render2D::popClip() {
    clipping_.pop();
    clippingValid_ = false;
}

void Render2D::pushClipRect(double left, double top, double right, double bottom) {
    pushClip(left, top, right, top);
    pushClip(right, top, right, bottom);
    pushClip(right, bottom, left, bottom);
    pushClip(left, bottom, left, top);
}

void Render2D::popClipRect() {
    // Checked before the first pop, so a raise leaves the clip lines untouched.
    if (clipping_.lineCount() < 4)
        StackError("popClipRect with fewer than four clip lines");
    for (int i = 0; i < 4; ++i)
        popClip();
}

void Render2D::set_custom_stencil(bool flag) {
    customStencil_ = flag;
    clippingValid_ = false;
}

// Once 255 has been handed out, the next call clears the stencil and returns 1; 0 is never
// returned, as it is the cleared value.
int32_t Render2D::takeNextUnusedReferenceValue() {
    if (stencilReference_ >= MAX_REFERENCE) {
        device_.clear(0, 0, 0, 0, 1, 0, RenderDevice::CLEAR_MASK_STENCIL);
        stencilReference_ = 0;
    }
    return ++stencilReference_;
}

void Render2D::validate_clipping() {
    if (clippingValid_ || customStencil_)
        return;
    if (!clipping_.isEnabled()) {
        device_.set_stencil_actions(RenderDevice::COMPARE_ALWAYS, RenderDevice::STENCIL_KEEP,
                                    RenderDevice::STENCIL_KEEP, RenderDevice::STENCIL_KEEP);
        clippingValid_ = true;
        return;
    }
    const bool visible = clipping_.compute();
    // A new value makes earlier clip shapes in the stencil count as outside without clearing it.
    // When the clip polygon is not visible, nothing is written with that value, so the equal test
    // below rejects every pixel.
    device_.set_stencil_reference(takeNextUnusedReferenceValue(), 255, 255);
    if (visible) {
        // These setters return what was set before, which is put back after the clip polygon so
        // that the polygon being started finds its own program, layout and texture.
        const int32_t program = device_.set_program(stencil_program.program_id());
        const VertexDescriptor* layout =
            device_.streaming.set_vertex_descriptor(&stencil_vertex_descriptr);
        // The test never passes, so no colour reaches the target, and the failing action writes
        // the reference inside the polygon. The clip lines were mapped by their matrix when
        // pushed, so the projection already on the device serves this program too.
        device_.set_stencil_actions(RenderDevice::COMPARE_NEVER, RenderDevice::STENCIL_SET,
                                    RenderDevice::STENCIL_SET, RenderDevice::STENCIL_SET);
        device_.set_fragment_constant(0, 1, 0, 1, 1);
        const int32_t texture = device_.set_texture(0, 0);
        clipping_.write_batch(device_.streaming, device_.buffer);
        device_.streaming.set_vertex_descriptor(layout);
        device_.set_program(program);
        device_.set_texture(0, texture);
    }
    device_.set_stencil_actions(RenderDevice::COMPARE_EQUAL, RenderDevice::STENCIL_KEEP,
                                RenderDevice::STENCIL_KEEP, RenderDevice::STENCIL_KEEP);
    clippingValid_ = true;
}

void Render2D::prerender(DisplayObject* object) {
    if (object)
        object->prerenderDescendants(*this);
}

// Belongs between begin and end: beginPolygon and pushColor read the top colour and raise when the
// stack is empty.
void Render2D::render(DisplayObject* object) {
    if (object)
        object->render(*this);
}

}  // namespace kestrel
