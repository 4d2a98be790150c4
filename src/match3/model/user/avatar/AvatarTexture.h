#pragma once
// One square GPU texture of a storage, moved between its entries: made only while the device
// has a context (id 0 otherwise), labelled "avatar", destroyed only when the storage empties.

#include <cstdint>

#include "render/Bitmap.h"

namespace kestrel {
class RenderDevice;
}

namespace match3 {

class AvatarTexture {
public:
    AvatarTexture(kestrel::RenderDevice& device, int32_t size);
    AvatarTexture(const AvatarTexture&) = delete;
    AvatarTexture& operator=(const AvatarTexture&) = delete;

    // Into mip level 0, when there is a texture.
    void upload(const kestrel::Bitmap& picture);
    // Destroys the texture, when there is one.
    void dispose();

    int32_t size() const { return size_; }
    // The render device's texture id; 0 when there is none.
    int32_t textureId() const { return textureId_; }

private:
    kestrel::RenderDevice& device_;
    int32_t size_;
    int32_t textureId_ = 0;
};

}  // namespace match3
