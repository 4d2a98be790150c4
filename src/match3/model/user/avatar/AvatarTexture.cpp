/*
 * Creates the GPU texture in the constructor or not at all; upload and dispose then act only on a
 * nonzero id.
 */
#include "match3/model/user/avatar/AvatarTexture.h"

#include "render/RenderDevice.h"

namespace match3 {

AvatarTexture::AvatarTexture(kestrel::RenderDevice& device, int32_t size)
    : device_(device), size_(size) {
    if (device_.is_active()) {
        textureId_ = device_.create_texture_rectangle(
            size, size, kestrel::RenderDevice::TEXTURE_FORMAT_BGRA, false);
        device_.set_texture_debug_marker(textureId_, "avatar");
    }
}

void AvatarTexture::upload(const kestrel::Bitmap& picture) {
    if (textureId_ != 0)
        device_.upload_texture(textureId_, picture, 0);
}

void AvatarTexture::dispose() {
    if (textureId_ != 0) {
        device_.destroy_texture(textureId_);
        // Makes a second dispose, or an upload after it, do nothing.
        textureId_ = 0;
    }
}

}  // namespace match3
