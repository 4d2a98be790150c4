/*
 * Stores tags by name with shared ownership, so a tag that was found outlives its replacement or a
 * reset.
 */
#include "display/resource/ResourceTagSet.h"

namespace kestrel {

std::shared_ptr<ResourceTag> ResourceTagSet::findTag(const std::string& name) const {
    auto found = tags_.find(name);
    return found == tags_.end() ? nullptr : found->second;
}

void ResourceTagSet::addTag(const std::string& name, std::shared_ptr<ResourceTag> tag) {
    tags_[name] = std::move(tag);
}

}  // namespace kestrel
