/*
 * Maps names to textures and resets them together.
 */
#include "display/texture/TextureManager.h"

namespace kestrel {

std::shared_ptr<TextureResource> TextureManager::getTexture(const std::string& name) const {
    auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : found->second;
}

void TextureManager::addTexture(const std::string& name, std::shared_ptr<TextureResource> texture) {
    // A replaced texture is dropped from the map but not reset.
    textures_[name] = std::move(texture);
}

void TextureManager::reset() {
    // Moved out first, so a reset that calls back finds an empty map.
    auto textures = std::move(textures_);
    textures_.clear();
    for (auto& [name, texture] : textures)
        texture->reset();
}

}  // namespace kestrel
