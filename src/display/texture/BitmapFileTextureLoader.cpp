/*
 * Loads a bitmap file and uploads it as a texture, giving a promise of the texture id. Failures in
 * reading, decoding or uploading are logged and become id 0, so the promise fulfils where the
 * bitmap loader's own promise rejects.
 */
#include "display/texture/BitmapFileTextureLoader.h"

#include "display/texture/BitmapValue.h"
#include "display/texture/TextureUpload.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "render/RenderDevice.h"

namespace kestrel {

void CheckTextureFormat(int32_t format) {
    if (format != RenderDevice::TEXTURE_FORMAT_BGRA)
        throw KestrelError("invalid_format", "invalid format");
}

BitmapFileTextureLoader::BitmapFileTextureLoader(IVirtualFileSystem& vfs, Path path, int32_t format,
                                                 bool forcePOT)
    : loader_(vfs, std::move(path)), forcePOT_(forcePOT) {
    CheckTextureFormat(format);
}

PromisePtr BitmapFileTextureLoader::load(RenderDevice& device) {
    // The largest side is known only while the device is active; otherwise the loader keeps the
    // limits it already had.
    if (device.is_active()) {
        platform::ImageLimits limits;
        limits.maxSide = device.context()->maxTextureSize();
        loader_.setLimits(limits);
    }
    // Held as a plain pointer, so the device must outlive the load.
    RenderDevice* target = &device;
    std::weak_ptr<BitmapFileTextureLoader> weak = weak_from_this();
    const std::string shown = loader_.path().asNormalizedString();
    auto fail = [shown](const Value& reason) {
        Log.warning("bitmap-texture", "Failed to load $(path): $(reason)",
                    Record{{"path", shown}, {"reason", reason}});
        return Value(0);
    };
    return loader_.load()->then(
        [weak, target, shown, fail](const Value& result) -> Value {
            std::shared_ptr<BitmapFileTextureLoader> self = weak.lock();
            BitmapValuePtr bitmap = result.objectAs<BitmapValue>();
            // Checked again because the loader may be gone or the device inactive by the time the
            // file is decoded.
            if (!self || !target->is_active() || !bitmap)
                return 0;
            try {
                const int32_t id =
                    TextureUpload::Create(*target, bitmap->bitmap, self->forcePOT_, shown);
                bitmap->bitmap.pixels = {};
                return id;
            } catch (const std::exception& e) {
                return fail(std::string(e.what()));
            }
        },
        fail);
}

}  // namespace kestrel
