#pragma once
// A named group of loadable resources that is itself one: a request on the tag is a request
// on every member, and the tag is ready when every member entry is. A member added twice
// counts twice. A tag never contains itself, directly or through other tags: such an
// addResource is refused, since every request would then walk the cycle without end. Requests
// and status changes pass nested tags by recursion, so tags nest at most MaxNesting deep: an
// addResource that would make a longer chain of tags is refused too.

#include <cstdint>
#include <string>
#include <vector>

#include "display/resource/LoadableResourceBase.h"
#include "promise/Promise.h"

namespace kestrel {

class ResourceTag : public LoadableResourceBase, public ILoadableResourceListener {
public:
    static constexpr int32_t MaxNesting = 64;

    explicit ResourceTag(std::string name);
    ~ResourceTag() override;

    std::string describe() const override { return "tag:" + name_; }
    void reset() override {}

    // Raises "tag_cycle" when the resource is this tag or a tag that contains it, and
    // "tag_too_deep" when the chain of tags through it would exceed MaxNesting.
    void addResource(const LoadableResourcePtr& resource);
    // Resolves with true once the tag is ready.
    PromisePtr getLoadPromise();

    const std::string& name() const { return name_; }
    const std::string& userName() const { return userName_; }
    void setUserName(std::string name) { userName_ = std::move(name); }
    const std::vector<LoadableResourcePtr>& resources() const { return resources_; }
    int32_t readyResources() const { return readyResources_; }

    void onStatusChanged(ILoadableResource& resource, const LoadableResourceStatus* oldStatus,
                         const LoadableResourceStatus* newStatus) override;

protected:
    void load() override;
    void unload() override;
    std::string className() const override { return "kestrel::ResourceTag"; }

private:
    bool reaches(const ILoadableResource* resource) const;
    // The longest chain of tags from this one up through the tags that contain it.
    int32_t depthAbove() const;
    void raiseHeight(int32_t height);
    void evaluate();

    std::string name_;
    std::string userName_;
    std::vector<LoadableResourcePtr> resources_;
    int32_t readyResources_ = 0;
    // The longest chain of tags below this one (0: no tag member), and the tags holding it.
    int32_t height_ = 0;
    std::vector<ResourceTag*> parents_;
};

}  // namespace kestrel
