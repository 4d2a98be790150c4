/*
 * Maps names to images, refusing a second registration of a name until reset has emptied the map.
 */
#include "display/texture/ImageManager.h"

#include "error/KestrelError.h"

namespace kestrel {

void ImageManager::registerImage(const std::string& name, std::shared_ptr<ImageResource> image) {
    if (images_.count(name))
        throw KestrelError("duplicate_image_name", "Duplicate image name $(name)",
                           std::make_shared<Record>(Record{{"name", name}}));
    images_[name] = std::move(image);
}

std::shared_ptr<ImageResource> ImageManager::getImage(const std::string& name) const {
    auto found = images_.find(name);
    return found == images_.end() ? nullptr : found->second;
}

void ImageManager::reset() {
    // Moved out before the loop, so an image whose reset calls back into the manager finds it
    // empty and cannot disturb the iteration.
    auto images = std::move(images_);
    images_.clear();
    for (auto& [name, image] : images)
        image->reset();
}

}  // namespace kestrel
