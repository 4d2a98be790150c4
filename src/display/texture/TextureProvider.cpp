/*
 * Turns the id a loader delivers into a held GPU texture, with 0 standing for none.
 */
#include "display/texture/TextureProvider.h"

#include "render/RenderDevice.h"

namespace kestrel {

TextureProvider::TextureProvider(RenderDevice& device, TextureLoaderPtr loader)
    : ResourceBase(device), loader_(std::move(loader)) {}

TextureProvider::~TextureProvider() {
    // Called here because a virtual call from the base destructor would no longer reach this
    // class's unload_resources.
    dispose();
}

PromisePtr TextureProvider::load_resources() {
    // Kept because device() may be null when the texture arrives, and the texture must go back to
    // the device that made it.
    RenderDevice* remembered = device();
    std::weak_ptr<int> alive = alive_;
    return loader_->load(*remembered)->then([this, alive, remembered](const Value& result) {
        const int32_t id = result.isNumber() ? static_cast<int32_t>(result.asNumber()) : 0;
        if (id == 0)
            return Value(false);
        // Disposed (or gone) while the loader worked: the texture has no holder.
        if (alive.expired() || !device()) {
            remembered->destroy_texture(id);
            return Value(false);
        }
        textureId_ = id;
        return Value(true);
    });
}

void TextureProvider::unload_resources() {
    if (textureId_ == 0)
        return;
    if (device())
        device()->destroy_texture(textureId_);
    textureId_ = 0;
}

}  // namespace kestrel
