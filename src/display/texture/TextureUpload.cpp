/*
 * Makes a texture, fills it and returns its id, so a caller gets either a filled texture or an
 * exception.
 */
#include "display/texture/TextureUpload.h"

#include "render/RenderDevice.h"

namespace kestrel {

int32_t TextureUpload::Create(RenderDevice& device, const Bitmap& bitmap, bool pot,
                              const std::string& marker) {
    const int32_t id =
        pot ? device.create_texture_2d(bitmap.width, bitmap.height,
                                       RenderDevice::TEXTURE_FORMAT_BGRA, false)
            : device.create_texture_rectangle(bitmap.width, bitmap.height,
                                              RenderDevice::TEXTURE_FORMAT_BGRA, false);
    // Creation stays outside the try, since an error there leaves no id to destroy.
    try {
        device.upload_texture(id, bitmap, 0);
        device.set_texture_debug_marker(id, marker);
    } catch (...) {
        device.destroy_texture(id);
        throw;
    }
    return id;
}

}  // namespace kestrel
