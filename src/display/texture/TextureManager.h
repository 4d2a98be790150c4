#pragma once
// The bundles' textures by name.

#include <map>
#include <memory>
#include <string>

#include "display/texture/TextureResource.h"

namespace kestrel {

class TextureManager {
public:
    // The texture, or null.
    std::shared_ptr<TextureResource> getTexture(const std::string& name) const;
    // A name registered before is replaced.
    void addTexture(const std::string& name, std::shared_ptr<TextureResource> texture);
    // Resets every registered texture and forgets the names.
    void reset();

private:
    std::map<std::string, std::shared_ptr<TextureResource>> textures_;
};

}  // namespace kestrel
