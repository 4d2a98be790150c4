/*
 * Ties a load request on a texture resource to the life of a sprite and draws whatever texture the
 * resource has at that moment, over the box given by resize.
 */
#include "display/sprite/TextureSprite.h"

#include "display/render/Render2D.h"
#include "error/Error.h"

namespace kestrel {

TextureSprite::TextureSprite(std::shared_ptr<TextureResource> texture)
    : texture_(std::move(texture)) {
    if (!texture_)
        throw Error("a texture sprite needs a texture resource");
    texture_->addLoadRequest();
    requested_ = true;
}

TextureSprite::~TextureSprite() {
    releaseRequest();
}

// Reached from both dispose and the destructor; the flag makes the second call do nothing, so one
// addLoadRequest is matched by one removeLoadRequest.
void TextureSprite::releaseRequest() {
    if (!requested_)
        return;
    requested_ = false;
    texture_->removeLoadRequest();
}

void TextureSprite::resize(double width, double height) {
    width_ = width;
    height_ = height;
    sized_ = true;
}

void TextureSprite::doOwnRender(Render2D& render) {
    if (!sized_)
        return;
    // Fetched at every draw, so the sprite appears once the provider has a texture id.
    const TextureProviderPtr& provider = texture_->getTexture();
    if (!provider || provider->texture_id() == 0)
        return;
    render.setTexture(0, provider->texture_id());
    render.drawQuad(0, 0, width_, height_, 0, 0, 1, 1);
}

void TextureSprite::dispose() {
    if (disposed())
        throw Error("double DisplayObject dispose");
    releaseRequest();
    DisplayObject::dispose();
}

}  // namespace kestrel
