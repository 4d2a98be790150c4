/*
 * Uploads a bitmap held in memory as a texture through a promise of its id, with 0 for a failure.
 * The work holds only a weak reference, so the loader must be owned by a shared pointer.
 */
#include "display/texture/BitmapInmemTextureLoader.h"

#include "display/texture/TextureUpload.h"
#include "log/Logger.h"
#include "render/RenderDevice.h"

namespace kestrel {

BitmapInmemTextureLoader::BitmapInmemTextureLoader(std::string id, Bitmap bitmap)
    : id_(std::move(id)), bitmap_(std::move(bitmap)) {}

PromisePtr BitmapInmemTextureLoader::load(RenderDevice& device) {
    RenderDevice* target = &device;
    std::weak_ptr<BitmapInmemTextureLoader> weak = weak_from_this();
    return Promise::Async([weak, target]() -> Value {
        std::shared_ptr<BitmapInmemTextureLoader> self = weak.lock();
        // The state is tested when the work runs, not when load is called.
        if (!self || !target->is_active())
            return 0;
        try {
            return TextureUpload::Create(*target, self->bitmap_, false, self->id_);
        } catch (const std::exception& e) {
            Log.warning("bitmap-texture", "Failed to load $(id): $(reason)",
                        Record{{"id", self->id_}, {"reason", std::string(e.what())}});
            return 0;
        }
    });
}

}  // namespace kestrel
