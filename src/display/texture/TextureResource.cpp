/*
 * Ties the load requests of a bundle texture to the provider made at construction. After reset the
 * provider is null, and load and unload do nothing.
 */
#include "display/texture/TextureResource.h"

#include "display/texture/TextureLoaderFactory.h"

namespace kestrel {

TextureResource::TextureResource(RenderDevice& device, IVirtualFileSystem& vfs,
                                 const ResourceRegistry& registry, std::string id, const Path& path,
                                 int32_t format, bool forcePOT)
    : reference(std::move(id)),
      registry_(registry),
      texture_(std::make_shared<TextureProvider>(
          device, TextureLoaderFactory::Create(vfs, path, format, forcePOT))) {}

TextureResource::~TextureResource() {
    reset();
}

void TextureResource::reset() {
    if (!texture_)
        return;
    // Disposed explicitly, because others may share the provider through getTexture and dropping
    // this pointer alone would not end it.
    texture_->dispose();
    texture_ = nullptr;
}

void TextureResource::load() {
    if (!texture_)
        return;
    std::weak_ptr<int> alive = alive_;
    auto ready = [this, alive](const Value&) {
        if (!alive.expired())
            changeStatus(LoadableResourceStatus::Ready());
        return Value();
    };
    // The same handler serves both outcomes, so a rejection ends in Ready too.
    texture_->load()->then(ready, ready);
}

void TextureResource::unload() {
    if (!texture_ || !registry_.shouldUnload())
        return;
    texture_->unload();
    changeStatus(LoadableResourceStatus::Released());
}

}  // namespace kestrel
