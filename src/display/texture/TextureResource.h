#pragma once
// A named texture of a bundle, loaded through load requests. Loading adds a holder to its
// provider; the status becomes Ready when that load ends, also when it failed (texture_id 0).
// The last release gives the texture up only where the registry allows unloading; otherwise
// the provider keeps its holder and the next load adds another.

#include <string>

#include "display/resource/LoadableResourceBase.h"
#include "display/resource/ResourceRegistry.h"
#include "display/texture/TextureProvider.h"
#include "vfs/IVirtualFileSystem.h"

namespace kestrel {

class TextureResource : public LoadableResourceBase {
public:
    TextureResource(RenderDevice& device, IVirtualFileSystem& vfs, const ResourceRegistry& registry,
                    std::string id, const Path& path, int32_t format, bool forcePOT);
    ~TextureResource() override;

    std::string describe() const override { return "texture:" + reference; }
    // Disposes the provider and forgets it.
    void reset() override;
    // Null after reset.
    const TextureProviderPtr& getTexture() const { return texture_; }

    std::string reference;

protected:
    void load() override;
    void unload() override;
    std::string className() const override { return "kestrel::TextureResource"; }

private:
    const ResourceRegistry& registry_;
    TextureProviderPtr texture_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kestrel
