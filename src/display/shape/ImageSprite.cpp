/*
 * Stretches one whole texture over a box whose bounds and hit area count whether or not the image
 * has loaded. The constructor starts the load, each render looks the texture up afresh, and
 * dispose or the destructor gives it up.
 */
#include "display/shape/ImageSprite.h"

#include "display/render/Render2D.h"
#include "display/texture/TextureLoaderFactory.h"
#include "promise/Promise.h"

namespace kestrel {

ImageSprite::ImageSprite(RenderDevice& device, IVirtualFileSystem& vfs, const Path& path,
                         double width, double height)
    : texture_(std::make_shared<TextureProvider>(
          device, TextureLoaderFactory::Create(vfs, path, TEXTURE_FORMAT_BGRA, false))),
      width_(width),
      height_(height) {
    // A file that cannot be loaded leaves the sprite empty; that is no error of its own.
    texture_->load()->suppress();
}

ImageSprite::~ImageSprite() {
    dropTexture();
}

void ImageSprite::dropTexture() {
    // The destructor also runs after dispose, so the null check lets the provider be disposed only
    // once.
    if (!texture_)
        return;
    texture_->dispose();
    texture_ = nullptr;
}

void ImageSprite::resize(double width, double height) {
    width_ = width;
    height_ = height;
}

bool ImageSprite::doOwnHitTest(double localX, double localY) {
    // Edges count as inside; a negative or NaN size is never hit.
    return 0 <= localX && localX <= width_ && 0 <= localY && localY <= height_;
}

void ImageSprite::updateOwnAABB(AABB& box) {
    box.extendPoint(0, 0);
    box.extendPoint(width_, height_);
}

void ImageSprite::doOwnRender(Render2D& render) {
    // Id 0 means there is no texture to draw.
    if (!texture_ || texture_->texture_id() == 0)
        return;
    render.setTexture(0, texture_->texture_id());
    render.drawQuad(0, 0, width_, height_, 0, 0, 1, 1);
}

void ImageSprite::dispose() {
    DisplayObject::dispose();
    dropTexture();
}

}  // namespace kestrel
