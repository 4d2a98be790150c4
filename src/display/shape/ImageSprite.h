#pragma once
// An image file of the content store scaled over a box from (0, 0) to (width, height), from
// a texture of its own (BGRA, its size not rounded up to a power of two) that starts loading
// at construction. It draws nothing until the texture is there, nothing when the file could
// not be loaded, and draws again by itself once a lost GPU context has been regained and the
// texture reloaded. Dispose gives the texture up; a load still under way then finds no one to
// hand its texture to and frees it.
//
// It takes the render device and the file system the application context holds, which the
// display layer cannot name.

#include <memory>

#include "display/texture/TextureProvider.h"
#include "display/tree/ResizableObject.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class RenderDevice;

class ImageSprite : public ResizableObject {
public:
    static constexpr int32_t TEXTURE_FORMAT_BGRA = 1;

    double width() const { return width_; }
    double height() const { return height_; }
    // Null after dispose.
    const TextureProviderPtr& texture() const { return texture_; }

    void resize(double width, double height) override;
    bool doOwnHitTest(double localX, double localY) override;
    void updateOwnAABB(AABB& box) override;
    void doOwnRender(Render2D& render) override;
    void dispose() override;

protected:
    ImageSprite(RenderDevice& device, IVirtualFileSystem& vfs, const Path& path, double width,
                double height);
    ~ImageSprite() override;
    friend class DisplayObject;

private:
    void dropTexture();

    TextureProviderPtr texture_;
    double width_, height_;
};

}  // namespace kestrel
