#pragma once
// The tags of the loaded bundles by name.

#include <map>
#include <memory>
#include <string>

#include "display/resource/ResourceTag.h"

namespace kestrel {

class ResourceTagSet {
public:
    // The tag, or null.
    std::shared_ptr<ResourceTag> findTag(const std::string& name) const;
    // Replaces any tag stored under the name.
    void addTag(const std::string& name, std::shared_ptr<ResourceTag> tag);
    void reset() { tags_.clear(); }
    size_t size() const { return tags_.size(); }

private:
    std::map<std::string, std::shared_ptr<ResourceTag>> tags_;
};

}  // namespace kestrel
