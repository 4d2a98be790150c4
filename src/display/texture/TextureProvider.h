#pragma once
// A texture on the GPU, loaded by its loader while at least one holder wants it and the
// device has a context. Drawing binds texture_id, and draws nothing while it is 0.

#include <cstdint>
#include <memory>

#include "display/texture/ITextureLoader.h"
#include "render/ResourceBase.h"

namespace kestrel {

class TextureProvider : public ResourceBase {
public:
    TextureProvider(RenderDevice& device, TextureLoaderPtr loader);
    ~TextureProvider() override;

    int32_t texture_id() const { return textureId_; }
    const TextureLoaderPtr& loader() const { return loader_; }

protected:
    PromisePtr load_resources() override;
    void unload_resources() override;

private:
    TextureLoaderPtr loader_;
    int32_t textureId_ = 0;
    // A texture that arrives after the provider is gone finds this expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

using TextureProviderPtr = std::shared_ptr<TextureProvider>;

}  // namespace kestrel
