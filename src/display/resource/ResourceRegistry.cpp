/*
 * Keeps a bundle's resources in registration order with a pointer set beside them that drops
 * duplicates, and answers the unload question from a fixed switch or a live flag.
 */
#include "display/resource/ResourceRegistry.h"

#include <cmath>

#include "config/DeveloperData.h"

namespace kestrel {

namespace {

// Zero, NaN, an empty string and nullish values are false; the string "0" is true.
bool IsTrue(const Value& value) {
    if (value.isBool())
        return value.asBool();
    if (value.isNumber())
        return value.asNumber() != 0 && !std::isnan(value.asNumber());
    if (value.isString())
        return !value.asString().empty();
    return !value.isNullish();
}

}  // namespace

ResourceRegistry::ResourceRegistry(bool unloadable, FlagReader flags)
    : unloadable_(unloadable), flags_(std::move(flags)) {
    if (!flags_)
        flags_ = [](const std::string& name) { return DeveloperData::Instance().read(name); };
}

void ResourceRegistry::registerResource(const LoadableResourcePtr& resource) {
    if (known_.insert(resource.get()).second)
        resources_.push_back(resource);
}

void ResourceRegistry::reset() {
    // Moved out first, so a resource that registers while the others reset joins the new, empty
    // list and cannot disturb this loop.
    std::vector<LoadableResourcePtr> resources = std::move(resources_);
    resources_.clear();
    known_.clear();
    for (const LoadableResourcePtr& resource : resources)
        resource->reset();
}

bool ResourceRegistry::shouldUnload() const {
    if (unloadable_)
        return true;
    std::optional<Value> flag = flags_("force-unload");
    return flag && IsTrue(*flag);
}

}  // namespace kestrel
