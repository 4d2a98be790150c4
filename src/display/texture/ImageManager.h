#pragma once
// The bundles' images by name; a name is registered once.

#include <map>
#include <memory>
#include <string>

#include "display/texture/ImageResource.h"

namespace kestrel {

class ImageManager {
public:
    // Raises "duplicate_image_name" ("Duplicate image name $(name)") for a name already used.
    void registerImage(const std::string& name, std::shared_ptr<ImageResource> image);
    // The image, or null.
    std::shared_ptr<ImageResource> getImage(const std::string& name) const;
    // Resets every registered image and forgets the names.
    void reset();

private:
    std::map<std::string, std::shared_ptr<ImageResource>> images_;
};

}  // namespace kestrel
