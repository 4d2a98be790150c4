#pragma once
// A whole texture of a bundle stretched over a box from (0, 0) to (width, height). It holds
// one load request on its texture resource from construction to dispose (or to its end, if
// it is dropped undisposed). Before its first resize it draws nothing. It is never hit and
// has no box of its own.

#include <memory>

#include "display/texture/TextureResource.h"
#include "display/tree/ResizableObject.h"

namespace kestrel {

class TextureSprite : public ResizableObject {
public:
    void resize(double width, double height) override;
    double width() const { return width_; }
    double height() const { return height_; }
    const std::shared_ptr<TextureResource>& texture() const { return texture_; }

    void doOwnRender(Render2D& render) override;
    void dispose() override;

protected:
    // Raises for a null resource.
    explicit TextureSprite(std::shared_ptr<TextureResource> texture);
    ~TextureSprite() override;
    friend class DisplayObject;

private:
    void releaseRequest();

    std::shared_ptr<TextureResource> texture_;
    bool requested_ = false;
    double width_ = 0;
    double height_ = 0;
    bool sized_ = false;
};

}  // namespace kestrel
