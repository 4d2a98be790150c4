/*
 * Keeps the board layout, painted over the background image, in a power-of-two texture, and paints
 * the layout directly whenever that texture is not valid. validate() compares the image's current
 * transform with the one last rendered, replaces the texture if its sides changed and fills it
 * through renderCache(), while doOwnRender() just picks a path by valid_. The cache therefore
 * helps a frame only if validate() ran before its drawing. Resizing, invalidation and a lost
 * context just clear state that the next validate() rebuilds.
 */
#include "match3/game/field/background/FieldBackground.h"

#include <algorithm>
#include <cmath>

#include "app/Platform.h"
#include "display/render/Render2D.h"
#include "match3/game/field/background/FieldLayoutRender.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "platform/RenderContext.h"
#include "render/RenderDevice.h"

namespace match3 {

using kestrel::RenderDevice;

FieldBackground::FieldBackground(RenderDevice& device, GameFieldView& view)
    : device_(device), view_(view) {
    device_.add_resource(this);
}

FieldBackground::~FieldBackground() {
    if (registered_)
        device_.remove_resource(this);
}

// A size of 600.7 is cut to 600 and the side doubles up to 1024; with a limit of 512 that same
// 1024 ends the loop and gives 0. A limit of 0, which validate() passes while there is no context,
// gives 0 for any size.
int32_t FieldBackground::TextureSide(double size, int32_t maxTextureSize) {
    if (!std::isfinite(size))
        return 0;
    // A side below one pixel still gets a one-pixel target.
    const double whole = std::max(1.0, std::floor(size));
    // 64 bits leave room for the one doubling past a limit near the int32_t maximum.
    int64_t side = 1;
    while (side < whole && side <= maxTextureSize)
        side *= 2;
    return side <= maxTextureSize ? static_cast<int32_t>(side) : 0;
}

void FieldBackground::resizeWidget(double width, double height) {
    width_ = width;
    height_ = height;
    invalidate();
}

// Needs a background image, so both callers check for one first. With an unscaled view at (100,
// 50) and the image at the origin, the result is a shift by (-100, -50).
void FieldBackground::relativeTransform(kestrel::Matrix2D& out) {
    kestrel::DisplayObject* image = view_.backgroundImage();
    // Copied first: each global transform is overwritten by the next request.
    const kestrel::Matrix2D imageGlobal = image->getGlobalTransform();
    kestrel::Matrix2D inverse;
    view_.getGlobalTransform().invert(inverse);
    inverse.append(imageGlobal, out);
}

void FieldBackground::validate(kestrel::Render2D& render) {
    // Nothing to hold before the layout renderer is given.
    if (layout_ == nullptr)
        return;
    if (valid_ && view_.backgroundImage() != nullptr) {
        kestrel::Matrix2D current;
        relativeTransform(current);
        if (!current.isElementwiseEqual(renderMatrix_))
            valid_ = false;
    }
    if (valid_)
        return;
    const int32_t maxSize = device_.context() != nullptr ? device_.context()->maxTextureSize() : 0;
    const int32_t tw = TextureSide(width_, maxSize);
    const int32_t th = TextureSide(height_, maxSize);
    if (tw == 0 || th == 0) {
        // No target can hold this widget: the layout is drawn directly.
        destroyTexture();
        return;
    }
    // Sizes that round to the same sides, such as 600 and 700 at 1024, keep the texture and only
    // render it again.
    if (textureId_ != 0 && (tw != textureWidth_ || th != textureHeight_))
        destroyTexture();
    if (textureId_ == 0) {
        textureId_ =
            device_.create_texture_rectangle(tw, th, RenderDevice::TEXTURE_FORMAT_BGRA, true);
        device_.set_texture_debug_marker(textureId_, "field background rt");
        textureWidth_ = tw;
        textureHeight_ = th;
    }
    // Set before rendering, so an invalidate() arriving during renderCache() is not overwritten.
    valid_ = true;
    renderCache(render);
}

void FieldBackground::renderCache(kestrel::Render2D& render) {
    // Read before the projection changes, because the last line restores the screen projection
    // from these values.
    const double screenWidth = render.getRenderWidth();
    const double screenHeight = render.getRenderHeight();
    device_.begin_render_to_texture(textureId_, true);
    // Clearing comes before the scissor is set, so the part of the texture beyond the widget is
    // wiped too.
    device_.clear(1, 1, 1, 1, 1, 0, RenderDevice::CLEAR_MASK_ALL);
    device_.set_scissors(0, 0, width_ + 1, height_ + 1);
    render.setOrtho2D(0, 0, textureWidth_, textureHeight_);
    if (kestrel::DisplayObject* image = view_.backgroundImage()) {
        // Stored in renderMatrix_ as well as used here: validate() later compares against exactly
        // what was drawn.
        relativeTransform(renderMatrix_);
        render.loadMatrix(renderMatrix_);
        image->render(render);
        render.popMatrix();
    } else {
        renderMatrix_.makeIdentity();
    }
    // The target is in the view's own space.
    render.loadMatrix(view_.content().transform().matrix());
    layout_->render(render);
    render.popMatrix();
    device_.set_scissors_disabled();
    device_.end_render_to_texture();
    render.setOrtho2D(0, 0, screenWidth, screenHeight);
}

void FieldBackground::paintLayout(kestrel::Render2D& render) {
    render.pushMatrix(view_.content().transform().matrix());
    layout_->render(render);
    render.popMatrix();
}

void FieldBackground::doOwnRender(kestrel::Render2D& render) {
    // A widget without area (before the first resize) shows nothing.
    if (layout_ == nullptr || !(width_ > 0 && height_ > 0))
        return;
    if (!valid_) {
        paintLayout(render);
        return;
    }
    // The widget fills only part of the texture: 600 of 1024 gives about 0.586.
    const double u = width_ / textureWidth_;
    const double v = height_ / textureHeight_;
    render.setBlendMode(RenderDevice::BLEND_ONE, RenderDevice::BLEND_ZERO);
    render.setTexture(0, textureId_);
    // Here the used part is read from the opposite vertical end, so v runs from 1 down to 1 - v.
    if (kestrel::Platform::Current().isPellucid())
        render.drawQuad(0, 0, width_, height_, 0, 1, u, 1 - v);
    else
        render.drawQuad(0, 0, width_, height_, 0, 0, u, v);
    render.setBlendMode(RenderDevice::BLEND_ONE, RenderDevice::BLEND_ONE_MINUS_SRC_ALPHA);
}

void FieldBackground::destroyTexture() {
    if (textureId_ != 0)
        device_.destroy_texture(textureId_);
    // The zero id makes a repeated call harmless and tells validate() to create a new texture.
    textureId_ = 0;
    textureWidth_ = 0;
    textureHeight_ = 0;
    valid_ = false;
}

kestrel::PromisePtr FieldBackground::on_context_acquired(RenderDevice&) {
    return nullptr;
}

void FieldBackground::on_context_lost(RenderDevice&) {
    destroyTexture();
}

void FieldBackground::dispose() {
    destroyTexture();
    // The flag keeps the destructor from removing the resource a second time.
    if (registered_) {
        device_.remove_resource(this);
        registered_ = false;
    }
    DisplayObject::dispose();
}

}  // namespace match3
