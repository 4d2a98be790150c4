/*
 * Draws a disc cut from one random cell of the atlas. showNext picks the column and row, repaint
 * turns the widget's box into a centre and radius, and the drawing, the hit test and the bounds
 * read those same values. Drawing replaces the device's program, vertex layout and sampler state
 * and puts all three back at the end. Without resources or a loaded texture it returns before any
 * of them is touched.
 */
#include "match3/model/match/opponent/AvatarSpinnerImage.h"

#include <algorithm>
#include <cmath>

#include "display/render/Render2D.h"
#include "display/texture/TextureManager.h"
#include "display/texture/TextureResource.h"
#include "match3/model/match/opponent/AvatarSpinnerResources.h"
#include "match3/model/user/avatar/AvatarSize.h"
#include "math/AABB.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

constexpr double CellSpan = 1.0 / AvatarSpinnerImage::Cells;

// Scales a uniform number to a cell index: 0.37 × 8 = 2.96 gives 2. The clamp keeps a draw of
// exactly 1, which would give 8, on the last cell, 7.
int32_t DrawCell() {
    const double r = kestrel::platform::Platform::random().uniform();
    const auto cell = static_cast<int32_t>(std::floor(r * AvatarSpinnerImage::Cells));
    return std::clamp(cell, 0, AvatarSpinnerImage::Cells - 1);
}

// Named once: a draw while the atlas is missing looks it up without making a text.
const std::string& AtlasKey() {
    static const std::string key = AvatarSpinnerImage::AtlasName;
    return key;
}

}  // namespace

AvatarSpinnerImage::AvatarSpinnerImage(kestrel::TextureManager* textures,
                                       std::shared_ptr<AvatarSpinnerResources> resources,
                                       const AvatarSize& size)
    : textures_(textures),
      atlas_(textures ? textures->getTexture(AtlasKey()) : nullptr),
      resources_(std::move(resources)),
      size_(size),
      radius_(size.pixels) {
    showNext();
}

AvatarSpinnerImage::~AvatarSpinnerImage() = default;

void AvatarSpinnerImage::showNext() {
    column_ = DrawCell();
    row_ = DrawCell();
}

void AvatarSpinnerImage::repaint(double width, double height) {
    // A box of 120 × 80 gives radius 40 around (60, 40), replacing any value from setRadius.
    radius_ = std::min(width, height) / 2;
    centreX_ = width / 2;
    centreY_ = height / 2;
}

int32_t AvatarSpinnerImage::atlasTexture() {
    if (!atlas_ && textures_)
        atlas_ = textures_->getTexture(AtlasKey());
    if (!atlas_)
        return 0;
    const kestrel::TextureProviderPtr& texture = atlas_->getTexture();
    return texture ? texture->texture_id() : 0;
}

void AvatarSpinnerImage::doOwnRender(kestrel::Render2D& render) {
    const int32_t texture = resources_ ? atlasTexture() : 0;
    if (texture == 0)
        return;
    kestrel::RenderDevice& device = render.device();
    // The clip's stencil pass draws with the renderer's own program and layout: it goes first.
    render.validate_clipping();
    const int32_t program = device.set_program(resources_->circleProgram().program_id());
    render.setTexture(0, texture);
    const kestrel::VertexDescriptor* layout =
        device.streaming.set_vertex_descriptor(&resources_->vertexDescriptor());
    // The squared radius of the disc. The corners below carry circle coordinates of ±1, so 1 gives
    // the circle inscribed in the square: the middle of an edge gives 1 and stays, a corner gives
    // 1 + 1 = 2 and is discarded.
    device.set_fragment_constant(0, 1, 0, 0, 0);
    // Linear and without mipmaps whatever the state before, which is put back after.
    const int32_t sampler = device.set_sampler_state(0, kestrel::RenderDevice::WRAP_CLAMP,
                                                     kestrel::RenderDevice::FILTER_LINEAR,
                                                     kestrel::RenderDevice::MIPFILTER_NONE);
    // Column 3 and row 5 give u = 0.375 and v = 0.625; the cell then ends at 0.5 and 0.75.
    const double u = column_ * CellSpan, v = row_ * CellSpan;
    const double left = centreX_ - radius_, right = centreX_ + radius_;
    const double top = centreY_ - radius_, bottom = centreY_ + radius_;
    // Room for four vertices and two triangles, whose indices count from k. Each add_ff supplies
    // the last two words of the vertex just added, so it has to follow its own addVertex.
    const int32_t k = render.beginPolygon(4, 2);
    render.addVertex(left, top, u, v);
    render.add_ff(-1, -1);
    render.addVertex(right, top, u + CellSpan, v);
    render.add_ff(1, -1);
    render.addVertex(left, bottom, u, v + CellSpan);
    render.add_ff(-1, 1);
    render.addVertex(right, bottom, u + CellSpan, v + CellSpan);
    render.add_ff(1, 1);
    render.addTriangle(k, k + 1, k + 2);
    render.addTriangle(k + 1, k + 3, k + 2);
    device.restore_sampler_state(0, sampler);
    device.streaming.set_vertex_descriptor(layout);
    device.set_program(program);
}

// Tests the square and not the disc: a point in a corner, outside the visible circle, still hits.
// The edges count as inside.
bool AvatarSpinnerImage::doOwnHitTest(double x, double y) {
    return centreX_ - radius_ <= x && x <= centreX_ + radius_ && centreY_ - radius_ <= y &&
           y <= centreY_ + radius_;
}

void AvatarSpinnerImage::updateOwnAABB(kestrel::AABB& box) {
    box.extendPoint(centreX_ - radius_, centreY_ - radius_);
    box.extendPoint(centreX_ + radius_, centreY_ + radius_);
}

}  // namespace match3
