#pragma once
// Every loadable resource a bundle created, reset together when the application reloads, and
// the unload policy: whether resources really give up their data at their last release.

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/Value.h"
#include "display/resource/ILoadableResource.h"

namespace kestrel {

class ResourceRegistry {
public:
    // Reads a developer flag by name; none when unset.
    using FlagReader = std::function<std::optional<Value>(const std::string&)>;

    // Without a reader the developer flags of the process are read.
    explicit ResourceRegistry(bool unloadable, FlagReader flags = {});

    // `register`, a reserved word in C++; a resource registered twice is held once.
    void registerResource(const LoadableResourcePtr& resource);
    // Resets every registered resource in registration order, then forgets them all.
    void reset();
    // True when the registry was made unloadable, or while the developer flag "force-unload"
    // holds a true value (read at every call).
    bool shouldUnload() const;

    bool unloadable() const { return unloadable_; }
    size_t size() const { return resources_.size(); }

private:
    bool unloadable_;
    FlagReader flags_;
    std::vector<LoadableResourcePtr> resources_;
    std::unordered_set<const ILoadableResource*> known_;
};

}  // namespace kestrel
